/*
 * Builds a search from station codes or station records and fills in both the condition and the
 * request keys in one pass. Both entry points prepare a condition, then hand it to finish, which
 * checks the ends and writes the result only when the search is usable. A false return leaves the
 * caller's Search untouched.
 */
#include "RouteSearch/VTTransitSearchStandIn.h"

#include "Common/AddFormatter.h"
#include "Model/VTRouteSearchRequest.h"
#include "Model/VTSQLiteManager.h"
#include "Model/VTStationRecord.h"
#include "Model/VTTransitCondition.h"
#include "Model/VTTransitQuery.h"

namespace {

using Request = VTMutableRouteSearchRequest;

// Only the leading integer of the code counts. Text without one, zero, negative codes and codes
// with no record in the database all give an absent value, which finish rejects for an end.
base::Value station(const std::string& code) {
  const std::int64_t value = base::leadingInteger(code);
  if (value <= 0) return base::Value();
  base::Value record = VTSQLiteManager::sharedManager().stationDataForCode(value);
  return record.empty() ? base::Value() : std::move(record);
}

// Both ends must be stations, so a place handed over as an end gives no search. An empty date or
// time is filled from now, each on its own.
bool finish(base::Value condition, const std::string& date, const std::string& time, const std::string& type,
            base::Date now, VTTransitSearchStandIn::Search& out) {
  const VTTransitCondition c(condition);
  if (!VTStationRecord(c.departure()).isStation() || !VTStationRecord(c.arrival()).isStation()) return false;
  base::Value params = base::Value::dictionary();
  const Request r(params);
  r.setDeparture(VTStationRecord(c.departure()).code());
  r.setArrival(VTStationRecord(c.arrival()).code());
  if (c.via().isArray()) {
    for (std::size_t i = 0; i < c.via().size() && i < 3; ++i) r.setVia(i, VTStationRecord(c.via()[i]).code());
  }
  r.setDate(date.empty() ? AddFormatter::stringWithFormat(now, "yyyyMMdd") : date);
  r.setTime(time.empty() ? AddFormatter::stringWithFormat(now, "HHmm") : time);
  // Anything other than the arrival type, including the empty text from fromCondition, searches by
  // departure.
  r.setSearchType(type == Request::kSearchByArrival ? Request::kSearchByArrival : Request::kSearchByDeparture);
  r.setFunctionCode(Request::kFunctionRoute);
  out.condition = std::move(condition);
  out.params = std::move(params);
  return true;
}

}  // namespace

bool VTTransitSearchStandIn::fromQuery(const base::Value& query, base::Date now, Search& out) {
  const VTTransitQuery q(query);
  base::Value condition = VTTransitCondition::make(station(q.departure().text()), station(q.arrival().text()));
  base::Value via = base::Value::array();
  for (std::size_t i = 0; i < 3; ++i) {
    base::Value s = station(q.via(i));
    if (s.isPresent()) via.append(std::move(s));
  }
  if (!via.empty()) VTMutableTransitCondition(condition).setVia(std::move(via));
  return finish(std::move(condition), q.date(), q.time(), q.searchType(), now, out);
}

bool VTTransitSearchStandIn::fromCondition(const base::Value& condition, base::Date now, Search& out) {
  base::Value c = condition.clone();
  const std::optional<base::Date> date = VTTransitCondition(condition).date();
  // The date leaves the cloned condition because it travels in the request keys instead.
  VTMutableTransitCondition(c).setDate(std::nullopt);
  const base::Date when = date.value_or(now);
  return finish(std::move(c), AddFormatter::stringWithFormat(when, "yyyyMMdd"),
                AddFormatter::stringWithFormat(when, "HHmm"), "", now, out);
}
