// VTStationPoint: where a leg of a route document starts or ends (a line's
// stationFrom or stationTo): the station's name and code, the time and date
// of the departure or arrival there, the platform and the position. A view
// over the document's node: it holds no data and lives no longer than the
// node; every entry may be missing and then reads as absent, empty or 0.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "Base/Date.h"
#include "Model/VTRouteDocument.h"
#include "Model/VTTrainDoc.h"

class VTStationPoint {
 public:
  static constexpr const char* kStationName = "stationName";
  static constexpr const char* kCode = "code";  // attribute
  static constexpr const char* kTime = "time";
  static constexpr const char* kDate = "date";
  static constexpr const char* kPlatformName = "platformName";
  static constexpr const char* kCoordinate = "coordinate";
  static constexpr const char* kStationExitInfo = "stationExitInfo";
  static constexpr const char* kStationExitName = "stationExitName";
  static constexpr const char* kTypeEstimate = "estimate";  // time.~A.type of an estimated time
  // Codes of a route's ends that are places, not stations.
  static constexpr const char* kCodeDeparturePlace = "10900";
  static constexpr const char* kCodeArrivalPlace = "10901";

  explicit VTStationPoint(const base::Value& point) : point_(&point) {}

  const base::Value& value() const { return *point_; }
  std::string name() const { return VTRouteDocument::text((*point_)[kStationName]); }
  std::string code() const { return VTRouteDocument::attrText(*point_, kCode); }
  std::int64_t codeValue() const { return VTRouteDocument::attr(*point_, kCode).intValue(); }
  // The departure or arrival point of a search between places: no station.
  bool isPlace() const {
    const std::string c = code();
    return c == kCodeDeparturePlace || c == kCodeArrivalPlace;
  }
  int hour() const { return static_cast<int>(VTRouteDocument::integer((*point_)[kTime]["hour"])); }
  int minute() const { return static_cast<int>(VTRouteDocument::integer((*point_)[kTime]["min"])); }
  bool isEstimate() const { return VTRouteDocument::attrText((*point_)[kTime], "type") == kTypeEstimate; }
  // "HH:MM" of the time (an absent part counts as 0).
  std::string timeText() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d", hour(), minute());
    return buf;
  }
  // The date and time joined as "yyyy/MM/dd HH:mm" and read in the device's
  // zone; nothing when they do not make a date.
  std::optional<base::Date> moment() const {
    const base::Value& date = (*point_)[kDate];
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04lld/%02lld/%02lld %02d:%02d",
                  static_cast<long long>(VTRouteDocument::integer(date["year"])),
                  static_cast<long long>(VTRouteDocument::integer(date["month"])),
                  static_cast<long long>(VTRouteDocument::integer(date["day"])), hour(), minute());
    return VTTrainDoc::dateFromMinuteText(buf);
  }
  // The platform; nothing when the engine gives none, also when it gives an
  // empty name (no row or text may read a bare "番ホーム").
  std::optional<std::string> platformName() const {
    const base::Value& p = (*point_)[kPlatformName];
    if (!VTRouteDocument::hasText(p)) return std::nullopt;
    std::string name = VTRouteDocument::text(p);
    if (name.empty()) return std::nullopt;
    return name;
  }
  std::string latitude() const { return VTRouteDocument::text((*point_)[kCoordinate]["latitude"]); }
  std::string longitude() const { return VTRouteDocument::text((*point_)[kCoordinate]["longitude"]); }
  // Both parts of the position have a text.
  bool hasCoordinate() const {
    const base::Value& c = (*point_)[kCoordinate];
    return VTRouteDocument::hasText(c["latitude"]) && VTRouteDocument::hasText(c["longitude"]);
  }
  // The station exit where a walk starts or ends, when the document names one.
  bool hasExit() const { return (*point_)[kStationExitInfo].isPresent(); }
  std::string exitName() const { return VTRouteDocument::text((*point_)[kStationExitInfo][kStationExitName]); }
  std::string exitLatitude() const {
    return VTRouteDocument::text((*point_)[kStationExitInfo][kCoordinate]["latitude"]);
  }
  std::string exitLongitude() const {
    return VTRouteDocument::text((*point_)[kStationExitInfo][kCoordinate]["longitude"]);
  }

 private:
  const base::Value* point_;
};
