// Helpers shared by the engine's replies: request parameters, status
// documents, dates and times in the reply's node form, and the keys that
// replies hand out and later requests hand back (trains, route legs, routes).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Json.h"
#include "Network.h"

namespace gateway::engine {

// Request parameters: the first value of each name.
using Params = std::map<std::string, std::string>;

inline std::string param(const Params& p, const std::string& name) {
  auto it = p.find(name);
  return it == p.end() ? std::string() : it->second;
}

// Status codes of the replies (read by the app's error tables).
namespace status {
inline constexpr int kDepartureNotFound = 1;  // route search; station not found (timetables)
inline constexpr int kArrivalNotFound = 2;
inline constexpr int kNoRoute = 3;            // route search; train or timetable not found
inline constexpr int kNoRouteVia = 7;
inline constexpr int kBadRequest = 100;
}  // namespace status

// {"trainDoc":{"~A":{"status":"N"}}}
std::string statusDocument(int code);

// Minutes of a service day as a calendar date and clock time.
struct Moment {
  Date date;
  int hour = 0, minute = 0;
};
Moment momentOf(Date serviceDay, int minutes);

// date {year, month, day} and time {hour, min} children.
void writeDate(Node& node, const Date& date);
// year, month, day children of the node itself.
void writeYmd(Node& node, const Date& date);
void writeTime(Node& node, int hour, int minute);
void writeMoment(Node& node, const Moment& m);
// time {hour, min} of a minute of the service day (after midnight as 0, 1, 2).
void writeClock(Node& node, int minutes);

// The service day and its minute for a calendar date and clock time (before
// 03:00 belongs to the day before).
struct ServiceTime {
  Date day;
  int minutes = 0;
};
ServiceTime serviceTimeOf(Date date, int hour, int minute);

// "HHmm" as hour and minute; nothing when it is not a time.
std::optional<std::pair<int, int>> parseClock(const std::string& hhmm);

// Today's date and the present time in the device zone (defaults of missing
// parameters).
Date today();
int nowMinutes();

// A moment as the device's clock reads it: the calendar date and the minute
// of that day.
struct LocalTime {
  Date date;
  int minutes = 0;
};
// The present moment of the process's wall clock.
LocalTime localNow();

std::string hex4(int v);
std::optional<int> fromHex(const std::string& s);

// A train on a service day: "<trip>-<yyyymmdd>".
std::string trainKey(int trip, Date serviceDay);
struct TrainKey {
  int trip = -1;
  Date day;
};
std::optional<TrainKey> parseTrainKey(const Network& network, const std::string& key);

// A ride on a train between two of its points: "<trip>-<yyyymmdd>-<board>-<alight>".
// A train that goes on as its next trips (a loop line's laps) adds the number
// of those trips, "-<laps>", and `alight` is a point of the last of them.
std::string rideKey(int trip, Date serviceDay, int board, int alight, int laps = 0);
struct RideKey {
  int trip = -1;
  Date day;
  int board = 0, alight = 0;
  int laps = 0;
};
std::optional<RideKey> parseRideKey(const Network& network, const std::string& key);
// The trips of a ride in order, each from its boarding to its alighting
// point (a trip the train goes on as is boarded at its first point).
struct RidePart {
  int trip = -1;
  int board = 0, alight = 0;
};
std::vector<RidePart> rideParts(const Network& network, const RideKey& key);

std::string coordinateText(double degrees);

}  // namespace gateway::engine
