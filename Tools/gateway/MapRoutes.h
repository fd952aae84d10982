// The station exits and walking paths on the local gateway:
//   "401" the exits of a station (ST = station code):
//         {"errorCode": "", "station": {"code": ST, "exits": [{"name", "latitude", "longitude"}]}},
//         the list empty for a station without exit data; errorCode "1" when
//         ST is not a station code.
//   "410" a walking path (stalati, stalong, endlati, endlong, coord = "wgs"):
//         {"errorCode": "", "points": [{"latitude", "longitude"}, ...]}, the
//         points between the two ends in walking order (not the ends
//         themselves): the path of walking-paths.json whose ends lie within
//         kPathEndMeters of the two (either way round), else a path along the
//         street grid. errorCode "1" for missing or unreadable positions or
//         another datum, "2" for ends more than kMaxWalkMeters apart.
// The data are this folder's station-exits.json and walking-paths.json. A
// fixture <FC>.json in the folder given as fixturesDir pins a reply instead.
#pragma once

namespace gateway {

inline constexpr double kPathEndMeters = 200;
inline constexpr double kMaxWalkMeters = 3000;
// The street grid's step between the points of a walk no path describes.
inline constexpr double kGridStepMeters = 50;

}  // namespace gateway
