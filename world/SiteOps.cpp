// Zone and site operations: moving a building to a valid site, putting an
// object in a zone, and a behaviour group off and on the grid.
#include <algorithm>

#include "data/Footprint.h"
#include "world/GameMap.h"
#include "world/Zones.h"

namespace {
// An object off the grid moved to a new place: position, the copy kept
// beside it, and the fine position.
void SetPlace(CGameObject* o, int x, int y) {
  o->x = o->startX = int16_t(x);
  o->y = o->startY = int16_t(y);
  o->fineX = 16 * x;
  o->fineY = 16 * y;
}
}  // namespace

int CGameMap::ValidateBuildingPlacement(CGameObject* building) {
  if (!building) return 0;
  const int zone = Zone_GetZoneOfCell(Zones(), building->x, building->y);
  building->zone = uint16_t(zone);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  Footprint_GetRect(building->type, building->pose, x0, y0, x1, y1);
  const int w = std::max(x1 - x0, 0), h = std::max(y1 - y0, 0);
  const int rings = 20 * std::max(w, h);
  const int bx = std::max(w / 2, 1), by = std::max(h / 2, 1);

  MarkObjectRemoved(building);
  if (CheckBuildingSite(building, 1) == 0 && IsCellInZone(building->x, building->y, zone)) {
    PlaceObjectInCell(building);
    return 1;
  }
  const int sx = building->x, sy = building->y;
  const int16_t startX = building->startX, startY = building->startY;
  const int32_t fineX = building->fineX, fineY = building->fineY;
  auto fits = [&](int px, int py) {
    if (px < 0 || py < 0 || px >= GetMapWidth() || py >= GetMapHeight()) return false;
    SetPlace(building, px, py);
    return IsSiteClear(building, zone) != 0;
  };
  // Rings widen around the start, top and bottom rows first, then the
  // sides: every peer walks them alike and takes the first place found.
  for (int k = 1; k <= rings; ++k) {
    const int left = sx - k * bx, right = sx + k * bx, top = sy - k * by, bottom = sy + k * by;
    bool found = false;
    for (int px = left; px <= right && !found; px += bx) found = fits(px, top) || fits(px, bottom);
    for (int py = top; py <= bottom && !found; py += by) found = fits(left, py) || fits(right, py);
    if (found) {
      PlaceObjectInCell(building);
      return 1;
    }
  }
  // Left exactly as it came.
  building->x = int16_t(sx);
  building->y = int16_t(sy);
  building->startX = startX;
  building->startY = startY;
  building->fineX = fineX;
  building->fineY = fineY;
  PlaceObjectInCell(building);
  return 0;
}

int CGameMap::PlaceInZone(CGameObject* object, int zone) {
  if (!object) return 0;
  int32_t zx = 0, zy = 0;
  Zone_GetZoneInfo(Zones(), zone, &zx, &zy);
  int px = 0, py = 0;
  if (!FindFreeCellAround(object->x, object->y, zx, zy, &px, &py)) return 0;
  MarkObjectRemoved(object);
  SetPlace(object, px, py);
  object->life = 0;
  // Shore buildings turn their quay to the water (off the grid here: the
  // turn's own re-placing puts it back, which the last step then keeps).
  if (object->type >= 246 && object->type <= 314) OrientToShore(object, 1);
  ExtendRedrawForPoseB(object);
  PlaceObjectInCell(object);
  return 1;
}

void CGameMap::TakeGroupOffMap(CGameObject* object) {
  for (CGameObject* o : GroupObjectsOf(object)) MarkObjectRemoved(o);
}

void CGameMap::PutGroupOnMap(CGameObject* object) {
  for (CGameObject* o : GroupObjectsOf(object)) PlaceObjectInCell(o);
}
