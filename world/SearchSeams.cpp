// The searches' calls into computer players, built with them: each gives
// the neutral answer and counts its calls.
#include "world/GameMap.h"

float CGameMap::SeamStoreReserve(const CGameObject*, int) {
  CountStubCall("StoreReserve");
  return 0.0f;  // keeps nothing back
}

float CGameMap::SeamReserveLimit(const CGameObject*, int) {
  CountStubCall("ReserveLimit");
  return kNoReserveLimit;
}
