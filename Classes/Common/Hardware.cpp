/*
 * Turns a machine identifier into a readable model name. A fixed table is tried first; an
 * identifier it lacks gets a name made from its prefix and the identifier itself.
 */
#include "Common/Hardware.h"

#include <cstring>
#include <utility>

#include "Base/SystemInfo.h"

namespace {

struct ModelName {
  const char* identifier;
  const char* name;
};

constexpr ModelName kModelNames[] = {
    {"iPhone1,1", "iPhone 1G"},     {"iPhone1,2", "iPhone 3G"},     {"iPhone2,1", "iPhone 3GS"},
    {"iPhone3,1", "iPhone 4"},      {"iPhone3,2", "iPhone 4"},      {"iPhone3,3", "iPhone 4"},
    {"iPhone4,1", "iPhone 4S"},     {"iPhone5,1", "iPhone 5"},      {"iPhone5,2", "iPhone 5"},
    {"iPod1,1", "iPod touch 1G"},   {"iPod2,1", "iPod touch 2G"},   {"iPod3,1", "iPod touch 3G"},
    {"iPod4,1", "iPod touch 4G"},   {"iPod5,1", "iPod touch 5G"},   {"iPad1,1", "iPad 1G"},
    {"iPad1,2", "iPad 1G"},         {"iPad1,3", "iPad 1G"},         {"iPad2,1", "iPad 2G"},
    {"iPad2,2", "iPad 2G"},         {"iPad2,3", "iPad 2G"},         {"iPad3,1", "iPad 3G"},
    {"iPad3,2", "iPad 3G"},         {"iPad3,3", "iPad 3G"},         {"iPad4,1", "iPad 4G"},
    {"iPad4,2", "iPad 4G"},         {"iPad4,3", "iPad 4G"},
};

// Searching backwards from position 0 can match only at the start, so the rest of the text is not
// scanned.
bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

std::string Hardware::machineIdentifier() { return base::system::modelIdentifier(); }

std::string Hardware::genericModelName(const std::string& identifier) {
  if (startsWith(identifier, "iPod")) return "iPod touch";
  if (startsWith(identifier, "iPad")) return "iPad";
  // Whatever has neither prefix ends here, an empty identifier included.
  return "iPhone";
}

std::string Hardware::platform(const std::string& identifier) {
  for (const auto& entry : kModelNames) {
    if (identifier == entry.identifier) return entry.name;
  }
  // Keeping the identifier tells unlisted models apart: "iPhone6,1" gives "iPhone (iPhone6,1)".
  return genericModelName(identifier) + " (" + identifier + ")";
}
