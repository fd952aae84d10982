/*
 * Finds the lines near a point by querying a latitude and longitude box, filtering its stations by
 * true distance, and collecting their line codes without repeats.
 */
#include "Traffic/VTSearchNearStationManagerStandIn.h"

#include <cmath>
#include <cstdlib>
#include <set>

#include "Base/Geo.h"
#include "Base/Text.h"
#include "Model/VTSQLiteManager.h"
#include "Model/VTStationRecord.h"
#include "Model/VTTrafficLineRow.h"

std::vector<std::pair<std::string, std::string>> VTSearchNearStationManagerStandIn::searchLineIdLoction(
    double latitude, double longitude, int maxCount) {
  VTSQLiteManager& db = VTSQLiteManager::sharedManager();
  // A box a little larger than the circle, then the circle itself.
  const double dLat = kRadiusMetres / 111000.0 * 1.05;
  // A degree of longitude shrinks with the cosine of the latitude, so at 60 degrees dLon is twice
  // dLat. The floor of 0.01 keeps the divisor away from zero near the poles.
  const double dLon = dLat / std::max(0.01, std::cos(latitude * M_PI / 180));
  const base::Value box = db.searchStationList(latitude + dLat, latitude - dLat, longitude + dLon, longitude - dLon);

  std::vector<std::pair<std::string, std::string>> lines;
  std::set<std::string> seen;
  int walked = 0;
  for (const auto& station : box.items()) {
    if (walked >= maxCount) break;
    VTStationRecord record(station);
    const double metres = base::geo::greatCircleDistance(latitude, longitude, std::strtod(record.latitude().c_str(), nullptr),
                                                         std::strtod(record.longitude().c_str(), nullptr));
    // Stations in the box's corners lie outside the circle and do not use up maxCount, which
    // counts stations, not lines.
    if (metres > kRadiusMetres) continue;
    ++walked;
    const std::string codes = station["rosen_code"].text();
    if (codes.empty()) break;
    for (const auto& code : base::text::split(codes, ';')) {
      if (code.empty() || seen.count(code)) continue;
      const base::Value rows = db.getTrafficLineData(code);
      if (rows.empty()) continue;
      // A code is marked after its row is found, so an unknown one is looked up again at the next
      // station.
      seen.insert(code);
      lines.emplace_back(code, VTTrafficLineRow(rows[0]).line());
    }
  }
  return lines;
}
