/*
 * Finds the airline group of a prefix by searching the bundle's lists in a fixed order, so a
 * prefix in both is JAL's.
 */
#include "RouteDetail/VTAirLineGroups.h"

#include "Base/Bundle.h"

std::optional<std::string> VTAirLineGroups::groupForPrefix(const std::string& prefix) {
  const base::Value groups = base::Bundle::mainBundle().propertyListForResource(kResource);
  for (const char* group : {kJAL, kANA}) {
    for (const auto& entry : groups[group].items()) {
      if (entry.isString() && entry.string() == prefix) return std::string(group);
    }
  }
  return std::nullopt;
}
