// The map centre's pin: its title stays, its subtitle becomes the address of
// each place the geocoder names in turn, and an answer after the pin has gone
// lands nowhere.
#include <gtest/gtest.h>

#include <memory>

#include "Base/RunLoop.h"
#include "Place/VTCenterAnnotation.h"
#include "Services/GeocoderControl.h"

namespace {

svc::Placemark place(const char* area, const char* locality, const char* thoroughfare) {
  svc::Placemark p;
  p.administrativeArea = area;
  p.locality = locality;
  p.thoroughfare = thoroughfare;
  return p;
}

class CenterAnnotationTest : public ::testing::Test {
 protected:
  void SetUp() override { base::useVirtualClock(base::Date(1'765'000'000)); }
  void TearDown() override {
    svc::GeocoderControl::setBackend(nullptr);
    base::RunLoop::main().reset();
  }
};

TEST_F(CenterAnnotationTest, SubtitleBecomesTheAddressOfTheLastPlaceNamed) {
  auto geocoder = std::make_shared<svc::ScriptedGeocoder>();
  geocoder->pushAnswer({place("東京都", "渋谷区", "道玄坂１丁目"), place("東京都", "渋谷区", "宇田川町")});
  geocoder->pushAnswer({place("東京都", "千代田区", "丸の内１丁目")});
  svc::GeocoderControl::setBackend(geocoder);

  const ui::LocationCoordinate2D shibuya(35.658034, 139.701636);
  auto pin = std::make_shared<VTCenterAnnotation>(shibuya, "地図の中心", "住所を調べています");
  EXPECT_EQ(pin->title(), "地図の中心");
  EXPECT_EQ(pin->subtitle(), "住所を調べています");
  base::RunLoop::main().advance(0.1);
  EXPECT_EQ(pin->coordinate().latitude, shibuya.latitude);
  EXPECT_EQ(pin->coordinate().longitude, shibuya.longitude);
  ASSERT_EQ(geocoder->reverseQueries().size(), 1u);
  EXPECT_DOUBLE_EQ(geocoder->reverseQueries()[0].coordinate().latitude, shibuya.latitude);
  EXPECT_EQ(pin->title(), "地図の中心");
  EXPECT_EQ(pin->subtitle(), "東京都渋谷区宇田川町周辺");

  // A pin gone before the answer is not written to.
  auto gone = std::make_shared<VTCenterAnnotation>(ui::LocationCoordinate2D(35.681236, 139.767125), "", "");
  gone.reset();
  base::RunLoop::main().advance(0.1);
  EXPECT_EQ(geocoder->reverseQueries().size(), 2u);
}

}  // namespace
