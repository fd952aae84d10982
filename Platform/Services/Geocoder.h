// Geocoding: coordinates to addresses and addresses to coordinates, answered
// on the main run loop. The default backend is an offline gazetteer of
// Japanese places shipped in the bundle (gazetteer.tsv); tests install a
// scripted backend.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Services/Error.h"
#include "Services/Location.h"

namespace svc {

struct Placemark {
  std::string name;
  std::string administrativeArea;     // prefecture: "東京都"
  std::string subAdministrativeArea;  // district, when there is one
  std::string locality;               // city or ward: "千代田区", "横浜市西区"
  std::string subLocality;            // town: "丸の内"
  std::string thoroughfare;           // town and block: "丸の内１丁目"
  std::string country;
  std::string ISOcountryCode;
  Location location;
};

using GeocodeCompletionHandler =
    std::function<void(const std::vector<Placemark>& placemarks, const std::optional<Error>& error)>;

struct GeocodeResult {
  std::vector<Placemark> placemarks;
  std::optional<Error> error;  // kGeocodeErrorFoundNoResult when nothing matched
};

class GeocoderBackend {
 public:
  virtual ~GeocoderBackend() = default;
  virtual GeocodeResult reverse(const Location& location) = 0;
  virtual GeocodeResult forward(const std::string& address) = 0;
};

// Places with a kind, a name, a reading, their prefecture/city/town chain
// and a representative point.
class Gazetteer final : public GeocoderBackend {
 public:
  enum class Kind { Prefecture, Metro, City, Ward, Town, Station, Landmark };
  struct Entry {
    Kind kind = Kind::Town;
    std::string name, reading, prefecture, locality, town, thoroughfare;
    LocationCoordinate2D coordinate;
  };

  // Tab-separated lines (see the file's header); '#' lines and malformed
  // lines are skipped.
  static std::shared_ptr<Gazetteer> parse(std::string_view text);
  // The bundle's gazetteer.tsv (empty gazetteer when it is missing).
  static std::shared_ptr<Gazetteer> loadDefault();

  const std::vector<Entry>& entries() const { return entries_; }

  // The nearest town, station or landmark within 3 km; else the nearest city
  // or ward within 25 km; else the nearest prefecture within 200 km.
  GeocodeResult reverse(const Location& location) override;
  // Exact matches of a name, reading or address first; only when there are
  // none, prefix matches; only when there are none, matches inside. Blanks
  // are ignored and ASCII digits match full-width ones. At most 10.
  GeocodeResult forward(const std::string& address) override;

  static Placemark placemarkFor(const Entry& e);
  static std::string normalize(std::string_view text);

 private:
  std::vector<Entry> entries_;
};

// One geocoder per request; requests are never cancelled. The answer
// arrives on the main run loop, also when the geocoder is gone by then.
class Geocoder {
 public:
  void reverseGeocodeLocation(const Location& location, GeocodeCompletionHandler handler);
  void geocodeAddressString(const std::string& address, GeocodeCompletionHandler handler);

  // The backend of every geocoder: the bundle gazetteer unless replaced
  // (GeocoderControl::setBackend).
  static std::shared_ptr<GeocoderBackend> backend();
};

}  // namespace svc
