/*
 * Computes the sight shapes and the fog edge table from integer arithmetic alone. Sight_BuildShape
 * clamps the radius, adds 3 and scans the square out to the half extent, asking Sight_IsCounted
 * about each cell and its neighbours. Counted cells stop one short of that extent, so the fringe
 * still fits inside the scan.
 */
#include "world/SightShapes.h"

#include <algorithm>
#include <cstdlib>

// For a = 3 this is 3 + 1 + 2 = 6.
int Sight_HalfExtent(int a) { return a + (a >> 1) + 2; }

bool Sight_IsCounted(int a, int dx, int dy) {
  const int R = Sight_HalfExtent(a) - 1;
  const int x = std::abs(dx), y = std::abs(dy);
  if (x > R || y > R) return false;
  // Cuts the square's corners. With a = 4, R is 7: (5, 5) gives 5 + 2 = 7 and counts, (6, 5) gives
  // 8 and does not.
  if ((a & 1) == 0) return x + y / 2 <= R && y + x / 2 <= R;
  return x + (y + 1) / 2 <= R + 1 && y + (x + 1) / 2 <= R + 1;
}

SightShape Sight_BuildShape(int radius) {
  radius = std::clamp(radius, 0, kSightRadii - 1);
  const int a = radius + 3, b = Sight_HalfExtent(a);
  SightShape shape;
  shape.halfWidth = shape.halfHeight = int16_t(b + 1);
  auto counted = [a](int x, int y) { return Sight_IsCounted(a, x, y); };
  for (int dy = -b; dy <= b; ++dy)
    for (int dx = -b; dx <= b; ++dx) {
      int neighbours = 0;
      for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i)
          if ((i || j) && counted(dx + i, dy + j)) ++neighbours;
      if (counted(dx, dy)) {
        (neighbours == 8 ? shape.interior : shape.rim).push_back({int16_t(dx), int16_t(dy)});
      } else if (neighbours > 0) {
        // Corner i is touched when any of the three cells sharing it is counted.
        static constexpr int kCorner[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        int code = 0;
        for (int c = 0; c < 4; ++c) {
          const int sx = kCorner[c][0], sy = kCorner[c][1];
          if (counted(dx + sx, dy) || counted(dx, dy + sy) || counted(dx + sx, dy + sy)) code |= 1 << c;
        }
        shape.fringe.push_back({int16_t(dx), int16_t(dy), int16_t(code)});
      }
    }
  return shape;
}

FogCornerTable Sight_BuildCornerTable() {
  FogCornerTable table{};
  for (int n = 0; n < 256; ++n) {
    // Starts with the corners set and lets each absent neighbour clear those it touches: 0xFD
    // lacks only the one above and gives 12.
    int code = (n & 1) ? 15 : 14;
    if (!(n & 0x02)) code &= 0xC;
    if (!(n & 0x04)) code &= 0xD;
    if (!(n & 0x08)) code &= 0x9;
    if (!(n & 0x10)) code &= 0xB;
    if (!(n & 0x20)) code &= 0x3;
    if (!(n & 0x40)) code &= 0x7;
    if (!(n & 0x80)) code &= 0x6;
    table[size_t(n)] = uint8_t(code);
  }
  return table;
}

int Sight_CellsValue(int radius) {
  radius = std::clamp(radius, 0, kSightRadii - 1);
  // Radius 0 gives (6 + 1) * 8 + 4 = 60.
  return (Sight_HalfExtent(radius + 3) + 1) * 8 + 4;
}
