// Any bytes as a route reply: parse, correct, group, best values, error
// lookup. Readers must tolerate anything the gateway might send.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "Base/Json.h"
#include "Model/VTRouteDocument.h"
#include "Model/VTTrainDoc.h"
#include "Model/VTTrainDocManager.h"

// Runs one input through the route-reply readers in the order parse, error lookup, fare
// correction, then reading of the corrected tree. No result is compared with an expected value, so
// a run fails only when a reader crashes or a sanitizer stops it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  base::Value doc = base::json::parse(bytes);

  (void)VTTrainDocManager::errorMessageForDocument(VTTrainDocManager::ErrorTable::Transit, doc);
  (void)VTTrainDocManager::errorMessageForDocument(VTTrainDocManager::ErrorTable::OneBusTimetable, doc);
  (void)VTTrainDocManager::errorMessageForTransit(VTRouteDocument::status(doc).intValue());

  base::Value corrected = VTTrainDocManager::correctsFarePosition(doc.clone());
  // Twice: a corrected reply must stay readable and correctable.
  corrected = VTTrainDocManager::correctsFarePosition(std::move(corrected));
  (void)VTTrainDocManager::checkEffective(corrected, false);
  (void)VTTrainDocManager::checkEffective(corrected, true);

  // The reader gets its own clone because the static calls below go on reading corrected; both
  // hold the same tree, so the reader's counts serve as indexes into corrected.
  VTTrainDocManager reader(corrected.clone());
  for (int g = 0; g < reader.countOfMainRoute(); ++g) {
    // Runs one past the last route on purpose: with 2 routes s takes 0, 1 and 2, and with none the
    // lookup is still asked once.
    for (int s = 0; s <= reader.countOfRouteIndex(static_cast<std::size_t>(g)); ++s) {
      const base::Value& route = VTTrainDocManager::routeForResult(corrected, g, s);
      const base::Value& lines = VTRouteDocument::lines(route);
      // Also one past the end, so an empty list still tests index 0.
      for (std::size_t i = 0; i <= lines.size(); ++i) {
        (void)VTTrainDoc::isPrevLineGroup(lines, i);
        (void)VTTrainDoc::isNextLineGroup(lines, i);
      }
      (void)VTTrainDoc::dateFromDateAndTimeDictionary(route["arrivalTime"]);
    }
    (void)VTTrainDocManager::routeListForResult(corrected, g);
  }
  (void)VTTrainDocManager::countOfMainRoute(corrected);
  (void)reader.routeMainList();
  (void)reader.stationFromNameForCondition();
  (void)VTTrainDoc::stationToNameForCondition(corrected);
  return 0;
}
