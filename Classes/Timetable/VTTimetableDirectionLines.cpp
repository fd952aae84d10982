/*
 * Hides the different shapes of train and bus replies behind one set of functions, so the caller
 * only passes isBus. read copies the line entries out of a reply; the other functions then take
 * one of those entries, or one of its directions, and must get the same isBus. No state is kept
 * between calls.
 */
#include "Timetable/VTTimetableDirectionLines.h"

#include "Model/VTRouteDocument.h"

namespace {
using Doc = VTRouteDocument;
}

VTTimetableDirectionLines::Lines VTTimetableDirectionLines::read(const base::Value& result, bool isBus,
                                                                 const std::string& stationCode) {
  const base::Value& doc = Doc::trainDoc(result);
  Lines out;
  if (isBus) {
    const base::Value& lines = doc["lineList"]["line"];
    // Without an array of routes the result stays at its defaults: no title, not usable.
    if (!lines.isArray()) return out;
    out.lineList = lines.clone();
    // The stop's name is the title; a reply without it leaves the title empty.
    const auto stops = Doc::nodes(doc["condition"]["busstopList"]["busstop"]);
    if (!stops.empty()) out.title = Doc::text((*stops.front())["name"]);
    out.usable = !out.lineList.empty();
    return out;
  }
  for (const base::Value* entry : Doc::nodes(doc["timetableStationInfoList"]["timetableStationInfo"])) {
    const base::Value& station = (*entry)["station"];
    // Set before the code is compared, so each entry passed replaces the title. With stations A, B
    // and C, a match on B gives title B; no match gives title C and an unusable result.
    out.title = Doc::text(station["stationName"]);
    if (Doc::attrText(station, "code") == stationCode) {
      const base::Value& lines = (*entry)["lineStationInfoList"]["lineStationInfo"];
      // Missing lines become an empty array, because the direction screen takes a lineList that is
      // no array as still loading.
      out.lineList = lines.isArray() ? lines.clone() : base::Value::array();
      out.usable = true;
      return out;
    }
  }
  return out;
}

// The reference points into the given line and lasts no longer than it.
const base::Value& VTTimetableDirectionLines::directions(const base::Value& line, bool isBus) {
  return isBus ? line["directionList"]["direction"] : line["direction"];
}

std::string VTTimetableDirectionLines::lineName(const base::Value& line, bool isBus) {
  return Doc::text(isBus ? line["name"] : line["line"]["lineName"]);
}

std::string VTTimetableDirectionLines::directionName(const base::Value& direction, bool isBus) {
  return Doc::text(isBus ? direction["name"] : direction["directionName"]);
}

base::Value VTTimetableDirectionLines::handOver(const base::Value& line, const base::Value& direction, bool isBus,
                                                const std::string& busstopCode) {
  if (isBus) {
    return base::Value::dictionary(
        {{"SF", busstopCode}, {"D", Doc::text(direction["code"])}, {"LF", Doc::text(line["code"])}});
  }
  return base::Value::dictionary(
      {{"SF", Doc::attrText(line["station"], "code")}, {"D", Doc::attrText(direction, "code")}});
}
