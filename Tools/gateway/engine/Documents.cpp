/*
 * Turns service-day minutes, clock texts and compact keys into reply nodes and back. The writers
 * build on each other: writeMoment goes through writeDate and writeTime, and writeClock ends in
 * writeTime. Keys are plain numbers joined by "-", so parsing splits them, checks each number
 * against the network and gives nothing when one does not fit. A ride key extends a train key, and
 * rideParts later unfolds the parsed key into one part per trip.
 */
#include "Documents.h"

#include <cstdio>
#include <ctime>
#include <sstream>
#include <vector>

namespace gateway::engine {

std::string statusDocument(int code) {
  Node doc;
  doc.child("trainDoc").attr("status", std::to_string(code));
  return doc.json();
}

Moment momentOf(Date serviceDay, int minutes) {
  // Division rounds down for negative minutes too: -1 gives days = -1 and a rest of kDayMinutes -
  // 1, the last minute of the day before. Plain division would give day 0 and a negative clock
  // time.
  const int days = minutes >= 0 ? minutes / kDayMinutes : -((-minutes + kDayMinutes - 1) / kDayMinutes);
  const int rest = minutes - days * kDayMinutes;
  return {serviceDay.plus(days), rest / 60, rest % 60};
}

void writeYmd(Node& node, const Date& date) {
  node.leaf("year", date.year());
  node.leaf("month", date.month());
  node.leaf("day", date.day());
}

void writeDate(Node& node, const Date& date) { writeYmd(node.child("date"), date); }

void writeTime(Node& node, int hour, int minute) {
  Node& t = node.child("time");
  t.leaf("hour", hour);
  t.leaf("min", minute);
}

void writeMoment(Node& node, const Moment& m) {
  writeDate(node, m.date);
  writeTime(node, m.hour, m.minute);
}

void writeClock(Node& node, int minutes) {
  // The second modulo brings a negative remainder back into range, so -10 becomes kDayMinutes -
  // 10.
  const int m = ((minutes % kDayMinutes) + kDayMinutes) % kDayMinutes;
  writeTime(node, m / 60, m % 60);
}

ServiceTime serviceTimeOf(Date date, int hour, int minute) {
  const int minutes = hour * 60 + minute;
  // The hours before the start of the service day count on from the day before: 01:30 becomes
  // minute 90 + kDayMinutes of that day.
  if (minutes < kServiceDayStart) return {date.plus(-1), minutes + kDayMinutes};
  return {date, minutes};
}

std::optional<std::pair<int, int>> parseClock(const std::string& s) {
  // Exactly four digits are let through, so the conversions below cannot throw; "930" or "9:30"
  // gives nothing.
  if (s.size() != 4) return std::nullopt;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  const int h = std::stoi(s.substr(0, 2)), m = std::stoi(s.substr(2, 2));
  if (h > 23 || m > 59) return std::nullopt;
  return std::make_pair(h, m);
}

Date today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return *Date::fromYmd(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

int nowMinutes() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_hour * 60 + local.tm_min;
}

LocalTime localNow() {
  // The clock is read once for both values. Calling today() and nowMinutes() one after the other
  // could straddle midnight and pair the old date with minute 0.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {*Date::fromYmd(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday), local.tm_hour * 60 + local.tm_min};
}

std::string hex4(int v) {
  char buf[16];
  // Only the low 16 bits are written, so the text always has four digits: 0x12345 gives "2345".
  std::snprintf(buf, sizeof buf, "%04X", static_cast<unsigned>(v) & 0xFFFFu);
  return buf;
}

std::optional<int> fromHex(const std::string& s) {
  // Seven digits fill 28 bits, so the shifts below cannot overflow an int or turn it negative.
  if (s.empty() || s.size() > 7) return std::nullopt;
  int v = 0;
  for (char c : s) {
    v <<= 4;
    if (c >= '0' && c <= '9') v |= c - '0';
    else if (c >= 'A' && c <= 'F') v |= c - 'A' + 10;
    else if (c >= 'a' && c <= 'f') v |= c - 'a' + 10;
    else return std::nullopt;
  }
  return v;
}

namespace {

// An empty field between two dashes is kept, but a trailing dash adds none: "5--7" gives three
// fields, "5-7-" two.
std::vector<std::string> fields(const std::string& key) {
  std::vector<std::string> out;
  std::stringstream in(key);
  std::string part;
  while (std::getline(in, part, '-')) out.push_back(part);
  return out;
}

std::optional<int> number(const std::string& s) {
  // Nine digits always fit an int. Signs are refused, so a parsed number is never negative and
  // callers check only the upper bound.
  if (s.empty() || s.size() > 9) return std::nullopt;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  return std::stoi(s);
}

}  // namespace

std::string trainKey(int trip, Date serviceDay) {
  return std::to_string(trip) + "-" + std::to_string(serviceDay.ymd());
}

std::optional<TrainKey> parseTrainKey(const Network& network, const std::string& key) {
  const auto f = fields(key);
  if (f.size() != 2) return std::nullopt;
  const auto trip = number(f[0]);
  const auto day = Date::parse(f[1]);
  if (!trip || !day || *trip >= static_cast<int>(network.trips.size())) return std::nullopt;
  return TrainKey{*trip, *day};
}

std::string rideKey(int trip, Date serviceDay, int board, int alight, int laps) {
  std::string key = trainKey(trip, serviceDay) + "-" + std::to_string(board) + "-" + std::to_string(alight);
  return laps > 0 ? key + "-" + std::to_string(laps) : key;
}

std::optional<RideKey> parseRideKey(const Network& network, const std::string& key) {
  constexpr int kMaxLaps = 8;
  const auto f = fields(key);
  if (f.size() != 4 && f.size() != 5) return std::nullopt;
  const auto train = parseTrainKey(network, f[0] + "-" + f[1]);
  const auto board = number(f[2]), alight = number(f[3]);
  // A key of four fields stands for zero laps, matching rideKey, which leaves the count out when
  // it is zero.
  const auto laps = f.size() == 5 ? number(f[4]) : std::optional<int>(0);
  if (!train || !board || !alight || !laps || *laps > kMaxLaps) return std::nullopt;
  auto points = [&](int trip) { return static_cast<int>(network.patterns[network.trips[trip].pattern].points.size()); };
  int last = train->trip;
  // Follows the chain of next trips to the one the ride ends on; a key asking for more laps than
  // the chain has is refused.
  for (int i = 0; i < *laps; ++i) {
    last = network.trips[last].next;
    if (last < 0) return std::nullopt;
  }
  if (*board >= points(train->trip) || *alight >= points(last)) return std::nullopt;
  // On a single trip the boarding point must come before the alighting point. With laps the two
  // belong to different trips, so alight may be the smaller number but must lie past the first
  // point of the last trip.
  if (*laps == 0 ? *board >= *alight : *alight < 1) return std::nullopt;
  return RideKey{train->trip, train->day, *board, *alight, *laps};
}

std::vector<RidePart> rideParts(const Network& network, const RideKey& key) {
  std::vector<RidePart> parts;
  int trip = key.trip;
  for (int i = 0; i <= key.laps && trip >= 0; ++i) {
    const int lastPoint = static_cast<int>(network.patterns[network.trips[trip].pattern].points.size()) - 1;
    // Only the first part uses board and only the last uses alight. With one lap, board 5 and
    // alight 3, the parts run from 5 to the last point and from 0 to 3.
    parts.push_back({trip, i == 0 ? key.board : 0, i == key.laps ? key.alight : lastPoint});
    trip = network.trips[trip].next;
  }
  return parts;
}

std::string coordinateText(double degrees) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6f", degrees);
  return buf;
}

}  // namespace gateway::engine
