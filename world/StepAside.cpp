// A unit that stands on a building's footprint steps a few units aside.
#include <algorithm>

#include "data/Footprint.h"
#include "data/TypeTable.h"
#include "world/GameMap.h"
#include "world/GameMapMoveSupport.h"

int CGameMap::GetAsideDirection(CGameObject* object, CGameObject* target) {
  if (!object || !target) return 0;
  const CTypeTable* types = TypeTable_Instance();
  const int size = types && object->type <= 59 ? std::max(1, types->GetDim(object->type)) : 1;
  int px = object->x, py = object->y;
  if (FindPlaceForObject(object, target, size, 3, &px, &py, 0) && px >= -999 && py >= -999) {
    px += target->x;
    py += target->y;
  } else {
    int l = 0, t = 0, r = 0, b = 0;
    Footprint_GetRect(target->type, target->pose, l, t, r, b);
    px = target->x + (l + r) / 2;
    py = target->y + (t + b) / 2;
  }
  int ax = -1000, ay = -1000;
  GetApproachCell(object, target, object->shownGear, &ax, &ay, 1, 1);
  const int d = DirectionTo(16 * px + 8, 16 * py + 8, 16 * ax + 8, 16 * ay + 8);
  return d >= 0 && d <= 7 ? d : 0;
}

void CGameMap::StepAsideFrom(CGameObject* object, CGameObject* target) {
  if (!object || !target || !TouchesFootprint(object, target, 16)) return;
  const int d = GetAsideDirection(object, target);
  // Peers must draw alike: R first, then R' (the same value in a network
  // game, where both are peeks).
  const int r1 = PeekRandom() % 10;
  const int r2 = PeekRandom() % 10;
  GiveOrder(1, object, target, object->x + movement::kDx[d] * r1, object->y + movement::kDy[d] * r2, 1, 0x8000);
}
