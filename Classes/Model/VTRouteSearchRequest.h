// VTRouteSearchRequest: the key/value pairs (all texts) the route engine
// receives for one route search. The code that starts a search writes the
// journey keys; the result screen completes the rest before sending, and the
// completed request is what the result history, the saved list and the
// re-searches keep. Two requests are equal when their key-value strings are.
#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "Model/VTRecordView.h"

template <typename V>
class VTRouteSearchRequestView : public VTRecordView<V> {
 public:
  // Journey keys.
  static constexpr const char* kDeparture = "SF";  // a station code, or "10900" for a place
  static constexpr const char* kArrival = "ST";    // a station code, or "10901" for a place
  static constexpr const char* kVia[3] = {"SV1", "SV2", "SV3"};  // via station codes, in order
  static constexpr const char* kDate = "DT";        // "yyyyMMdd"
  static constexpr const char* kTime = "TM";        // "HHmm"; "0300" first train; "0" last train
  static constexpr const char* kSearchType = "SR";  // kSearchBy...; none for a last-train search
  static constexpr const char* kFunctionCode = "FC";
  // Keys of a place end (departure 1 / F, arrival 2 / T).
  static constexpr const char* kDeparturePlaceName = "VNN1";
  static constexpr const char* kArrivalPlaceName = "VNN2";
  static constexpr const char* kDepartureLatitude = "LATF";
  static constexpr const char* kDepartureLongitude = "LNGF";
  static constexpr const char* kArrivalLatitude = "LATT";
  static constexpr const char* kArrivalLongitude = "LNGT";
  static constexpr const char* kDepartureStations = "VN1";
  static constexpr const char* kArrivalStations = "VN2";
  static constexpr const char* kDepartureMoves = "VNK1";
  static constexpr const char* kArrivalMoves = "VNK2";
  static constexpr const char* kMoveSpeed = "MVF";          // walking metres a minute
  static constexpr const char* kCoordinates = "COORD";       // the kind of the coordinates sent
  static constexpr const char* kCoordinateUnit = "SPEC";     // their unit
  static constexpr const char* kPlaceStationRange = "LDW";   // metres around a place to look for stations
  // Keys the result screen completes before sending.
  static constexpr const char* kNF = "NF";
  static constexpr const char* kBS = "BS";
  static constexpr const char* kSortOrder = "RP";     // "0" time, "1" fare, "2" transfers, "4" fare with the pass
  static constexpr const char* kRouteCount = "PN";
  static constexpr const char* kWalkingSpeed = "TP";
  static constexpr const char* kChangeAtVia = "CV";
  static constexpr const char* kSeatPreference = "DC";
  static constexpr const char* kTR = "TR";
  static constexpr const char* kAdviceKinds = "SG";
  static constexpr const char* kAdviceLimits = "SA";
  static constexpr const char* kCommuterPass = "CS";  // the commuter pass's route key
  static constexpr const char* kCP = "CP";
  static constexpr const char* kShortExpress = "EP";
  static constexpr const char* kAirline = "AIR";
  static constexpr const char* kTransportUse = "TU";
  static constexpr const char* kICF = "ICF";
  // Keys of the re-searches.
  static constexpr const char* kTrainKey = "FT";      // the key of a train of the reply
  static constexpr const char* kTrainMove = "FM";     // which neighbouring train: 1 to 4
  static constexpr const char* kBlockLines = "BL";    // "00000000" and four hex digits per avoided line
  static constexpr const char* kChosenTrain = "SI";   // a train chosen in the one-train timetable

  static constexpr const char* kSearchByDeparture = "0";
  static constexpr const char* kSearchByArrival = "1";
  static constexpr const char* kSearchFirstTrain = "3";
  static constexpr const char* kFunctionRoute = "100";
  static constexpr const char* kFunctionLastTrain = "200";

  explicit VTRouteSearchRequestView(V& record) : VTRecordView<V>(record) {}

  std::string departure() const { return this->text(kDeparture); }
  std::string arrival() const { return this->text(kArrival); }
  // Via station i (0 to 2); "" when there is none.
  std::string via(std::size_t i) const { return i < 3 ? this->text(kVia[i]) : std::string(); }
  std::string date() const { return this->text(kDate); }
  std::string time() const { return this->text(kTime); }
  std::string searchType() const { return this->text(kSearchType); }
  std::string functionCode() const { return this->text(kFunctionCode); }
  bool isLastTrain() const { return functionCode() == kFunctionLastTrain; }

  void setDeparture(std::string code) const requires VTRecordView<V>::kWritable { this->put(kDeparture, std::move(code)); }
  void setArrival(std::string code) const requires VTRecordView<V>::kWritable { this->put(kArrival, std::move(code)); }
  void setVia(std::size_t i, std::string code) const requires VTRecordView<V>::kWritable {
    if (i < 3) this->put(kVia[i], std::move(code));
  }
  void setDate(std::string yyyyMMdd) const requires VTRecordView<V>::kWritable { this->put(kDate, std::move(yyyyMMdd)); }
  void setTime(std::string hhmm) const requires VTRecordView<V>::kWritable { this->put(kTime, std::move(hhmm)); }
  void setSearchType(std::string type) const requires VTRecordView<V>::kWritable {
    this->put(kSearchType, std::move(type));
  }
  void setFunctionCode(std::string code) const requires VTRecordView<V>::kWritable {
    this->put(kFunctionCode, std::move(code));
  }
};

using VTRouteSearchRequest = VTRouteSearchRequestView<const base::Value>;
using VTMutableRouteSearchRequest = VTRouteSearchRequestView<base::Value>;
