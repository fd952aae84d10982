/*
 * Builds the station exits request and turns its reply into a list of named positions, leaving the
 * success and coordinate checks to VTMapReply.
 */
#include "RouteDetail/VTExitInfoRequest.h"

#include "Model/VTRouteSearchRequest.h"
#include "Model/VTStationPoint.h"
#include "RouteDetail/VTMapReply.h"

bool VTExitInfoRequest::asksForExits(const std::string& stationCode) {
  return !stationCode.empty() && stationCode != VTStationPoint::kCodeDeparturePlace &&
         stationCode != VTStationPoint::kCodeArrivalPlace;
}

base::Value VTExitInfoRequest::make(const std::string& stationCode) {
  return base::Value::dictionary({{VTRouteSearchRequest::kFunctionCode, kFunctionCode}, {kStationCode, stationCode}});
}

std::optional<std::vector<VTExitInfoRequest::Exit>> VTExitInfoRequest::exits(const base::Value& reply) {
  if (!VTMapReply::succeeded(reply)) return std::nullopt;
  std::vector<Exit> out;
  const base::Value& list = reply["station"]["exits"];
  // A successful reply without an exits array counts as a station with no exits: an empty vector,
  // while nullopt is kept for a failed reply.
  if (!list.isArray()) return out;
  for (const base::Value& entry : list.items()) {
    if (const auto at = VTMapReply::coordinate(entry)) out.push_back({entry["name"].text(), *at});
  }
  return out;
}
