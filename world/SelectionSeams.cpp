// Where the selection orders meet operations that other modules build. Each
// gives the answer of "nothing known yet" until then.
#include "world/GameMap.h"

int CGameMap::SeamCanGoToPoint(int, CGameObject* object, int, int) { return object ? 1 : 0; }

int CGameMap::SeamCanOrderOnTarget(int, CGameObject* object, CGameObject* target) { return object && target ? 1 : 0; }

int CGameMap::SeamFindFreeCellAround(int x, int y, int fromX, int fromY, int*, int*) {
  return FindFreeCellAround(x, y, fromX, fromY, 0, 0);
}

void CGameMap::SeamSetGearModeForList(int mode, CObjectList*, int keep, int) { SetGearModeForList(mode, 0, keep); }

void CGameMap::SeamRecentreIfOutOfPlace(CGameObject*) {}
