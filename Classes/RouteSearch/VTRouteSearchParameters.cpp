/*
 * Builds route-search requests as keyed dictionaries: complete() fills in one that is about to be
 * sent, and the other builders clone an earlier request and then set or remove the few keys that
 * make it a different search. Settings::current() takes the stored settings as a snapshot, so
 * complete() and transportUse() work from their arguments alone. In complete(), some steps
 * overwrite what the caller gave and others only fill gaps. The numbered steps must keep their
 * order, because several read keys that earlier ones have settled.
 */
#include "RouteSearch/VTRouteSearchParameters.h"

#include <cstdio>

#include "Common/AddFormatter.h"
#include "Model/VTMyDataManager.h"
#include "Model/VTRouteSearchRequest.h"
#include "Model/VTSettingTransitParameter.h"
#include "Model/VTStationRecord.h"
#include "Model/VTTransitCondition.h"

namespace {

using Request = VTMutableRouteSearchRequest;
using Setting = VTSettingTransitParameter;

// Codes the completion takes from the settings when the request has none.
constexpr const char* kSettingCodes[] = {Request::kSortOrder,      Request::kRouteCount, Request::kWalkingSpeed,
                                         Request::kChangeAtVia,    Request::kSeatPreference, Request::kShortExpress,
                                         Request::kAirline,        Setting::kAdvice,     Setting::kUseAir,
                                         Setting::kUseShinkansen,  Setting::kUseExpress};

// Also the default when no advice setting is stored, so advice is requested unless the setting
// holds another value.
constexpr const char* kAdviceOn = "1";
constexpr const char* kAdviceKindsArrival = "0000001011110110";
constexpr const char* kAdviceKindsDeparture = "0000001011110100";
constexpr const char* kAdviceLimits = "000000050000000400010001000100010001000100310000";
constexpr const char* kFallbackDeparture = "2590";
constexpr const char* kFallbackArrival = "2783";

// The caller's own value wins: a key the request already has is not overwritten, whatever the
// settings say.
void setIfAbsent(base::Value& request, const char* key, const std::string& value) {
  if (!request.has(key)) request.set(key, value);
}

}  // namespace

// An unstored code gives no value rather than a default, because each caller has its own fallback,
// such as "5" for the route count and "1" for a means of transport.
std::optional<std::string> VTRouteSearchParameters::Settings::parameter(const std::string& code) const {
  auto it = parameters.find(code);
  if (it == parameters.end()) return std::nullopt;
  return it->second;
}

// Only the codes listed in kSettingCodes are copied. A code that complete() or transportUse()
// reads must be in that list, or it looks unstored and its fallback is used even when the user has
// set it.
VTRouteSearchParameters::Settings VTRouteSearchParameters::Settings::current() {
  VTMyDataManager& data = VTMyDataManager::sharedManager();
  Settings s;
  for (const char* code : kSettingCodes) {
    if (auto v = data.stringForTransitParameterKey(code)) s.parameters.emplace(code, *v);
  }
  s.isCommuterSetting = data.isCommuterSetting();
  const base::Value commuter = data.getCommuter();
  // Without this entry commuterKey stays unset, and complete() then sends no pass even if the
  // commuter switch is on.
  if (commuter.has("key")) s.commuterKey = commuter["key"].text();
  return s;
}

// Each group keeps its length whichever branch is taken, so the later groups stay at their
// positions. With nothing stored and shortExpress "0", the groups are 01, 000, 55, 5550, 0000, 0,
// 0, giving "01000555550000000".
std::string VTRouteSearchParameters::transportUse(const Settings& settings, const std::string& shortExpress) {
  // A means-of-transport setting that is not stored counts as in use.
  auto inUse = [&](const char* code) { return settings.parameter(code).value_or("1") == "1"; };
  const bool shortOff = shortExpress == "0";
  std::string tu = "01";
  tu += inUse(Setting::kUseAir) ? "000" : "444";
  // Not being in use outranks shortExpress: the 4s are written either way, and the 5s appear only
  // for a means that is in use.
  tu += inUse(Setting::kUseShinkansen) ? (shortOff ? "55" : "00") : "44";
  tu += inUse(Setting::kUseExpress) ? (shortOff ? "5550" : "0000") : "4440";
  tu += "0000";
  tu += "0";
  tu += "0";
  return tu;
}

