/*
 * Turns a route's legs into timed stretches between marker positions, and answers from them where
 * the marker stands at a given moment. Building walks the legs in order, carrying the x of the
 * leg's start and the last known instant along. The two lookups work on the finished list: the
 * moving position is asked for first, and parking settles the moments when no stretch runs.
 */
#include "RouteDetail/VTTransitStationSchedule.h"

#include <cstdio>

#include "Common/AddFormatter.h"
#include "Model/VTRouteDocument.h"
#include "RouteDetail/VTTransitStationListContentView.h"

namespace {

using Doc = VTRouteDocument;

constexpr const char* kMinutePattern = "yyyy/MM/dd HH:mm";

std::string dayText(const base::Value& date) {
  // 64 bytes hold three numbers of up to 20 characters, two slashes and the terminator, so even
  // absurd values are not cut.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04lld/%02lld/%02lld", static_cast<long long>(Doc::integer(date["year"])),
                static_cast<long long>(Doc::integer(date["month"])), static_cast<long long>(Doc::integer(date["day"])));
  return buf;
}

std::string clockText(const base::Value& time) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld", static_cast<long long>(Doc::integer(time["hour"])),
                static_cast<long long>(Doc::integer(time["min"])));
  return buf;
}

std::optional<base::Date> instantOf(const std::string& day, const base::Value& time) {
  if (!time.isPresent()) return std::nullopt;
  return AddFormatter::dateWithFormat(kMinutePattern, day + " " + clockText(time));
}

}  // namespace

std::optional<base::Date> VTTransitStationSchedule::instant(const base::Value& date, const base::Value& time) {
  if (!date.isPresent()) return std::nullopt;
  return instantOf(dayText(date), time);
}

std::vector<VTTransitStationSchedule::Entry> VTTransitStationSchedule::make(const base::Value* route, double firstX) {
  std::vector<Entry> schedule;
  if (!route) return schedule;
  constexpr double kSlot = VTTransitStationListContentView::kSlotWidth;
  double legStart = firstX;
  for (const base::Value* line : Doc::nodes(Doc::lines(*route))) {
    const base::Value& from = (*line)["stationFrom"];
    const std::optional<base::Date> departure = instant(from["date"], from["time"]);

    // The wait at the station where this leg starts, unless the train leaves
    // in the minute the last one came in.
    if (!schedule.empty() && departure) {
      const base::Date arrived = schedule.back().toDate;
      // Minutes are compared as text: arriving 10:05 and leaving 10:12 adds a wait with the same x
      // at both ends, leaving 10:05 adds none.
      if (AddFormatter::stringWithFormat(arrived, "HH:mm") != AddFormatter::stringWithFormat(*departure, "HH:mm")) {
        schedule.push_back({arrived, *departure, legStart, legStart});
      }
    }

    // The stations passed; one without a time is crossed by the stretch over it.
    std::optional<base::Date> previous = departure;
    double previousX = legStart;
    std::string day = dayText(from["date"]);
    double x = legStart + kSlot;
    const std::vector<const base::Value*> passed = Doc::nodes((*line)["lineTransitInfoList"]["lineTransitInfo"]);
    for (const base::Value* entry : passed) {
      const base::Value& time = (*entry)["time"];
      if (time.isPresent()) {
        std::optional<base::Date> at = instantOf(day, time);
        if (at) {
          // Passed stations carry no date. After a 23:50 departure, 00:10 first reads as earlier
          // on the same day, so it moves on one day; `day` moves too, so a later 00:30 is read on
          // the new day.
          if (previous && *at < *previous) {
            at = AddFormatter::dateByAddingDayInterval(*at, 1);
            day = AddFormatter::stringWithFormat(*at, "yyyy/MM/dd");
          }
          // Without a departure time the first timed station only opens the chain. With legStart
          // 20, an untimed station at 90 and a timed one at 160, the stretch runs from 20 to 160.
          if (previous) schedule.push_back({*previous, *at, previousX, x});
          previous = at;
          previousX = x;
        }
      }
      x += kSlot;
    }

    // On to the leg's arrival, which is the next leg's first station.
    const base::Value& to = (*line)["stationTo"];
    // Counted from all passed stations, timed or not, so the next leg starts at the right slot
    // even when times are missing: two passed stations put the arrival at 20 + 210 = 230.
    const double end = legStart + kSlot * static_cast<double>(passed.size() + 1);
    if (const std::optional<base::Date> arrival = instant(to["date"], to["time"]); previous && arrival) {
      schedule.push_back({*previous, *arrival, previousX, end});
    }
    legStart = end;
  }
  return schedule;
}

std::optional<double> VTTransitStationSchedule::movingPosition(const std::vector<Entry>& schedule, base::Date now) {
  for (auto it = schedule.rbegin(); it != schedule.rend(); ++it) {
    // The strict comparisons also guarantee a duration above zero for the division. From 10:00 at
    // x 20 to 10:10 at x 90, 10:03 gives 20 + 70 / 600 x 180 = 41.
    if (it->fmDate < now && now < it->toDate) {
      const double rate = (it->toPos - it->fmPos) / it->toDate.timeIntervalSince(it->fmDate);
      return it->fmPos + rate * now.timeIntervalSince(it->fmDate);
    }
  }
  return std::nullopt;
}

VTTransitStationSchedule::Parking VTTransitStationSchedule::parking(const std::vector<Entry>& schedule,
                                                                     base::Date now) {
  if (schedule.empty()) return Parking::Stay;
  // Only the outer ends are checked, which relies on the stretches being in travel order; a gap
  // between two of them falls through to Stay.
  if (schedule.front().fmDate > now) return Parking::BeforeDeparture;
  if (schedule.back().toDate < now) return Parking::AfterArrival;
  return Parking::Stay;
}
