// Zone and site operations: moving a building to a valid site, putting an
// object in a zone, and a behaviour group off and on the grid.
#include "world/GameMap.h"

int CGameMap::ValidateBuildingPlacement(CGameObject*) { return 0; }

int CGameMap::PlaceInZone(CGameObject*, int) { return 0; }

void CGameMap::TakeGroupOffMap(CGameObject*) {}

void CGameMap::PutGroupOnMap(CGameObject*) {}
