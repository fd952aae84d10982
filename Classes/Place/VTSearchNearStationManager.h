// The near-station finder: the stations of the local database within 1000 m
// of a location, and the railway lines that serve them (the service-status
// tab lists the status of the lines near the user).
//
// The box and the distance are the flat-earth rules the lines near a
// location have always been found with: a box of 0.010945699360138107
// degrees of latitude each way (and as many kilometres of longitude), the
// distance between the location and a station measured on the plane and
// truncated to a multiple of 10 metres. Stations come in the database's
// order, not by distance.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>

#include "Base/Value.h"
#include "Services/Location.h"

class VTSearchNearStationManager {
 public:
  static constexpr double kLimit = 1000;  // metres

  static VTSearchNearStationManager& sharedManager();

  // Near-station records {name, code, latitude, longitude, rosen_code, range}
  // within 1000 m (range: metres, a multiple of 10, as text), database order.
  // An absent location counts as latitude 0, longitude 0.
  base::Value searchStationDB(const std::optional<svc::LocationCoordinate2D>& location);
  // {line id: line name} of the lines serving the first `maxCount` near
  // stations; the scan ends at the first station without lines.
  std::map<std::string, std::string> searchLineIdLoction(const std::optional<svc::LocationCoordinate2D>& location,
                                                         std::size_t maxCount);
};
