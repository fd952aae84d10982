/*
 * Builds a route's label from the first line's departure and the last line's arrival, leaving out
 * the transfers between them.
 */
#include "RouteSearch/VTRouteSummaryStandIn.h"

#include <cstdio>

#include "Model/VTRouteDocument.h"

std::string VTRouteSummaryStandIn::describe(const base::Value& route) {
  using Doc = VTRouteDocument;
  const base::Value& lines = Doc::lines(route);
  // This must come first: size() - 1 would wrap around on an empty array. The caller gets an empty
  // string.
  if (!lines.isArray() || lines.empty()) return {};
  auto at = [](const base::Value& point) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", static_cast<int>(Doc::integer(point["time"]["hour"])),
                  static_cast<int>(Doc::integer(point["time"]["min"])));
    return std::string(buf);
  };
  const base::Value& from = lines[std::size_t{0}]["stationFrom"];
  const base::Value& to = lines[lines.size() - 1]["stationTo"];
  return Doc::text(from["stationName"]) + " " + at(from) + "発 → " + Doc::text(to["stationName"]) + " " + at(to) +
         "着";
}
