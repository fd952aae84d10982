// VTStationTimetableRequest: the pairs (all texts) of a station timetable
// request, train (function code "300") or bus ("500"). The screen that opens
// a timetable gives the station (or bus stop, and bus route) and direction;
// the list screen completes the rest. The history and the saved list keep it
// without its date, so that two requests for the same timetable are equal.
#pragma once

#include <string>
#include <utility>

#include "Model/VTRecordView.h"

template <typename V>
class VTStationTimetableRequestView : public VTRecordView<V> {
 public:
  static constexpr const char* kFunctionCode = "FC";
  static constexpr const char* kNF = "NF";
  static constexpr const char* kDW = "DW";
  static constexpr const char* kPN = "PN";
  static constexpr const char* kAN = "AN";
  static constexpr const char* kDate = "DT";     // "yyyyMMdd"
  static constexpr const char* kTime = "TM";
  static constexpr const char* kStation = "SF";  // the station or bus-stop code
  static constexpr const char* kLine = "LF";     // the bus route's code (bus only)
  static constexpr const char* kDirection = "D";

  static constexpr const char* kFunctionTrain = "300";
  static constexpr const char* kFunctionBus = "500";

  explicit VTStationTimetableRequestView(V& record) : VTRecordView<V>(record) {}

  std::string functionCode() const { return this->text(kFunctionCode); }
  bool isBus() const { return functionCode() == kFunctionBus; }
  std::string date() const { return this->text(kDate); }
  std::string time() const { return this->text(kTime); }
  std::string station() const { return this->text(kStation); }
  std::string line() const { return this->text(kLine); }
  std::string direction() const { return this->text(kDirection); }

  void setFunctionCode(std::string v) const requires VTRecordView<V>::kWritable { this->put(kFunctionCode, std::move(v)); }
  void setDate(std::string yyyyMMdd) const requires VTRecordView<V>::kWritable { this->put(kDate, std::move(yyyyMMdd)); }
  void removeDate() const requires VTRecordView<V>::kWritable { this->put(kDate, base::Value()); }
  void setTime(std::string v) const requires VTRecordView<V>::kWritable { this->put(kTime, std::move(v)); }
  void setStation(std::string code) const requires VTRecordView<V>::kWritable { this->put(kStation, std::move(code)); }
  void setLine(std::string code) const requires VTRecordView<V>::kWritable { this->put(kLine, std::move(code)); }
  void setDirection(std::string code) const requires VTRecordView<V>::kWritable { this->put(kDirection, std::move(code)); }
};

using VTStationTimetableRequest = VTStationTimetableRequestView<const base::Value>;
using VTMutableStationTimetableRequest = VTStationTimetableRequestView<base::Value>;
