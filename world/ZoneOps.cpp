// How far toward a point a walker can get without leaving its zone.
#include "data/Geometry.h"
#include "world/GameMap.h"
#include "world/Zones.h"

namespace {
constexpr int kDirX[8] = {1, 1, 1, 0, -1, -1, -1, 0};
constexpr int kDirY[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
}  // namespace

int CGameMap::IsCellInZone(int x, int y, int zone) const {
  if (Zone_GetZoneOfCell(Zones(), x, y) == zone) return 1;
  if (GetLandSides(x, y) == 0) return 0;
  for (int d = 0; d < 8; ++d) {
    const int px = x + 8 * kDirX[d], py = y + 8 * kDirY[d];
    if (px < 0 || py < 0 || px >= GetMapWidth() || py >= GetMapHeight()) continue;
    if (Zone_GetZoneOfCell(Zones(), px, py) == zone) return 1;
  }
  return 0;
}

int CGameMap::LimitTargetToZone(int x, int y, int* targetX, int* targetY, int kind, int search) const {
  if (kind == 8) return 1;
  const int w = GetMapWidth(), h = GetMapHeight();
  auto inside = [&](int px, int py) { return px >= 0 && py >= 0 && px < w && py < h; };
  const int tx = *targetX, ty = *targetY;
  if (!inside(x, y) || tx == 0xFFFF || ty == 0xFFFF || !inside(tx, ty)) return 0;
  const int startZone = Zone_GetZoneOfCell(Zones(), x, y);
  if (startZone == Zone_GetZoneOfCell(Zones(), tx, ty)) return 1;
  if (!search) return 0;
  int bestX = tx, bestY = ty;
  int cx = x, cy = y;
  int32_t nearest = Math_DistanceSquared(x, y, tx, ty);
  // Greedy walk: each step to the neighbour closest to the target (the first
  // of equals), remembering the last point still in the start's zone.
  for (;;) {
    int nextX = -1, nextY = -1;
    for (int d = 0; d < 8; ++d) {
      const int px = cx + kDirX[d], py = cy + kDirY[d];
      if (!inside(px, py)) continue;
      const int32_t dist = Math_DistanceSquared(px, py, tx, ty);
      if (dist >= nearest) continue;
      nearest = dist;
      nextX = px;
      nextY = py;
      bool inZone = false;
      if (kind == 1 || kind == 2) inZone = Zone_GetZoneOfCell(Zones(), px, py) == startZone;
      // Both feet of a large walker stay in the zone.
      if (kind == 2 && inside(px + 1, py + 1))
        inZone = inZone && Zone_GetZoneOfCell(Zones(), px + 1, py + 1) == startZone;
      if (inZone) {
        bestX = px;
        bestY = py;
      }
    }
    if (nextX < 0 || (nextX == tx && nextY == ty)) break;
    cx = nextX;
    cy = nextY;
  }
  *targetX = bestX;
  *targetY = bestY;
  return 1;
}
