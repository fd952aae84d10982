// The stand-in controls of geocoding: the backend every geocoder asks, and a
// scripted backend for tests. The app never includes this header.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "Services/Geocoder.h"

namespace svc {

// The test double: answers queued results in order, then a default answer.
class ScriptedGeocoder final : public GeocoderBackend {
 public:
  void pushAnswer(std::vector<Placemark> placemarks);
  void pushError(int code);
  void setDefault(GeocodeResult r) { default_ = std::move(r); }
  GeocodeResult reverse(const Location& location) override;
  GeocodeResult forward(const std::string& address) override;
  const std::vector<std::string>& forwardQueries() const { return forwardQueries_; }
  const std::vector<Location>& reverseQueries() const { return reverseQueries_; }

 private:
  GeocodeResult next();
  std::deque<GeocodeResult> queue_;
  GeocodeResult default_{{}, Error{kLocationErrorDomain, kGeocodeErrorFoundNoResult, "no result"}};
  std::vector<std::string> forwardQueries_;
  std::vector<Location> reverseQueries_;
};

struct GeocoderControl {
  // Replaces the backend of every geocoder; nullptr restores the bundle gazetteer.
  static void setBackend(std::shared_ptr<GeocoderBackend> b);
};

}  // namespace svc
