// Any bytes as JSON: parsing never crashes, and whatever parses survives the
// writer: parse(write(v)) == v, compact and pretty, and writing is stable.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Base/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  base::Value v = base::json::parse(bytes);
  if (v.isAbsent()) return 0;
  for (bool pretty : {false, true}) {
    std::string text = base::json::write(v, pretty);
    base::Value back = base::json::parse(text);
    if (back != v) std::abort();
    if (base::json::write(back, pretty) != text) std::abort();
  }
  return 0;
}
