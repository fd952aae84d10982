// VTNearStationRecord: one entry of a place's stationList: a station record
// (VTStationRecord) with the way from the place to the station.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "Model/VTStationRecord.h"

template <typename V>
class VTNearStationRecordView : public VTStationRecordView<V> {
 public:
  // Besides the station's own keys and its distance (a number, metres):
  static constexpr const char* kMoveName = "moveName";  // means of travel
  static constexpr const char* kMoveTime = "moveTime";  // minutes, decimal text
  static constexpr const char* kMoveFare = "moveFare";  // yen, decimal text

  static constexpr const char* kWalk = "徒歩";  // the means unless the user chose another
  static constexpr const char* kNoFare = "0";

  explicit VTNearStationRecordView(V& record) : VTStationRecordView<V>(record) {}

  bool hasMoveName() const { return this->at(kMoveName).isPresent(); }
  std::string moveName() const { return this->text(kMoveName); }
  bool hasMoveTime() const { return this->at(kMoveTime).isPresent(); }
  std::int64_t moveTime() const { return this->at(kMoveTime).intValue(); }
  bool hasMoveFare() const { return this->at(kMoveFare).isPresent(); }
  std::int64_t moveFare() const { return this->at(kMoveFare).intValue(); }

  void setMoveName(std::string v) const requires VTRecordView<V>::kWritable { this->put(kMoveName, std::move(v)); }
  void setMoveTime(std::int64_t minutes) const requires VTRecordView<V>::kWritable {
    this->put(kMoveTime, std::to_string(minutes));
  }
  void setMoveFare(std::string yen) const requires VTRecordView<V>::kWritable { this->put(kMoveFare, std::move(yen)); }
};

using VTNearStationRecord = VTNearStationRecordView<const base::Value>;
using VTMutableNearStationRecord = VTNearStationRecordView<base::Value>;
