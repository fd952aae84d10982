/*
 * Builds the parameters for one train's timetable by laying three values over a copy of an earlier
 * search, whose own dictionary stays unchanged.
 */
#include "RouteDetail/VTRouteTrainTimetableRequest.h"

#include "Model/VTRouteSearchRequest.h"

std::string VTRouteTrainTimetableRequest::timetableLink(const std::string& linkKey) {
  return "00000000" + linkKey + "0000000F000F";
}

base::Value VTRouteTrainTimetableRequest::make(const base::Value& searchParams, const std::string& prevNextKey,
                                               const std::string& linkKey) {
  // Anything but a dictionary is replaced by an empty one, so the pairs below can still be set.
  base::Value request = searchParams.isDictionary() ? searchParams.clone() : base::Value::dictionary();
  request.set(VTRouteSearchRequest::kTrainKey, prevNextKey);
  request.set(kTimetableLink, timetableLink(linkKey));
  request.set(VTRouteSearchRequest::kFunctionCode, kFunctionCode);
  return request;
}
