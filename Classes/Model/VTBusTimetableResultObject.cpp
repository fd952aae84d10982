/*
 * Passes a bus timetable's request and reply to the inherited storage, and copies the stop, line
 * and direction names out of the reply into values of their own, where the name getters read them.
 */
#include "Model/VTBusTimetableResultObject.h"

#include "Model/VTRouteDocument.h"

void VTBusTimetableResultObject::setParamsDictionary(const base::Value& request) { storeParams(request); }

base::Value VTBusTimetableResultObject::paramsDictionary() const { return storedParams(); }

void VTBusTimetableResultObject::setResultDictionary(const base::Value& document) {
  storeResultDocument(document);
  setNamesWithResult(document);
}

base::Value VTBusTimetableResultObject::resultDictionary() const { return storedResultDocument(); }

void VTBusTimetableResultObject::setNamesWithResult(const base::Value& document) {
  const base::Value& info = VTRouteDocument::trainDoc(document)["timetableListInfo"];
  setValue("busstopName", VTRouteDocument::text(info["stationFrom"]["name"]));
  setValue("lineName", VTRouteDocument::text(info["line"]["name"]));
  const base::Value& weeks = info["timetableDirectionWeekList"]["timetableDirectionWeek"];
  // With no week in the reply, directionName keeps its earlier value, while the other two names
  // have already been overwritten.
  if (weeks.isArray() && !weeks.empty()) {
    // Only the first week's direction is taken.
    setValue("directionName", VTRouteDocument::text(weeks[std::size_t{0}]["direction"]["name"]));
  }
}

bool VTBusTimetableResultObject::isEqualTransit(const VTBusTimetableResultObject& other) const {
  return hasSameParamsAndResult(other);
}
