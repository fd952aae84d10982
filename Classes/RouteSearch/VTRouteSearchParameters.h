// The route-search request (VTRouteSearchRequest) between the code that
// starts a search and the gateway: its completion from the route-search
// settings and the commuter pass just before it is sent, and the variants of
// a sent request that the re-searches of a route page send again. Every
// operation answers a new request and leaves its argument as it was.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Base/Date.h"
#include "Base/Value.h"

struct VTRouteSearchParameters {
  // What the completion reads besides the request: the stored route-search
  // settings by code (VTSettingTransitParameter) and the commuter pass.
  struct Settings {
    std::map<std::string, std::string> parameters;
    bool isCommuterSetting = false;
    std::optional<std::string> commuterKey;

    std::optional<std::string> parameter(const std::string& code) const;
    // The saved-data manager's settings now.
    static Settings current();
  };

  // A copy of the request with every completion key applied, in the order the
  // later steps rely on: the advice kinds read FC and SR as completed, the
  // commuter pass reads RP, and TU reads EP.
  static base::Value complete(const base::Value& request, const Settings& settings, base::Date now);
  // TU, 17 characters, from the means-of-transport settings and EP.
  static std::string transportUse(const Settings& settings, const std::string& shortExpress);

  // ---- Re-search variants of a sent request ---------------------------------
  // Previous or next train: FT = the route's previous/next key, FM = the
  // direction (1 next and 2 previous by departure, 3 next and 4 previous by arrival).
  static base::Value prevNextTrain(const base::Value& params, int direction, const std::string& prevNextKey);
  // Lines to avoid: the block-line codes as four upper-case hex digits each,
  // after the request's BL or, without one, after "00000000".
  static base::Value avoidLines(const base::Value& params, const std::vector<std::int64_t>& blockLineCodes);
  // A train chosen in the one-train timetable: FT = that timetable's FT, SI =
  // the chosen train's timetable key; no FM.
  static base::Value chosenTrain(const base::Value& params, const std::string& trainKey,
                                 const std::string& timetableKey);
  // The route-search pairs of a place end (makePlaceParameter of the places).
  using PlaceParameters = std::function<base::Value(const base::Value& place, bool isDeparture)>;
  // From now between the ends of a condition {SF, ST} (station or place
  // records): each end's earlier place keys go, a place end gets its own
  // again; no via stations and no train keys; departing now.
  static base::Value rerouteFromNow(const base::Value& params, const base::Value& condition, base::Date now,
                                    const PlaceParameters& placeParameters);
  // The place keys of one end (its coordinates, stations, name and moves).
  static const std::vector<const char*>& placeKeys(bool isDeparture);
};
