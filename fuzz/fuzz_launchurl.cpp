// Any bytes as a launch URL and as a directions request: nothing crashes, an
// accepted directions end is a place on the earth, and a route-search query
// never holds more pairs than its cap.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "FuzzCheck.h"
#include "Application/VTDirectionsRequest.h"
#include "Application/VTLaunchQuery.h"
#include "Base/Url.h"

namespace {

void checkEnd(const std::optional<svc::LocationCoordinate2D>& end) {
  if (!end) return;  // the current location
  check(std::isfinite(end->latitude) && std::fabs(end->latitude) <= 90, "latitude on the earth");
  check(std::isfinite(end->longitude) && std::fabs(end->longitude) <= 180, "longitude on the earth");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (const std::string& url : {text, "maps-directions://route?" + text}) {
    if (auto r = VTDirectionsRequest::fromURL(url)) {
      checkEnd(r->source);
      checkEnd(r->destination);
      check(VTDirectionsRequest::fromURL(r->url()).has_value(), "a request's own URL reads back");
    }
  }
  if (auto r = VTDirectionsRequest::fromText(text)) {
    checkEnd(r->source);
    checkEnd(r->destination);
  }
  base::url::Parts parts;
  if (base::url::split("velora://transfer?" + text, parts)) {
    const base::Value query = VTLaunchQuery::dictionaryWithParameter(parts.query);
    check(query.size() <= VTLaunchQuery::kMaxPairs, "query pairs capped");
  }
  return 0;
}
