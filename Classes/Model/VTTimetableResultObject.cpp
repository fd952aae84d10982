/*
 * Stores a timetable's request and result document, and copies the station, line and direction
 * names out of the document into attributes whenever a result is set. Each name goes through
 * setValue, so the context hears of it.
 */
#include "Model/VTTimetableResultObject.h"

#include "Model/VTRouteDocument.h"

void VTTimetableResultObject::setParamsDictionary(const base::Value& request) { storeParams(request); }

base::Value VTTimetableResultObject::paramsDictionary() const { return storedParams(); }

void VTTimetableResultObject::setResultDictionary(const base::Value& document) {
  storeResultDocument(document);
  setNamesWithResult(document);
}

base::Value VTTimetableResultObject::resultDictionary() const { return storedResultDocument(); }

void VTTimetableResultObject::setNamesWithResult(const base::Value& document) {
  const base::Value& info = VTRouteDocument::trainDoc(document)["timetableListInfo"];
  setValue("stationName", VTRouteDocument::text(info["station"]["stationName"]));
  setValue("lineName", VTRouteDocument::text(info["line"]["lineName"]));
  const base::Value& weeks = info["timetableDirectionWeekList"]["timetableDirectionWeek"];
  // Only the first entry gives the direction. With no entries directionName keeps its earlier
  // value, though the station and line names have been replaced.
  if (weeks.isArray() && !weeks.empty()) {
    setValue("directionName", VTRouteDocument::text(weeks[std::size_t{0}]["directionName"]));
  }
}

bool VTTimetableResultObject::isEqualTransit(const VTTimetableResultObject& other) const {
  return hasSameParamsAndResult(other);
}
