#include "Place/VTBusstopHits.h"

#include "Base/Json.h"
#include "Model/VTBusstopRecord.h"

namespace {
// A bus stop the list can draw and the history can keep: a record with a
// name and a code. Anything else in the reply would show as an empty row and,
// once chosen, stay in the history.
bool isBusstop(const base::Value& element) {
  if (!element.isDictionary()) return false;
  const VTBusstopRecord stop(element);
  return element[VTBusstopRecord::kName].isString() && !stop.name().empty() &&
         element[VTBusstopRecord::kCode].isString() && !stop.code().empty();
}
}  // namespace

base::Value VTBusstopHits::read(std::string_view body) {
  base::Value reply = base::json::parse(body);
  if (!reply.isArray()) return base::Value();
  base::Value hits = base::Value::array();
  auto& elements = reply.mutableItems();
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const bool lastIsMore =
        i + 1 == elements.size() && elements[i].isDictionary() && VTBusstopRecord(elements[i]).isMore();
    if (lastIsMore || isBusstop(elements[i])) hits.append(std::move(elements[i]));
  }
  return hits;
}

bool VTBusstopHits::endsWithMore(const base::Value& hits) {
  return hits.isArray() && !hits.empty() && VTBusstopRecord(hits[hits.size() - 1]).isMore();
}

std::size_t VTBusstopHits::shownCount(const base::Value& hits) {
  if (!hits.isArray()) return 0;
  return endsWithMore(hits) ? hits.size() - 1 : hits.size();
}

std::string VTBusstopHits::countTitle(const base::Value& hits) {
  const std::string count = std::to_string(shownCount(hits));
  return "バス停名候補 " + count + (endsWithMore(hits) ? "件以上" : "件");
}
