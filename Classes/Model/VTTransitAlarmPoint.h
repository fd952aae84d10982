// VTTransitAlarmPoint: one point of a route at which a transfer alarm can
// ring (the departure, each transfer, the arrival). The alarm list of a route
// (VTTransitAlarmList) is an array of these, stored whole in the user
// defaults under "TRANSIT_ALARM"; values are texts and dates.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "Base/Date.h"
#include "Model/VTRecordView.h"

template <typename V>
class VTTransitAlarmPointView : public VTRecordView<V> {
 public:
  static constexpr const char* kType = "type";
  static constexpr const char* kStationName = "stationName";
  static constexpr const char* kDepartureTime = "departureTime";  // absent at the arrival
  static constexpr const char* kArrivalTime = "arrivalTime";      // absent at the departure
  static constexpr const char* kNextLineName = "nextLineName";    // absent at the arrival
  static constexpr const char* kSetTime = "setTime";  // lead minutes, decimal text; "0": no alarm

  static constexpr const char* kTypeDeparture = "DEPARTURE";
  static constexpr const char* kTypeTransfer = "TRANSFER";
  static constexpr const char* kTypeArrival = "ARRIVAL";

  // The user-defaults key of the stored list.
  static constexpr const char* kListKey = "TRANSIT_ALARM";

  explicit VTTransitAlarmPointView(V& record) : VTRecordView<V>(record) {}

  std::string type() const { return this->text(kType); }
  std::string stationName() const { return this->text(kStationName); }
  std::optional<base::Date> departureTime() const { return dateAt(kDepartureTime); }
  std::optional<base::Date> arrivalTime() const { return dateAt(kArrivalTime); }
  std::string nextLineName() const { return this->text(kNextLineName); }
  std::string setTime() const { return this->text(kSetTime); }
  // The lead time's integer value in minutes.
  std::int64_t leadMinutes() const { return this->at(kSetTime).intValue(); }

  void setType(std::string v) const requires VTRecordView<V>::kWritable { this->put(kType, std::move(v)); }
  void setStationName(std::string v) const requires VTRecordView<V>::kWritable { this->put(kStationName, std::move(v)); }
  void setDepartureTime(std::optional<base::Date> d) const requires VTRecordView<V>::kWritable {
    this->put(kDepartureTime, d ? base::Value(*d) : base::Value());
  }
  void setArrivalTime(std::optional<base::Date> d) const requires VTRecordView<V>::kWritable {
    this->put(kArrivalTime, d ? base::Value(*d) : base::Value());
  }
  void setNextLineName(std::string v) const requires VTRecordView<V>::kWritable { this->put(kNextLineName, std::move(v)); }
  void setSetTime(std::string minutes) const requires VTRecordView<V>::kWritable { this->put(kSetTime, std::move(minutes)); }

 private:
  std::optional<base::Date> dateAt(const char* key) const {
    if (!this->at(key).isDate()) return std::nullopt;
    return this->at(key).date();
  }
};

using VTTransitAlarmPoint = VTTransitAlarmPointView<const base::Value>;
using VTMutableTransitAlarmPoint = VTTransitAlarmPointView<base::Value>;
