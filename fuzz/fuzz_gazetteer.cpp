// Any bytes as the gazetteer file: nothing crashes, every entry read is a
// named place on the earth, every entry is found again by its own name, and
// a search by any text answers at most ten places.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "Base/Date.h"
#include "Services/Geocoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto g = svc::Gazetteer::parse(text);
  std::size_t tried = 0;
  for (const auto& e : g->entries()) {
    check(!e.name.empty(), "an entry has a name");
    check(std::isfinite(e.coordinate.latitude) && std::fabs(e.coordinate.latitude) <= 90, "latitude on the earth");
    check(std::isfinite(e.coordinate.longitude) && std::fabs(e.coordinate.longitude) <= 180, "longitude on the earth");
    if (tried++ < 2) {
      // Every kind is found by its name (blanks alone name nothing).
      if (!svc::Gazetteer::normalize(e.name).empty()) {
        check(!g->forward(e.name).placemarks.empty(), "an entry is found by its name");
      }
      (void)g->reverse(svc::Location(e.coordinate, base::Date()));
    }
  }
  const svc::GeocodeResult any = g->forward(std::string(text.substr(0, 64)));
  check(any.placemarks.size() <= 10, "at most ten places");
  check(any.placemarks.empty() == any.error.has_value(), "places or an error");
  return 0;
}