// A request that is not a dictionary counts as empty, so the result is then made up entirely of
// settings and fallbacks.
base::Value VTRouteSearchParameters::complete(const base::Value& request, const Settings& settings, base::Date now) {
  base::Value r = request.isDictionary() ? request.clone() : base::Value::dictionary();
  auto fromSetting = [&](const char* code, const char* fallback) {
    setIfAbsent(r, code, settings.parameter(code).value_or(fallback));
  };
  setIfAbsent(r, Request::kFunctionCode, Request::kFunctionRoute);                 // 1
  r.set(Request::kNF, "0");                                                        // 2
  r.set(Request::kBS, "1");                                                        // 3
  fromSetting(Request::kSortOrder, "0");                                           // 4
  fromSetting(Request::kRouteCount, "5");                                          // 5
  fromSetting(Request::kWalkingSpeed, "0");                                        // 6
  fromSetting(Request::kChangeAtVia, "1");                                         // 7
  fromSetting(Request::kSeatPreference, "0");                                      // 8
  // Date and time are filled separately: a request with a date but no time gets the current time
  // on that date. Both come from the same now, so they cannot fall on different sides of midnight.
  setIfAbsent(r, Request::kDate, AddFormatter::stringWithFormat(now, "yyyyMMdd"));  // 9
  setIfAbsent(r, Request::kTime, AddFormatter::stringWithFormat(now, "HHmm"));      // 10
  setIfAbsent(r, Request::kSearchType, Request::kSearchByDeparture);               // 11
  setIfAbsent(r, Request::kDeparture, kFallbackDeparture);                         // 12
  setIfAbsent(r, Request::kArrival, kFallbackArrival);                             // 13
  r.set(Request::kCoordinates, "1");                                               // 14
  r.set(Request::kCoordinateUnit, "DEGREE");
  r.set(Request::kPlaceStationRange, "4000");
  r.set(Request::kTR, "1");                                                        // 15
  // When advice is off, this step leaves the advice keys as they came and removes none the caller
  // supplied.
  if (settings.parameter(Setting::kAdvice).value_or(kAdviceOn) == kAdviceOn) {     // 16
    const VTRouteSearchRequest view(r);
    // A last-train search takes the arrival kinds even if its search type says departure.
    const bool arrivalStyle = view.isLastTrain() || view.searchType() == Request::kSearchByArrival;
    r.set(Request::kAdviceKinds, arrivalStyle ? kAdviceKindsArrival : kAdviceKindsDeparture);
    r.set(Request::kAdviceLimits, kAdviceLimits);
  }
  if (settings.isCommuterSetting && settings.commuterKey) {                        // 17
    r.set(Request::kCommuterPass, *settings.commuterKey);
    // The order is already settled here, so a "1" is turned into "4" whether it came from the
    // request or from the settings. Without a pass, "1" stays.
    if (r[Request::kSortOrder].text() == "1") r.set(Request::kSortOrder, "4");
  }
  setIfAbsent(r, Request::kCP, "15");                                              // 18
  fromSetting(Request::kShortExpress, "0");                                        // 19
  fromSetting(Request::kAirline, "0");                                             // 20
  // A value the caller supplied is kept whole, without a look at the transport settings. Otherwise
  // shortExpress is certain to be present, since step 19 has just filled it.
  if (!r.has(Request::kTransportUse)) {                                            // 21
    r.set(Request::kTransportUse, transportUse(settings, r[Request::kShortExpress].text()));
  }
  r.set(Request::kICF, "2");                                                       // 22
  return r;
}

// Both train keys replace any earlier ones, so moving repeatedly from one result to the next does
// not pile up keys. Date, time and the remaining keys travel unchanged.
base::Value VTRouteSearchParameters::prevNextTrain(const base::Value& params, int direction,
                                                   const std::string& prevNextKey) {
  base::Value r = params.clone();
  r.set(Request::kTrainKey, prevNextKey);
  r.set(Request::kTrainMove, std::to_string(direction));
  return r;
}

