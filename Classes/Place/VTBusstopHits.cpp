#include "Place/VTBusstopHits.h"

#include "Base/Json.h"
#include "Model/VTBusstopRecord.h"

base::Value VTBusstopHits::read(std::string_view body) {
  base::Value reply = base::json::parse(body);
  if (!reply.isArray()) return base::Value();
  return reply;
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
