// Zone limits of a walk: whether a point lies in (or beside) a zone, and
// how far a walk toward a target may go without leaving the start's zone.
#include "data/Geometry.h"
#include "world/GameMap.h"
#include "world/GameMapMoveSupport.h"
#include "world/Zones.h"

using namespace movement;

namespace {
// The zone of a point, read again only when the class of the tile under the
// point differs from the one seen last (zones follow tile classes).
struct ZoneReader {
  const CGameMap& map;
  int lastClass = -1;
  int lastZone = -1;

  int Read(int x, int y) {
    const int cls = map.GetTileClass(x >> 2, y >> 2);
    if (cls != lastClass) {
      lastClass = cls;
      lastZone = Zone_GetZoneOfCell(map.Zones(), x, y);
    }
    return lastZone;
  }
};
}  // namespace

int CGameMap::IsCellInZone(int x, int y, int zone) const {
  if (Zone_GetZoneOfCell(Zones(), x, y) == zone) return 1;
  if (GetLandSides(x, y) == 0) return 0;
  for (int d = 0; d < 8; ++d) {
    const int px = x + 8 * kDx[d], py = y + 8 * kDy[d];
    if (px < 0 || py < 0 || px >= GetMapWidth() || py >= GetMapHeight()) continue;
    if (Zone_GetZoneOfCell(Zones(), px, py) == zone) return 1;
  }
  return 0;
}

int CGameMap::LimitTargetToZone(int x, int y, int* targetX, int* targetY, int kind, int search) const {
  if (kind == 8) return 1;
  if (!targetX || !targetY) return 0;
  const int w = GetMapWidth(), h = GetMapHeight();
  auto inside = [&](int px, int py) { return px >= 0 && py >= 0 && px < w && py < h; };
  const int tx = *targetX, ty = *targetY;
  if (tx == 0xFFFF || ty == 0xFFFF || !inside(x, y) || !inside(tx, ty)) return 0;
  const int startZone = Zone_GetZoneOfCell(Zones(), x, y);
  if (startZone == Zone_GetZoneOfCell(Zones(), tx, ty)) return 1;
  if (!search) return 0;
  ZoneReader point{*this}, diagonal{*this};
  int bestX = tx, bestY = ty;
  int cx = x, cy = y;
  int32_t nearest = Math_DistanceSquared(cx, cy, tx, ty);
  // Each step strictly nears the target, so the walk ends.
  for (;;) {
    int nextX = cx, nextY = cy;
    bool closer = false, reached = false;
    for (int d = 0; d < 8 && !reached; ++d) {
      const int px = cx + kDx[d], py = cy + kDy[d];
      if (!inside(px, py)) continue;
      const int32_t dist = Math_DistanceSquared(px, py, tx, ty);
      if (dist >= nearest) continue;
      nearest = dist;
      nextX = px;
      nextY = py;
      closer = true;
      bool inZone = false;
      if (kind == 1) {
        inZone = point.Read(px, py) == startZone;
      } else if (kind == 2) {
        // Both feet of a large walker must stay in the zone.
        inZone = point.Read(px, py) == startZone;
        if (inside(px + 1, py + 1)) inZone = diagonal.Read(px + 1, py + 1) == startZone && inZone;
      }
      if (inZone) {
        bestX = px;
        bestY = py;
      }
      reached = px == tx && py == ty;
    }
    if (reached || !closer) break;
    cx = nextX;
    cy = nextY;
  }
  *targetX = bestX;
  *targetY = bestY;
  return 1;
}
