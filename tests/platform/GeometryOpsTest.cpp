/*
 * Checks the arithmetic on points, sizes and rectangles: shifting, measuring, intersecting and
 * hit-testing, with right and bottom edges that do not belong to the rectangle.
 */
#include <gtest/gtest.h>

#include "platform/video/Geometry.h"

namespace {

using platform::Point;
using platform::Rect;
using platform::Size;

TEST(GeometryOps, OffsetsDisplacementsAndIntersections) {
  Point p{3, 4};
  EXPECT_EQ((p + Point{2, -1}), (Point{5, 3}));
  EXPECT_EQ((p - Point{3, 4}), (Point{0, 0}));
  p += Point{1, 1};
  EXPECT_EQ(p, (Point{4, 5}));
  p -= Point{4, 5};
  EXPECT_EQ(p, (Point{0, 0}));
  const Rect r = platform::RectAt({10, 20}, {5, 6});
  EXPECT_EQ(r, (Rect{10, 20, 15, 26}));
  EXPECT_EQ(platform::SizeOf(r), (Size{5, 6}));
  EXPECT_EQ((r + Point{1, 2}), (Rect{11, 22, 16, 28}));
  EXPECT_EQ((r - Point{10, 20}), (Rect{0, 0, 5, 6}));
  // The overlap takes the larger left and top and the smaller right and bottom: 12, 20, 15, 22.
  EXPECT_EQ((r & Rect{12, 0, 100, 22}), (Rect{12, 20, 15, 22}));
  EXPECT_TRUE((r & Rect{15, 20, 30, 30}).IsEmpty());  // right edges are outside
  EXPECT_TRUE(r.Contains({14, 25}));
  EXPECT_FALSE(r.Contains({15, 25}));
}

}  // namespace
