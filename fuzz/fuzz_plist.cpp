// Any bytes as a property list and as a string table: reading never
// crashes, and what reads is a tree of the kinds those files hold (a string
// table is a dictionary of strings).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Base/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  base::Value plist = base::propertyListFromData(bytes);
  if (plist.isNull()) std::abort();  // property lists have no null
  base::Value table = base::stringsTableFromData(bytes);
  if (table.isPresent()) {
    if (!table.isDictionary()) std::abort();
    for (const auto& [key, value] : table.dict().entries()) {
      if (!value.isString()) std::abort();
    }
  }
  return 0;
}
