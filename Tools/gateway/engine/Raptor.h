// Journey planning on the network with RAPTOR (Delling, Pajor, Werneck:
// "Round-Based Public Transit Routing", 2012): round k finds the earliest
// arrival at every stop with at most k rides, so one search gives the
// Pareto-best journeys by arrival time and number of transfers.
//
// A stop keeps a small set of labels instead of one time, so that two more
// things can be weighed on the way (the multi-criteria form of the same
// paper): how many of the via stations a journey has passed (riding through
// one counts, so a train through a via station is a journey of its own and
// not a change), and, when the traveller sorts by fare, what the journey costs
// so far (FareEstimator), so that a slower but cheaper way is kept.
//
// Latest-departure searches run the same algorithm on the mirrored network
// (every run reversed, times negated), so both kinds share one implementation.
// A train that goes on as another trip (the laps of a loop line, through
// running between lines) is ridden on without a transfer.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Network.h"

namespace gateway::engine {

class FareEstimator;

inline constexpr int kNoTime = 1 << 29;

// One ride on a trip: points of its pattern, and the day the trip runs on
// relative to the search's service day (-1440, 0 or +1440 minutes).
struct Ride {
  int trip = -1;
  int dayOffset = 0;
  int board = 0, alight = 0;
};

struct Leg {
  enum class Kind { Ride, Walk, Access, Egress };
  Kind kind = Kind::Ride;
  Ride ride;                  // Ride
  bool staysOn = false;       // Ride: the same train as the leg before (no transfer)
  int from = -1, to = -1;     // station indexes (Access: -1 from; Egress: -1 to)
  int departure = 0, arrival = 0;  // minutes of the search's service day
  int endpoint = -1;          // Access/Egress: index of the place's station entry
};

struct Journey {
  std::vector<Leg> legs;
  int departure = 0, arrival = 0;
  int rides = 0;  // boardings: transfers + 1
  int fare = 0;   // the search's estimate (searches by fare only)
};

// Where a search starts or ends: a station, and the minutes to reach it from
// a place (0 for a station end).
struct Endpoint {
  int station = -1;
  int minutes = 0;
  int entry = -1;  // place entry index (-1: the station itself)
  // On a train of this line (-1: anywhere in the station): at an origin the
  // traveller has just left it (changing costs minutes), at a target boards it.
  int line = -1;
};

// The fewest minutes from every stop point on to the targets, through the
// via stations not passed yet (per number passed), waits left out. A search
// drops what cannot arrive before a journey it has found already. The
// searches of one request that go to the same targets through the same via
// stations share them.
struct Bounds {
  std::vector<std::vector<int>> minutes;  // per via stations passed, per stop point
};

struct Query {
  std::vector<Endpoint> origins;
  std::vector<Endpoint> targets;
  // Departure (earliest-arrival search) or arrival (latest-departure search),
  // minutes of the service day.
  int time = 0;
  // Day kinds of the service day and of the next (earliest arrival) or
  // previous (latest departure) service day.
  std::array<std::uint8_t, 2> days{kWeekday, kWeekday};
  // Patterns that may not be used (nullptr: all may).
  const std::vector<char>* excluded = nullptr;
  int maxRides = 8;
  // Earliest arrival: nothing later than this is of interest.
  // Latest departure: nothing earlier.
  std::optional<int> limit;
  // Only the service day itself (first and last train searches).
  bool sameDayOnly = false;
  // Stay on this train at the origin (the traveller is on it already).
  std::optional<Ride> stayOn;
  // Stations to pass in this order (station indexes). A journey passes one
  // by arriving there, on foot or on a train that stops there, staying on or not.
  std::vector<int> vias;
  // Weigh the fare too: keep the journeys that are cheaper, not only those
  // that arrive earlier or change less.
  bool byFare = false;
  // With byFare: a hop (from, to, line) the traveller's commuter pass covers
  // costs nothing; nullptr: none does.
  std::function<bool(int from, int to, int line)> covered;
  // From Planner::bounds for this query's targets and vias (nullptr: the
  // search works them out itself).
  std::shared_ptr<const Bounds> bounds;
  // Journeys known to be possible from time (the trains of an earlier answer,
  // a departure later), with their fare estimates: the search looks only for
  // journeys that do better than them, and does not return them. No journey
  // has fewer than minRides rides (an earlier search from an earlier time
  // found none), so one with that many bounds every round.
  std::vector<Journey> known;
  int minRides = 0;
};

class Planner {
 public:
  explicit Planner(std::shared_ptr<const Network> network);
  ~Planner();
  Planner(const Planner&) = delete;
  Planner& operator=(const Planner&) = delete;

  // Earliest arrival after query.time; Pareto-best by arrival and rides (and
  // the fare estimate with byFare), fewest rides first.
  std::vector<Journey> earliestArrival(const Query& query) const;
  // Latest departure that arrives by query.time; Pareto-best by departure and
  // rides (and the fare estimate), fewest rides first.
  std::vector<Journey> latestDeparture(const Query& query) const;

  // The bounds of the searches to the query's targets through its vias, for
  // earliestArrival or (latestDeparture true) for latestDeparture.
  std::shared_ptr<const Bounds> bounds(const Query& query, bool latestDeparture) const;

  const Network& network() const { return *network_; }
  std::shared_ptr<const Network> networkPointer() const { return network_; }

  struct View;

 private:
  std::shared_ptr<const Network> network_;
  std::unique_ptr<const FareEstimator> fares_;
  std::unique_ptr<View> forward_, mirrored_;
};

}  // namespace gateway::engine
