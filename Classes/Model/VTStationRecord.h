// VTStationRecord: the dictionary in which a station travels between screens
// (the station picker hands it back; the route-search input, the timetables
// and the saved lists keep it). All values are texts. A record handed back
// may carry further keys of its source, such as a place's (VTPlaceRecord).
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "Model/VTRecordView.h"

template <typename V>
class VTStationRecordView : public VTRecordView<V> {
 public:
  static constexpr const char* kName = "name";
  static constexpr const char* kRuby = "ruby";  // the first of the readings the table keeps
  static constexpr const char* kCode = "code";  // a positive decimal number for a station
  static constexpr const char* kLatitude = "latitude";    // decimal degrees
  static constexpr const char* kLongitude = "longitude";  // decimal degrees
  // Metres from a point, a number: on the stations found around a point only;
  // it never leaves the station picker.
  static constexpr const char* kDistance = "distance";

  // Codes other than a station's.
  static constexpr const char* kCodePlaceWithStations = "-1";  // a place with its own nearest stations
  static constexpr const char* kCodePoint = "-2";              // a point whose stations the route engine chooses
  static constexpr const char* kCodeNoHistory = "-3";          // handed back without entering the history
  static constexpr const char* kCodePlaceDeparture = "10900";  // a route's start at a place
  static constexpr const char* kCodePlaceArrival = "10901";    // a route's end at a place

  explicit VTStationRecordView(V& record) : VTRecordView<V>(record) {}

  std::string name() const { return this->text(kName); }
  std::string ruby() const { return this->text(kRuby); }
  std::string code() const { return this->text(kCode); }
  // The code's integer value: above 0 for a station, below 0 for a place.
  std::int64_t codeValue() const { return this->at(kCode).intValue(); }
  bool isStation() const { return codeValue() > 0; }
  std::string latitude() const { return this->text(kLatitude); }
  std::string longitude() const { return this->text(kLongitude); }
  bool hasDistance() const { return this->at(kDistance).isPresent(); }
  double distance() const { return this->at(kDistance).doubleValue(); }

  void setName(std::string v) const requires VTRecordView<V>::kWritable { this->put(kName, std::move(v)); }
  void setRuby(std::string v) const requires VTRecordView<V>::kWritable { this->put(kRuby, std::move(v)); }
  void setCode(std::string v) const requires VTRecordView<V>::kWritable { this->put(kCode, std::move(v)); }
  void setLatitude(std::string v) const requires VTRecordView<V>::kWritable { this->put(kLatitude, std::move(v)); }
  void setLongitude(std::string v) const requires VTRecordView<V>::kWritable { this->put(kLongitude, std::move(v)); }
  void setDistance(double metres) const requires VTRecordView<V>::kWritable { this->put(kDistance, metres); }
  void removeDistance() const requires VTRecordView<V>::kWritable { this->put(kDistance, base::Value()); }

  // A full station record.
  static base::Value make(std::string name, std::string ruby, std::string code, std::string latitude,
                          std::string longitude) {
    return base::Value::dictionary({{kName, std::move(name)},
                                    {kRuby, std::move(ruby)},
                                    {kCode, std::move(code)},
                                    {kLatitude, std::move(latitude)},
                                    {kLongitude, std::move(longitude)}});
  }
};

using VTStationRecord = VTStationRecordView<const base::Value>;
using VTMutableStationRecord = VTStationRecordView<base::Value>;
