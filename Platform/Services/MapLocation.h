// The map's user location fed by the location service: a map that shows the
// user's location runs a location manager of its own while it does. Fixes
// move the map's user mark; a failure (access refused: code 1, as the
// location service reports it) reaches the map's delegate as a map error
// with the same code.
//
// install() makes this the source of every map (the simulator at start-up,
// and tests that drive maps through the location service's stand-in).
#pragma once

#include <vector>

#include "Services/Location.h"
#include "UI/MapView.h"

namespace svc {

class MapLocationFeed final : public ui::UserLocationSource, private LocationManagerDelegate {
 public:
  // Starts updating at once (asking for permission first when never asked).
  explicit MapLocationFeed(ui::MapView& map);
  ~MapLocationFeed() override;

  static void install();

 private:
  void didUpdateLocations(LocationManager& manager, const std::vector<Location>& locations) override;
  void didFailWithError(LocationManager& manager, const Error& error) override;

  ui::MapView& map_;  // owns this feed
  LocationManager manager_;
};

}  // namespace svc
