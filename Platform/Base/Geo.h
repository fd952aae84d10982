// Distances on the Earth, shared by the location service, the map view and
// the station search so that they all agree to the metre.
#pragma once

namespace base::geo {

// Mean Earth radius in metres.
inline constexpr double kEarthRadiusMetres = 6371008.8;

// Great-circle (haversine) distance in metres between two points given in
// decimal degrees.
double greatCircleDistance(double latitude1, double longitude1, double latitude2, double longitude2);

}  // namespace base::geo
