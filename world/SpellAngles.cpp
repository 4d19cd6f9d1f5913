/*
 * Fills all its angle tables in one constructor, run by the first lookup, and hands out entries by
 * index. Table indices are clamped, so one out of range gives the nearest end entry instead of
 * reading past an array. The launch offsets come from a separate constant table.
 */
#include "world/SpellAngles.h"

#include <array>
#include <cmath>

namespace spell {
namespace {

constexpr double kPi = 3.14159265358979323846;

UnitVector At(double degrees) { return {std::cos(degrees * kPi / 180.0), std::sin(degrees * kPi / 180.0)}; }

struct Tables {
  std::array<UnitVector, 16> circle;
  std::array<UnitVector, 18> zone;
  std::array<std::array<int32_t, 360>, 8> orbitX, orbitY;
  Tables() {
    for (int i = 0; i < 16; ++i) {
      // Object 1 stands at 337.5 degrees, and object 2 reaches 360 and wraps to 0.
      double a = 315.0 + 22.5 * i;
      if (a >= 360.0) a -= 360.0;
      circle[size_t(i)] = At(a);
    }
    for (int i = 0; i < 18; ++i) zone[size_t(i)] = At(20.0 * i);
    for (int k = 0; k < 8; ++k) {
      const double r = 288 + 96 * k;
      for (int a = 0; a < 360; ++a) {
        const UnitVector u = At(a);
        orbitX[size_t(k)][size_t(a)] = int32_t(r * u.cos);
        orbitY[size_t(k)][size_t(a)] = int32_t(r * u.sin);
      }
    }
  }
};

// Built on first use, then only read.
const Tables& Get() {
  static const Tables tables;
  return tables;
}

int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

}  // namespace

const UnitVector& CircleAngle(int i) { return Get().circle[size_t(Clamp(i, 0, 15))]; }
const UnitVector& ZoneAngle(int i) { return Get().zone[size_t(Clamp(i, 0, 17))]; }
int OrbitOffsetX(int k, int degrees) {
  // The double modulo brings negative angles into 0-359: -90 becomes 270.
  return Get().orbitX[size_t(Clamp(k, 0, 7))][size_t(((degrees % 360) + 360) % 360)];
}
int OrbitOffsetY(int k, int degrees) {
  return Get().orbitY[size_t(Clamp(k, 0, 7))][size_t(((degrees % 360) + 360) % 360)];
}

// Caster types outside the rows, such as 3, get a zero offset. Both pointers must be valid, as
// they are written unconditionally.
void LaunchOffset(int casterType, int* dx, int* dy) {
  struct Row {
    int first, last, x, y;
  };
  static constexpr Row kRows[] = {{1, 2, 30, -30},   {4, 4, 36, -23},   {6, 6, 36, -23},
                                  {8, 9, 36, -23},   {11, 12, 21, -28}, {14, 15, 49, -37},
                                  {17, 18, 43, -35}, {19, 20, 70, -75}, {31, 31, 100, -100}};
  *dx = *dy = 0;
  for (const Row& r : kRows)
    if (casterType >= r.first && casterType <= r.last) *dx = r.x, *dy = r.y;
}

}  // namespace spell
