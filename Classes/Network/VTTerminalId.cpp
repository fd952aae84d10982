#include "Network/VTTerminalId.h"

#include <cstdio>

#include "Base/DateFormatter.h"
#include "Base/Digest.h"

std::string VTTerminalId::make(base::Date now, std::uint32_t random) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%04u", static_cast<unsigned>(random % 10000));
  return base::formatDate(now, "yyyyMMddHHmmss", "ja_JP") + digits;
}

std::string VTTerminalId::generate() {
  // A strong source: a clock-seeded generator would give two installations set
  // up in the same second the same id.
  return make(base::Date::now(), base::digest::secureRandom(10000));
}
