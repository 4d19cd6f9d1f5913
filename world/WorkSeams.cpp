// What the work orders ask of computer players before they exist: counted,
// with the answers a clan without parameters gives.
#include "world/GameMap.h"

CGameObject* CGameMap::WorkControllerStore(CGameObject*) {
  CountStubCall("ControllerStore");
  return nullptr;
}
