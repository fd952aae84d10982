// VTPlaceRecord: a point that is not a station (an address or a map point)
// with the stations near it. It travels where station records travel (the
// station picker, the route-search condition, the saved list and history)
// and carries their keys, with codes "-1" or "-2" (VTStationRecord).
#pragma once

#include <string>
#include <utility>

#include "Model/VTStationRecord.h"

template <typename V>
class VTPlaceRecordView : public VTStationRecordView<V> {
 public:
  static constexpr const char* kAddress = "address";
  // An array of at most five VTNearStationRecord entries, nearest first.
  static constexpr const char* kStationList = "stationList";

  // The reading of every place.
  static constexpr const char* kPlaceRuby = "地点";
  // The address of a place made from a name and a coordinate.
  static constexpr const char* kUnknownAddress = "不明";

  explicit VTPlaceRecordView(V& record) : VTStationRecordView<V>(record) {}

  std::string address() const { return this->text(kAddress); }
  bool hasStationList() const { return this->at(kStationList).isPresent(); }
  const base::Value& stationList() const { return this->at(kStationList); }
  // A point given by an address or a coordinate (not yet a complete place).
  bool hasPosition() const {
    return this->at(kAddress).isPresent() || this->at(VTStationRecordView<V>::kLatitude).isPresent() ||
           this->at(VTStationRecordView<V>::kLongitude).isPresent();
  }

  void setAddress(std::string v) const requires VTRecordView<V>::kWritable { this->put(kAddress, std::move(v)); }
  void setStationList(base::Value list) const requires VTRecordView<V>::kWritable {
    this->put(kStationList, std::move(list));
  }
};

using VTPlaceRecord = VTPlaceRecordView<const base::Value>;
using VTMutablePlaceRecord = VTPlaceRecordView<base::Value>;
