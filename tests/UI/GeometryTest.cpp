#include <gtest/gtest.h>

#include <cmath>

#include "UI/Geometry.h"

using namespace ui;

namespace {
void expectNear(Point a, Point b) {
  EXPECT_NEAR(a.x, b.x, 1e-9);
  EXPECT_NEAR(a.y, b.y, 1e-9);
}
}  // namespace

TEST(Geometry, RectEdgesIntersectionAndUnion) {
  Rect r(10, 20, 30, 40);
  EXPECT_EQ(r.maxX(), 40);
  EXPECT_EQ(r.midY(), 40);
  EXPECT_TRUE(r.contains(Point(10, 20)));
  EXPECT_FALSE(r.contains(Point(40, 30)));  // max edge is outside
  EXPECT_EQ(r.intersection(Rect(30, 50, 100, 100)), Rect(30, 50, 10, 10));
  EXPECT_EQ(r.intersection(Rect(40, 20, 5, 5)), Rect());  // touching is not overlapping
  EXPECT_EQ(r.unionWith(Rect(0, 0, 5, 5)), Rect(0, 0, 40, 60));
  EXPECT_EQ(r.unionWith(Rect()), r);
  EXPECT_EQ(Rect(0.4, 0.6, 1.2, 1.0).integral(), Rect(0, 0, 2, 2));
  EXPECT_EQ(Rect(10, 10, -4, -6).standardized(), Rect(6, 4, 4, 6));
  EXPECT_EQ(r.inset(EdgeInsets(1, 2, 3, 4)), Rect(12, 21, 24, 36));
}

TEST(Geometry, TransformsComposeAndInvert) {
  // Scale, then turn a quarter, then move.
  AffineTransform t = AffineTransform::makeScale(2, 2)
                          .concat(AffineTransform::makeRotation(kPi / 2))
                          .concat(AffineTransform::makeTranslation(10, 0));
  expectNear(t.apply(Point(1, 0)), Point(10, 2));
  expectNear(t.invert().apply(Point(10, 2)), Point(1, 0));
  // translate() applies before the existing transform, as views compose them.
  AffineTransform u = AffineTransform::makeScale(2, 2).translate(5, 0);
  expectNear(u.apply(Point(0, 0)), Point(10, 0));
  Rect box = AffineTransform::makeRotation(kPi / 4).apply(Rect(-1, -1, 2, 2));
  EXPECT_NEAR(box.width(), 2 * std::sqrt(2.0), 1e-9);
  // A singular transform does not invert into garbage.
  AffineTransform flat = AffineTransform::makeScale(0, 1);
  EXPECT_EQ(flat.invert(), flat);
}
