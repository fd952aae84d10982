/*
 * Works out the shortest distance over a spherical Earth with the haversine formula.
 */
#include "Base/Geo.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace base::geo {

double greatCircleDistance(double latitude1, double longitude1, double latitude2, double longitude2) {
  const double rad = std::numbers::pi / 180.0;
  const double dLat = (latitude2 - latitude1) * rad;
  const double dLon = (longitude2 - longitude1) * rad;
  double s = std::sin(dLat / 2) * std::sin(dLat / 2) +
             std::cos(latitude1 * rad) * std::cos(latitude2 * rad) * std::sin(dLon / 2) * std::sin(dLon / 2);
  // Rounding can push s just above 1 for nearly opposite points, where asin would give NaN.
  s = std::clamp(s, 0.0, 1.0);
  return 2 * kEarthRadiusMetres * std::asin(std::sqrt(s));
}

}  // namespace base::geo
