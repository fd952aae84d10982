// Any bytes as a reply of the timetable tab's lookups, read by their typed
// readers as the screens read them: the bus-stop search ("502"), the lines
// and directions of a station or bus stop ("301", "501") and the station
// timetable ("300", bus "500"), each in its train and bus form. Nothing
// crashes; a day's departures are grouped in the reply's order, one hour to
// a group, and none the filter hides is shown; the next departure names a
// row that exists; every direction row hands over the bus stop asked for;
// the bus-stop list never shows more rows than the reply holds.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "FuzzCheck.h"
#include "Base/Date.h"
#include "Base/Json.h"
#include "Model/VTRouteDocument.h"
#include "Place/VTBusstopHits.h"
#include "Timetable/VTStationTimetableDocument.h"
#include "Timetable/VTTimetableDirectionLines.h"

namespace {

using Doc = VTRouteDocument;
constexpr VTDayType kDays[] = {VTDayType::Weekday, VTDayType::Saturday, VTDayType::Holiday};

void readBusstops(const std::string& body) {
  const base::Value hits = VTBusstopHits::read(body);
  check(hits.isAbsent() || hits.isArray(), "the hits are an array or nothing");
  check(VTBusstopHits::shownCount(hits) <= (hits.isArray() ? hits.size() : 0), "no more rows than hits");
  check(VTBusstopHits::countTitle(hits).rfind("バス停名候補 ", 0) == 0, "the header names the hits");
}

void readDirections(const base::Value& reply, bool isBus) {
  // The bus stop or station the lookup asked for, as the seed replies name it.
  const std::string asked = isBus ? "100101" : "20001";
  const VTTimetableDirectionLines::Lines lines = VTTimetableDirectionLines::read(reply, isBus, asked);
  check(!lines.usable || lines.lineList.isArray(), "usable lines are a list");
  for (const base::Value& line : lines.lineList.items()) {
    (void)VTTimetableDirectionLines::lineName(line, isBus);
    for (const base::Value* direction : Doc::nodes(VTTimetableDirectionLines::directions(line, isBus))) {
      (void)VTTimetableDirectionLines::directionName(*direction, isBus);
      const base::Value pairs = VTTimetableDirectionLines::handOver(line, *direction, isBus, asked);
      check(!isBus || pairs["SF"].text() == asked, "a bus row hands over the bus stop asked for");
    }
  }
}

// The day's groups against the reply's own departures under the filter.
void checkDay(const VTDayTimetable& day, const VTTimetableFilter& filter, bool isBus) {
  const base::Value& info = day.timetableInfo();
  const auto departures = Doc::nodes((*day.timetable)["timetableDataList"]["timetableData"]);
  int last = -1;
  for (const auto& group : day.groups) {
    check(!group.empty(), "no empty hour");
    const std::int64_t hour = Doc::integer((*group.front().node)["stationTo"]["time"]["hour"]);
    for (const VTDayTimetable::Departure& d : group) {
      check(d.index > last && static_cast<std::size_t>(d.index) < departures.size(), "departures in reply order");
      check(departures[static_cast<std::size_t>(d.index)] == d.node, "a row is the reply's departure");
      check(Doc::integer((*d.node)["stationTo"]["time"]["hour"]) == hour, "a group is one hour");
      last = d.index;
      const std::string destination = VTStationTimetableDocument::destinationText(*d.node, info, isBus);
      check(!filter.boundFor.count(destination), "a hidden destination is not shown");
      check(!filter.kindName.count(Doc::text((*d.node)["kind"])), "a hidden kind is not shown");
      check(!filter.noFirstTrain || VTStationTimetableDocument::isFirstTrain(*d.node), "only first trains shown");
      (void)VTStationTimetableDocument::boundForLabel(destination);
    }
  }
  for (const double hour : {0.0, 5.0, 12.5, 23.9}) {
    const auto [g, r] = VTStationTimetableDocument::nextDeparture(&day, base::Date(1748790000 + hour * 3600));
    check((g == 0 && r == 0) ||
              (static_cast<std::size_t>(g) < day.groups.size() &&
               static_cast<std::size_t>(r) < day.groups[static_cast<std::size_t>(g)].size()),
          "the next departure is a row");
  }
  check(day.toValue()["timetableDataList"].size() == day.groups.size(), "the mail lists every hour");
}

void readTimetable(const base::Value& reply, bool isBus) {
  VTStationTimetableDocument document(isBus);
  document.load(reply, VTTimetableFilter{});
  // A filter made of what the reply shows first: its first destination and kind.
  VTTimetableFilter filter;
  for (const VTDayType type : kDays) {
    const VTDayTimetable* day = document.day(type);
    if (!day || day->groups.empty()) continue;
    const base::Value& first = *day->groups.front().front().node;
    filter.boundFor.insert(VTStationTimetableDocument::destinationText(first, day->timetableInfo(), isBus));
    filter.kindName.insert(Doc::text(first["kind"]));
    break;
  }
  for (const VTTimetableFilter& shown : {VTTimetableFilter{}, filter, VTTimetableFilter{{}, {}, true}}) {
    document.load(reply, shown);
    for (const VTDayType type : kDays) {
      if (const VTDayTimetable* day = document.day(type)) checkDay(*day, shown, isBus);
      (void)document.directionName(type);
      (void)document.revisionText(type);
    }
  }
  for (const int holiday : {2, 1, 0, -1}) {
    (void)document.defaultWeek(reply, base::Date(1748822400), [holiday](base::Date) { return holiday; });
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string body(reinterpret_cast<const char*>(data), size);
  readBusstops(body);
  const base::Value reply = base::json::parse(body);
  for (const bool isBus : {false, true}) {
    readDirections(reply, isBus);
    readTimetable(reply, isBus);
  }
  return 0;
}
