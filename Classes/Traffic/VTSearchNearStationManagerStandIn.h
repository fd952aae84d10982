// STAND-IN for the near-station finder's line lookup
// (VTSearchNearStationManager::searchLineIdLoction) until the maps issue
// brings it: when it lands, the top screen calls it and this pair goes.
//
// The lines of the stations within 1000 m of a point: the stations in the
// station table's order, at most maxCount of them, stopping at the first one
// without lines; each line once, named by its first row of the service-status
// line table, lines the table does not hold left out.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct VTSearchNearStationManagerStandIn {
  static constexpr double kRadiusMetres = 1000;

  // [(line id, line name)] in the order they were met.
  static std::vector<std::pair<std::string, std::string>> searchLineIdLoction(double latitude, double longitude,
                                                                              int maxCount);
};
