/*
 * Turns the raw date, leg and station nodes of a route document into values the app can use,
 * holding no state but a cache of date formatters. Node values are first printed into a fixed text
 * layout and then parsed, so the printing format and the parsing pattern must agree. The leg
 * helpers work on neighbouring entries of a route's line list and answer false when there is no
 * neighbour. Grouping of routes is passed on to VTTrainDocManager, which in turn calls back here
 * for arrival dates and transfer counts.
 */
#include "Model/VTTrainDoc.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string_view>

#include "Base/DateFormatter.h"
#include "Model/VTRouteDocument.h"
#include "Model/VTTrainDocManager.h"

namespace {

// Reading a reply parses one date per route; formatters are costly to make,
// so one per pattern is kept (remade when the device zone changes).
std::optional<base::Date> parseCached(const std::string& pattern, const std::string& text) {
  struct Entry {
    std::string zone;
    std::unique_ptr<base::DateFormatter> formatter;
  };
  static std::map<std::string, Entry> cache;
  const std::string zone = base::TimeZone::deviceId();
  // A pattern asked for the first time gets an empty entry here, which the next test then fills.
  Entry& e = cache[pattern];
  if (!e.formatter || e.zone != zone) {
    e.formatter = std::make_unique<base::DateFormatter>(pattern, "ja_JP");
    e.zone = zone;
  }
  // Text that does not fit the pattern gives an empty optional, which callers pass on as it is.
  return e.formatter->parse(text);
}

// Pads each number so the text fits the parsing pattern: hour 7 and min 5 with seconds end in
// "07:05:00". Seconds are written as 00 because they are not read from the node. snprintf cuts off
// oversized numbers at the end of buf.
std::string dateText(const base::Value& node, bool withSeconds) {
  const base::Value& date = node["date"];
  const base::Value& time = node["time"];
  char buf[96];
  std::snprintf(buf, sizeof buf, withSeconds ? "%04lld/%02lld/%02lld %02lld:%02lld:00" : "%04lld/%02lld/%02lld %02lld:%02lld",
                static_cast<long long>(VTRouteDocument::integer(date["year"])),
                static_cast<long long>(VTRouteDocument::integer(date["month"])),
                static_cast<long long>(VTRouteDocument::integer(date["day"])),
                static_cast<long long>(VTRouteDocument::integer(time["hour"])),
                static_cast<long long>(VTRouteDocument::integer(time["min"])));
  return buf;
}

bool sameGroup(const base::Value& a, const base::Value& b) {
  const base::Value& ga = VTRouteDocument::attr(a, "groupId");
  const base::Value& gb = VTRouteDocument::attr(b, "groupId");
  // A leg without a group id shares its group with no other leg, so two missing ids must not count
  // as equal.
  if (ga.isAbsent() || gb.isAbsent()) return false;
  return ga.text() == gb.text();
}

}  // namespace

std::vector<std::vector<const base::Value*>> VTTrainDoc::routeLists(const base::Value& document) {
  return VTTrainDocManager::routeListForResult(document);
}

std::optional<base::Date> VTTrainDoc::dateFromMinuteText(const std::string& text) {
  return parseCached("yyyy/MM/dd HH:mm", text);
}

std::optional<base::Date> VTTrainDoc::dateFromDateAndTimeDictionary(const base::Value& node) {
  // The pattern mirrors the form dateText writes with seconds; a change to one needs the same
  // change to the other.
  return parseCached("yyyy/MM/dd HH:mm:ss", dateText(node, true));
}

base::DateComponents VTTrainDoc::dateComponetsForDate(base::Date date) { return base::calendar::components(date); }

std::string VTTrainDoc::stringFromDate(base::Date date, const std::string& format) {
  return base::formatDate(date, format, "ja_JP");
}

std::pair<int, int> VTTrainDoc::vtTimeFormTime(const base::Value& dictionary) {
  return {static_cast<int>(dictionary["hour"].intValue()), static_cast<int>(dictionary["min"].intValue())};
}

bool VTTrainDoc::isPrevLineGroup(const base::Value& lines, std::size_t index) {
  // Index 0 is refused first, since index - 1 would wrap round to a huge unsigned number.
  if (index < 1 || index >= lines.size() || !lines.isArray()) return false;
  return sameGroup(lines[index], lines[index - 1]);
}

bool VTTrainDoc::isNextLineGroup(const base::Value& lines, std::size_t index) {
  // Written as index + 1 rather than size() - 1, which would wrap for an empty list.
  if (!lines.isArray() || index + 1 >= lines.size()) return false;
  return sameGroup(lines[index], lines[index + 1]);
}

bool VTTrainDoc::isWalk(const base::Value& line) {
  std::string kind = VTRouteDocument::text(line["railKind"]);
  return kind == "徒歩" || (kind == "移動" && VTRouteDocument::text(line["lineName"]) == "徒歩");
}

std::int64_t VTTrainDoc::countedTransfers(const base::Value& route) {
  // Below nothing reads as nothing, before the walks take their part (and
  // before the least an int64 holds is made any less).
  std::int64_t n = std::max<std::int64_t>(VTRouteDocument::integer(route["transfer"]), 0);
  const auto lines = VTRouteDocument::nodes(VTRouteDocument::lines(route));
  if (!lines.empty()) {
    const base::Value& first = *lines.front();
    const base::Value& last = *lines.back();
    // A walk to or from a place is no change of train.
    if (VTRouteDocument::attrText(first["stationFrom"], "code") == "10900" && isWalk(first)) --n;
    // The size test keeps a single leg that is both first and last from being taken off twice.
    // With transfer 2 and such walks at both ends of a longer route, the result is 2 - 1 - 1 = 0.
    if (lines.size() > 1 && VTRouteDocument::attrText(last["stationTo"], "code") == "10901" && isWalk(last)) --n;
  }
  // Transfer 1 with a walk at both ends reaches -1 and is answered as 0.
  return n < 0 ? 0 : n;
}

std::string VTTrainDoc::boundForText(const std::string& destination) {
  if (destination.empty()) return destination;
  for (std::string_view ending : {std::string_view("行き"), std::string_view("方面")}) {
    // The length is compared first so that the subtraction below cannot wrap for a text shorter
    // than the ending.
    if (destination.size() >= ending.size() &&
        destination.compare(destination.size() - ending.size(), ending.size(), ending) == 0) {
      return destination;
    }
  }
  return destination + "行き";
}

std::string VTTrainDoc::stationFromNameForCondition(const base::Value& document) {
  // The name comes from the search condition, so it is there to read even when the reply holds no
  // route.
  return VTRouteDocument::text(VTRouteDocument::trainDoc(document)["condition"]["stationFrom"]["stationName"]);
}

std::string VTTrainDoc::stationToNameForCondition(const base::Value& document) {
  return VTRouteDocument::text(VTRouteDocument::trainDoc(document)["condition"]["stationTo"]["stationName"]);
}
