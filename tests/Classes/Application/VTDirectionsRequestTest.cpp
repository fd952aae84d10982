#include <gtest/gtest.h>

#include <string>

#include "Application/VTDirectionsRequest.h"

namespace {

TEST(VTDirectionsRequest, ReadsCoordinatesAndTheCurrentLocation) {
  auto r = VTDirectionsRequest::fromURL("maps-directions://route?from=current&to=35.690921,139.700258");
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->source);
  ASSERT_TRUE(r->destination);
  EXPECT_DOUBLE_EQ(r->destination->latitude, 35.690921);
  EXPECT_DOUBLE_EQ(r->destination->longitude, 139.700258);
  auto edges = VTDirectionsRequest::fromText("-90,-180:90,180");
  ASSERT_TRUE(edges);
  EXPECT_DOUBLE_EQ(edges->source->latitude, -90);
  EXPECT_DOUBLE_EQ(edges->destination->longitude, 180);
}

// An end that is not a place on the earth refuses the whole request, by URL
// and by the simulator's text alike.
TEST(VTDirectionsRequest, RefusesEndsThatAreNoPlace) {
  for (const std::string end : {"nan,139.7", "35.6,nan", "NAN,NAN", "-nan,0", "inf,0", "0,-infinity", "90.0001,0",
                                "0,180.5", "-91,0", "35.6,", ",139.7", "35.6", "35.6,139.7x", "", "0x10,0"}) {
    SCOPED_TRACE(end);
    EXPECT_FALSE(VTDirectionsRequest::fromURL("maps-directions://route?from=current&to=" + end));
    EXPECT_FALSE(VTDirectionsRequest::fromText(end + ":current"));
  }
}

}  // namespace
