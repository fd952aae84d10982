// The two ends of a route search: a station, or a place with the stations
// near it (its own list with the means and fares to them, or the stations
// within walking distance of its point).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Documents.h"
#include "Raptor.h"

namespace gateway::engine {

inline constexpr int kPlaceDeparture = 10900;
inline constexpr int kPlaceArrival = 10901;

struct PlaceEntry {
  int station = -1;
  int minutes = 0;
  std::string move = "徒歩";
  int fare = 0;
};

struct End {
  int station = -1;  // a station end
  bool place = false;
  std::string name;
  bool hasCoordinate = false;
  double latitude = 0, longitude = 0;
  std::vector<PlaceEntry> entries;

  std::vector<Endpoint> endpoints() const;
  // The name the reply shows for it.
  std::string shownName(const Network& n, bool departure) const;
  std::string code(const Network& n, bool departure) const;
};

// The end of the request (SF, or ST when departure is false); nothing when it
// names no station or place the engine knows.
std::optional<End> endOf(const Network& n, const Params& p, bool departure);

// A decimal number, the whole text of it; nothing otherwise.
std::optional<double> number(const std::string& s);
// A whole number an int holds, as a code is written; nothing for a fraction
// or a number past that, which must not be cut down to some code.
std::optional<int> wholeNumber(const std::string& s);

double metresBetween(double lat1, double lon1, double lat2, double lon2);

}  // namespace gateway::engine
