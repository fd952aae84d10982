// VTExitInfoRequest: the exits of one station ("401"). The request is the
// station code; the reply is {"errorCode": "", "station": {"exits": [{"name",
// "latitude", "longitude"}, ...]}}, any other errorCode being a failure.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Base/Value.h"
#include "UI/MapView.h"

struct VTExitInfoRequest {
  static constexpr const char* kFunctionCode = "401";
  static constexpr const char* kIdentifier = "EXITINFO_REQUEST";
  static constexpr const char* kStationCode = "ST";

  // Whether a station has exits to ask for: a code that is set and is not
  // one of the two codes of a route's ends that are places.
  static bool asksForExits(const std::string& stationCode);
  // The function's pairs {FC "401", ST code}.
  static base::Value make(const std::string& stationCode);

  struct Exit {
    std::string name;
    ui::LocationCoordinate2D coordinate;
  };
  // The exits of a successful reply in list order (an exit whose position
  // cannot be read is left out); nothing for a failed or unreadable reply.
  static std::optional<std::vector<Exit>> exits(const base::Value& reply);
};
