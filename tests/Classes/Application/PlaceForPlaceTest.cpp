// A point handed over by the maps application becomes a place with its
// nearest stations and their walking times.
#include <gtest/gtest.h>

#include "Application/VTAppDelegate.h"
#include "Base/SharedManager.h"
#include "Model/VTSQLiteManager.h"

namespace {

TEST(PlaceForPlace, NearestStationsWalkAtSixtyMetresAMinuteRoundedUp) {
  VTSQLiteManager::formatDataBase();
  base::SharedManagers::resetAll();
  // Between Tokyo and Yurakucho stations.
  base::Value point = base::Value::dictionary(
      {{"address", "東京都千代田区丸の内"}, {"latitude", 35.6790}, {"longitude", 139.7650}});
  base::Value place = VTAppDelegate::placeForPlace(point);

  EXPECT_EQ(place["code"].string(), "-2");
  const base::Value& stations = place["stationList"];
  ASSERT_GT(stations.size(), 0u);
  EXPECT_LE(stations.size(), 5u);
  for (const auto& s : stations.items()) {
    const long metres = static_cast<long>(s["distance"].doubleValue());
    const long minutes = metres / 60 + (metres % 60 > 0 ? 1 : 0);
    EXPECT_EQ(s["moveTime"].string(), std::to_string(minutes)) << s["name"].string() << " at " << metres << " m";
  }
}

}  // namespace
