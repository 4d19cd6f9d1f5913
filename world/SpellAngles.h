#pragma once
// Angles of the spells that fan out (a circle of 16, a ring of 18) and of the
// orbiting aura: cosines and sines computed once per program from one formula,
// so every step and every machine reads the same values.

#include <cstdint>

namespace spell {

struct UnitVector {
  double cos = 0, sin = 0;
};

// Object i (0-15) of a circle: 315 + 22.5 i degrees, wrapped below 360.
const UnitVector& CircleAngle(int i);
// Object i (0-17) of a ring: 20 i degrees.
const UnitVector& ZoneAngle(int i);
// The ring's angle in whole degrees (kept in the object's angle field).
inline int ZoneDegrees(int i) { return 20 * i; }

// Orbit radius index k (0-7): 288 + 96 k sixteenths; the offset at a whole
// degree, truncated toward zero.
int OrbitOffsetX(int k, int degrees);
int OrbitOffsetY(int k, int degrees);

// Where a lobbed spell leaves its caster's hand, by caster type (sixteenths).
void LaunchOffset(int casterType, int* dx, int* dy);

}  // namespace spell
