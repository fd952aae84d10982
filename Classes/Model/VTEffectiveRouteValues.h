// The best values over the main routes of one route reply, with which route
// headers mark the fastest, cheapest, least-transfer and earliest routes.
// Held as a dictionary: time, fare (with tickets), fareIc (with an IC card),
// transfer (integers, -1 without main routes) and arrival (a date, absent
// when no main route has one). A header compares a route's fare with the
// best of the kind it shows.
#pragma once

#include <optional>

#include "Base/Value.h"

struct VTEffectiveRouteValues {
  static constexpr const char* kTime = "time";
  static constexpr const char* kFare = "fare";
  static constexpr const char* kFareIc = "fareIc";
  static constexpr const char* kTransfer = "transfer";
  static constexpr const char* kArrival = "arrival";

  static std::int64_t time(const base::Value& v) { return v[kTime].intValue(); }
  static std::int64_t fare(const base::Value& v) { return v[kFare].intValue(); }
  static std::int64_t fareIc(const base::Value& v) { return v[kFareIc].intValue(); }
  static std::int64_t transfer(const base::Value& v) { return v[kTransfer].intValue(); }
  static std::optional<base::Date> arrival(const base::Value& v) {
    if (!v[kArrival].isDate()) return std::nullopt;
    return v[kArrival].date();
  }
};
