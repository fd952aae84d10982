// Any bytes as a keyed archive: decoding never crashes, and an archive that
// decodes is canonical: encoding the tree gives back exactly the same bytes,
// which decode again to the same tree.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Base/Archive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  base::Value v = base::archive::decode(bytes);
  if (v.isAbsent()) return 0;
  std::string again = base::archive::encode(v);
  if (again != bytes) std::abort();
  // Compared by bytes: a NaN inside the tree is unequal to itself.
  if (base::archive::encode(base::archive::decode(again)) != again) std::abort();
  return 0;
}
