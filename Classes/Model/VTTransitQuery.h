// VTTransitQuery: the route-search query of a URL launch
// (velora://transfer?SF=...), a dictionary of texts as the URL gave them.
// The route-search input applies it; SEARCH asks for the search at once.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "Base/Url.h"
#include "Common/VTCoordinateText.h"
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

  // An end is a place when its name and both coordinates are given.
  bool isPlace(bool departure) const {
    return this->at(departure ? kDepartureName : kArrivalName).isPresent() &&
           this->at(departure ? kDepartureLatitude : kArrivalLatitude).isPresent() &&
           this->at(departure ? kDepartureLongitude : kArrivalLongitude).isPresent();
  }
  // The point of a place end, read from its escaped texts; none when the
  // end is no place or its point is none on the earth.
  std::optional<VTCoordinateText::LatLon> placeCoordinate(bool departure) const {
    if (!isPlace(departure)) return std::nullopt;
    return VTCoordinateText::read(
        base::url::unescape(this->text(departure ? kDepartureLatitude : kArrivalLatitude)),
        base::url::unescape(this->text(departure ? kDepartureLongitude : kArrivalLongitude)));
  }
  // A place end whose point is none on the earth ("nan", "inf", "1e999", a
  // latitude past 90): such a query is refused whole, as a directions
  // request with such an end is, rather than searched from a made-up place.
  bool hasUnreadablePlace() const {
    for (bool departure : {true, false}) {
      if (isPlace(departure) && !placeCoordinate(departure)) return true;
    }
    return false;
  }
};

// A query is read, never written: it is made from the URL as it stands.
using VTTransitQuery = VTTransitQueryView<const base::Value>;
