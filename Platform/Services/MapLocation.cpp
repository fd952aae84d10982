/*
 * Passes fixes and failures from a location manager on to one map, for as long as the feed lives.
 */
#include "Services/MapLocation.h"

namespace svc {

MapLocationFeed::MapLocationFeed(ui::MapView& map) : map_(map) {
  // The delegate is set before updates start, so no early fix or failure is missed.
  manager_.setDelegate(this);
  manager_.setDesiredAccuracy(kLocationAccuracyBest);
  manager_.requestWhenInUseAuthorization();
  manager_.startUpdatingLocation();
}

MapLocationFeed::~MapLocationFeed() {
  manager_.stopUpdatingLocation();
  manager_.setDelegate(nullptr);
}

void MapLocationFeed::install() {
  ui::setUserLocationSourceFactory([](ui::MapView& map) { return std::make_unique<MapLocationFeed>(map); });
}

void MapLocationFeed::didUpdateLocations(LocationManager&, const std::vector<Location>& locations) {
  if (locations.empty()) return;
  // Of several fixes delivered together only the last moves the mark.
  LocationCoordinate2D c = locations.back().coordinate();
  map_.setUserLocation(ui::LocationCoordinate2D(c.latitude, c.longitude));
}

void MapLocationFeed::didFailWithError(LocationManager&, const Error& error) {
  map_.failToLocateUser(ui::MapError{error.code, error.message});
}

}  // namespace svc