base::Value VTRouteSearchParameters::avoidLines(const base::Value& params,
                                                const std::vector<std::int64_t>& blockLineCodes) {
  base::Value r = params.clone();
  // New codes are appended to those already there, so lines avoided in an earlier search stay
  // avoided. Code 26 becomes 001A, which gives "00000000001A" on a request that had none.
  std::string bl = r.has(Request::kBlockLines) ? r[Request::kBlockLines].text() : std::string("00000000");
  for (std::int64_t code : blockLineCodes) {
    char hex[24];
    std::snprintf(hex, sizeof hex, "%04llX", static_cast<unsigned long long>(code) & 0xffffffffULL);
    bl += hex;
  }
  r.set(Request::kBlockLines, bl);
  return r;
}

base::Value VTRouteSearchParameters::chosenTrain(const base::Value& params, const std::string& trainKey,
                                                 const std::string& timetableKey) {
  base::Value r = params.clone();
  r.set(Request::kTrainKey, trainKey);
  r.set(Request::kChosenTrain, timetableKey);
  // A request made by prevNextTrain() still carries a direction, which would otherwise be sent
  // along with the chosen train.
  r.remove(Request::kTrainMove);
  return r;
}

// The lists are built on first use and live until the program ends, so callers may hold on to the
// reference.
const std::vector<const char*>& VTRouteSearchParameters::placeKeys(bool isDeparture) {
  static const std::vector<const char*> departure = {Request::kDepartureLatitude, Request::kDepartureLongitude,
                                                     Request::kDepartureStations, Request::kDeparturePlaceName,
                                                     Request::kDepartureMoves};
  static const std::vector<const char*> arrival = {Request::kArrivalLatitude, Request::kArrivalLongitude,
                                                   Request::kArrivalStations, Request::kArrivalPlaceName,
                                                   Request::kArrivalMoves};
  return isDeparture ? departure : arrival;
}

base::Value VTRouteSearchParameters::rerouteFromNow(const base::Value& params, const base::Value& condition,
                                                    base::Date now, const PlaceParameters& placeParameters) {
  base::Value r = params.clone();
  const VTTransitCondition ends(condition);
  const VTStationRecord departure(ends.departure());
  const VTStationRecord arrival(ends.arrival());
  r.set(Request::kDeparture, departure.code());
  r.set(Request::kArrival, arrival.code());
  // An end's earlier place keys always go first, so that an end that is now a
  // station, or a place that brings fewer keys than the old one (a point whose
  // stations the engine chooses), never travels with the old place's stations.
  for (bool isDeparture : {true, false}) {
    const base::Value& end = isDeparture ? ends.departure() : ends.arrival();
    for (const char* key : placeKeys(isDeparture)) r.remove(key);
    // A negative code marks an end that is a place rather than a station. Without a callback, such
    // an end travels with its code alone.
    if (VTStationRecord(end).codeValue() < 0 && placeParameters) {
      base::Value pairs = placeParameters(end, isDeparture);
      if (pairs.isDictionary()) {
        // The values can be moved out because pairs is a local result that nothing reads
        // afterwards. An answer that is not a dictionary adds no keys.
        for (auto& [key, value] : pairs.mutableDict().entries()) r.set(key, std::move(value));
      }
    }
  }
  for (const char* key : Request::kVia) r.remove(key);
  // These keys point at a particular train of the earlier result, which does not apply to a search
  // starting now.
  r.remove(Request::kTrainKey);
  r.remove(Request::kTrainMove);
  r.remove(Request::kChosenTrain);
  r.set(Request::kDate, AddFormatter::stringWithFormat(now, "yyyyMMdd"));
  r.set(Request::kTime, AddFormatter::stringWithFormat(now, "HHmm"));
  r.set(Request::kSearchType, Request::kSearchByDeparture);
  // Resetting the function code turns a last-train request into an ordinary route search, in
  // keeping with the departure time set above.
  r.set(Request::kFunctionCode, Request::kFunctionRoute);
  return r;
}
