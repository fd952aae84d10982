// VTTransitQuery: the route-search query of a URL launch
// (velora://transfer?SF=...), a dictionary of texts as the URL gave them.
// The route-search input applies it; SEARCH asks for the search at once.
#pragma once

#include <cstddef>
#include <string>

#include "Model/VTRecordView.h"

template <typename V>
class VTTransitQueryView : public VTRecordView<V> {
 public:
  static constexpr const char* kDeparture = "SF";  // a station code
  static constexpr const char* kArrival = "ST";
  // A place end given by name and coordinate (all three present).
  static constexpr const char* kDepartureName = "SF_NAME";
  static constexpr const char* kDepartureLatitude = "SF_LATI";
  static constexpr const char* kDepartureLongitude = "SF_LONG";
  static constexpr const char* kArrivalName = "ST_NAME";
  static constexpr const char* kArrivalLatitude = "ST_LATI";
  static constexpr const char* kArrivalLongitude = "ST_LONG";
  static constexpr const char* kVia[3] = {"SV1", "SV2", "SV3"};
  static constexpr const char* kDate = "DT";
  static constexpr const char* kTime = "TM";
  static constexpr const char* kSearchType = "SR";
  static constexpr const char* kSearch = "SEARCH";  // "1": search at once

  explicit VTTransitQueryView(V& record) : VTRecordView<V>(record) {}

  const base::Value& departure() const { return this->at(kDeparture); }
  const base::Value& arrival() const { return this->at(kArrival); }
  const base::Value& departureName() const { return this->at(kDepartureName); }
  const base::Value& arrivalName() const { return this->at(kArrivalName); }
  std::string departureLatitude() const { return this->text(kDepartureLatitude); }
  std::string departureLongitude() const { return this->text(kDepartureLongitude); }
  std::string arrivalLatitude() const { return this->text(kArrivalLatitude); }
  std::string arrivalLongitude() const { return this->text(kArrivalLongitude); }
  std::string via(std::size_t i) const { return i < 3 ? this->text(kVia[i]) : std::string(); }
  std::string date() const { return this->text(kDate); }
  std::string time() const { return this->text(kTime); }
  std::string searchType() const { return this->text(kSearchType); }
  bool isSearchRequested() const { return this->at(kSearch).string() == "1"; }
};

// A query is read, never written: it is made from the URL as it stands.
using VTTransitQuery = VTTransitQueryView<const base::Value>;
