// VTTransitCondition: the route-search condition as the route-search input
// keeps it and hands it to the result screen, the condition history and the
// saved conditions (which store it as a keyed archive, compared by bytes).
// Its ends are records (VTStationRecord or VTPlaceRecord), not codes; the
// request sent to the gateway is VTRouteSearchRequest.
#pragma once

#include <optional>
#include <utility>

#include "Base/Date.h"
#include "Model/VTRecordView.h"

template <typename V>
class VTTransitConditionView : public VTRecordView<V> {
 public:
  static constexpr const char* kDeparture = "SF";  // a station or place record
  static constexpr const char* kArrival = "ST";    // a station or place record
  static constexpr const char* kVia = "SV";        // an array of station records, in order
  // Only in a hand-over to the route-search input: a date to take as the departure time.
  static constexpr const char* kDate = "DT";

  explicit VTTransitConditionView(V& record) : VTRecordView<V>(record) {}

  const base::Value& departure() const { return this->at(kDeparture); }
  const base::Value& arrival() const { return this->at(kArrival); }
  const base::Value& via() const { return this->at(kVia); }
  std::optional<base::Date> date() const {
    if (!this->at(kDate).isDate()) return std::nullopt;
    return this->at(kDate).date();
  }

  void setDeparture(base::Value record) const requires VTRecordView<V>::kWritable {
    this->put(kDeparture, std::move(record));
  }
  void setArrival(base::Value record) const requires VTRecordView<V>::kWritable {
    this->put(kArrival, std::move(record));
  }
  void setVia(base::Value records) const requires VTRecordView<V>::kWritable { this->put(kVia, std::move(records)); }
  void setDate(std::optional<base::Date> d) const requires VTRecordView<V>::kWritable {
    this->put(kDate, d ? base::Value(*d) : base::Value());
  }

  // A condition between two ends; an absent end is left out.
  static base::Value make(base::Value departure, base::Value arrival) {
    base::Value c = base::Value::dictionary();
    c.set(kDeparture, std::move(departure));
    c.set(kArrival, std::move(arrival));
    return c;
  }
};

using VTTransitCondition = VTTransitConditionView<const base::Value>;
using VTMutableTransitCondition = VTTransitConditionView<base::Value>;
