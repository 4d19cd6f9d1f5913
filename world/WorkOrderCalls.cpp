// The work orders' calls into the searches, the stock of store blocks and
// the computer players' parameters, each in one place.
#include "ai/PlayerCtrl.h"
#include "behaviour/AgentNode.h"
#include "data/TypeTable.h"
#include "world/GameMap.h"

CGameObject* CGameMap::WorkNearestStore(int x, int y, int clan, int item, int sameZone, CGameObject* excluded) {
  FindNearestStore(x, y, clan, item, sameZone, excluded ? excluded->id : -1);
  return nullptr;
}

CGameObject* CGameMap::WorkSourceFor(int x, int y, int clan, int item, int unitType, int* waiting) {
  if (waiting) *waiting = 0;
  FindResourceSource(x, y, clan, item + 782, unitType, 0);
  return nullptr;
}

int CGameMap::WorkStock(CGameObject* object, int item, int table) {
  (void)table;
  return GetStock(object, item + 782);
}

int CGameMap::WorkTakeStock(CGameObject* object, int item, int amount, int table) {
  (void)table;
  return TakeFromStock(object, amount, item + 782);
}

int CGameMap::WorkAddStock(CGameObject* object, int item, int amount, int table) {
  (void)table;
  return AddToStock(object, item + 782, amount);
}

void CGameMap::WorkFileTimedPose(CGameObject* object) {
  (void)object;
  ScheduleTimedPose();
}

int CGameMap::WorkFetchFor(CGameObject* unit, CGameObject* destination, int item) {
  (void)item;
  return OrderFetchItem(unit, destination ? destination->id : -1);
}

CGameObject* CGameMap::WorkNearestPrey(int x, int y, int clan) {
  FindNearestGameAnimal(x, y, clan);
  return nullptr;
}

CGameObject* CGameMap::WorkStockedStore(int limit, int x, int y, int clan, int item, CGameObject* excluded) {
  FindStockedStore(limit, x, y, clan, item + 782, excluded ? excluded->id : -1);
  return nullptr;
}

int CGameMap::WorkLastStockedSlot(CGameObject* building, int* table) {
  (void)table;
  FindLastStockedSlot(building, 1);
  return -1;
}

CGameObject* CGameMap::WorkHarvestSource(int x, int y, int clan, int item, int unitType) {
  FindNearestHarvestObject(x, y, clan, item + 782, unitType);
  return nullptr;
}

bool CGameMap::WorkMayUseSourceAt(CGameObject* unit, int x, int y) {
  CClan* clan = unit ? GetClan(unit->clan) : nullptr;
  if (!clan || !clan->controller) return true;
  return clan->controller->MayUseSourceAt(unit->mailbox.get(), x, y);
}
