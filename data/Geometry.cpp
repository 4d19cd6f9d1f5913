/*
 * Distances and differences between integer points, plus ordering of a pair.
 */
#include "data/Geometry.h"

#include <cmath>
#include <cstdlib>

int Math_AbsDelta(int x1, int y1, int x2, int y2, int& dx, int& dy) {
  dx = int(std::llabs(int64_t(x1) - x2));
  dy = int(std::llabs(int64_t(y1) - y2));
  return dy;
}

int32_t Math_DistanceSquared(int x1, int y1, int x2, int y2) {
  // Unsigned arithmetic makes the wrap well defined; signed overflow would not be. Far points can
  // therefore give a negative result.
  const uint32_t dx = uint32_t(x1) - uint32_t(x2);
  const uint32_t dy = uint32_t(y1) - uint32_t(y2);
  return int32_t(dx * dx + dy * dy);
}

double Math_Distance(int x1, int y1, int x2, int y2) {
  const double dx = double(x1) - x2, dy = double(y1) - y2;
  return std::sqrt(dx * dx + dy * dy);
}

void Math_SortPair(int& a, int& b) {
  if (b < a) {
    const int t = a;
    a = b;
    b = t;
  }
}
