// VTWalkingRouteRequest: the walking path of one walking leg ("410"), and
// VTNavigationHandover, the same walk handed to the car-navigation
// application. Each end of the leg is its station, or the named station
// exit the document gives for it, which then takes the station's place.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Base/Value.h"
#include "UI/MapView.h"

struct VTWalkingRouteRequest {
  static constexpr const char* kFunctionCode = "410";
  static constexpr const char* kIdentifier = "MAP_ROUTE_REQUEST";
  static constexpr const char* kStraightLineMessage = "徒歩ルートが取得できなかったため直線での案内になります。";

  // One end of the walk as the map shows it.
  struct End {
    std::string name;      // the station's name
    std::string subtitle;  // "<exit> から" / "から" at the start, "<exit> へ" / "へ" at the end
    // The position's texts as the document gives them (the exit's when there is one) ...
    std::string latitudeText, longitudeText;
    // ... and the position read from them in single precision; none when
    // either text is not a number of degrees on the earth ("nan", "inf",
    // 91 ...): such an end is no place to pin or to ask a path to.
    std::optional<ui::LocationCoordinate2D> position;
  };
  // The start (stationFrom) or the end (stationTo) of a walking line entry.
  static End end(const base::Value& line, bool isStart);

  // The function's pairs: FC, the two positions as "%f" and coord "wgs".
  static base::Value make(ui::LocationCoordinate2D from, ui::LocationCoordinate2D to);

  // The points of a reply between the two ends, in walking order. A failed
  // reply (errorCode other than "", or no reply at all) has none: the map
  // draws the straight line. A point whose position cannot be read is left out.
  struct Path {
    bool failed = false;
    std::string errorCode;
    std::vector<ui::LocationCoordinate2D> points;
  };
  static Path path(const base::Value& reply);
};

struct VTNavigationHandover {
  // {TYPE "RS", RC "3", BGN and EDN the ends' names (a blank and the exit's
  // name after the station's when there is one), BG and ED "lat,lng" of the
  // ends' position texts exactly as the document gives them}.
  static base::Value make(const base::Value& line);
};
