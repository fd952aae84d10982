// Any bytes as a gateway reply, read by the typed readers of the replies
// that are not route documents: a station's exits ("401"), a walking path
// ("410") and the stops of one train or bus ("315", "515"). Nothing crashes;
// every exit and path point read is a place on the earth; the grid of a
// timetable reply that passes its check reads through every accessor the
// screens use, in both forms.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzCheck.h"
#include "Base/Json.h"
#include "RouteDetail/VTExitInfoRequest.h"
#include "RouteDetail/VTWalkingRouteRequest.h"
#include "Timetable/VTTrainTimetableDocument.h"

namespace {

void checkPlace(const ui::LocationCoordinate2D& c) {
  check(std::isfinite(c.latitude) && std::fabs(c.latitude) <= 90, "latitude on the earth");
  check(std::isfinite(c.longitude) && std::fabs(c.longitude) <= 180, "longitude on the earth");
}

void readTimetable(const base::Value& document) {
  using Doc = VTTrainTimetableDocument;
  for (const Doc::Form form : {Doc::Form::Train, Doc::Form::Bus}) {
    const auto rows = Doc::stopRows(Doc::lineInfoList(document), form);
    for (const base::Value* row : rows) {
      (void)Doc::rowNumber(*row, form);
      (void)Doc::rowNumberText(*row, form);
      (void)Doc::stopName(*row, form);
    }
    for (const base::Value* column : Doc::columns(document)) {
      for (const base::Value* stop : Doc::columnStops(*column)) {
        (void)Doc::isSkip(*stop, form);
        const Doc::StopTimes times = Doc::stopTimes(*stop);
        if (times.arrival) (void)times.arrival->text();
        if (times.departure) (void)times.departure->text();
        if (auto first = Doc::firstBusTime(*stop)) (void)first->text();
      }
      (void)Doc::annexationData(*column, rows);
    }
    (void)Doc::checkSelectGroupId(document, &document, form);
    (void)Doc::checkSelectGroupId(document, nullptr, form);
    (void)Doc::informationText(document, form);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string body(reinterpret_cast<const char*>(data), size);
  const base::Value reply = base::json::parse(body);

  if (auto exits = VTExitInfoRequest::exits(reply)) {
    for (const auto& exit : *exits) checkPlace(exit.coordinate);
  }
  const VTWalkingRouteRequest::Path path = VTWalkingRouteRequest::path(reply);
  for (const auto& point : path.points) checkPlace(point);
  check(!path.failed || path.points.empty(), "a failed walk has no points");
  for (const bool isStart : {true, false}) {
    const VTWalkingRouteRequest::End end = VTWalkingRouteRequest::end(reply, isStart);
    if (end.position) checkPlace(*end.position);
  }
  (void)VTNavigationHandover::make(reply);

  base::Value document;
  const auto outcome = VTTrainTimetableDocument::checkReply(body, document);
  if (outcome.outcome == VTTrainTimetableDocument::ReplyCheck::Outcome::Success) readTimetable(document);
  return 0;
}
