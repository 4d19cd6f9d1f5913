// The work orders' calls into the searches, the stock of store blocks and
// the computer players' parameters, each in one place: item arguments here
// are item codes.
#include "ai/PlayerCtrl.h"
#include "behaviour/AgentNode.h"
#include "data/TypeTable.h"
#include "data/TypeTableRecords.h"
#include "world/GameMap.h"

namespace {
constexpr int kId = typedb::kItemIdBase;
}  // namespace

CGameObject* CGameMap::WorkNearestStore(int x, int y, int clan, int item, int sameZone, CGameObject* excluded) {
  return FindNearestStore(x, y, clan, item + kId, sameZone, excluded);
}

CGameObject* CGameMap::WorkSourceFor(int x, int y, int clan, int item, int unitType, int* waiting) {
  return FindResourceSource(x, y, clan, item + kId, unitType, waiting);
}

int CGameMap::WorkStock(CGameObject* object, int item, int table) { return GetStock(object, item + kId, table); }

int CGameMap::WorkTakeStock(CGameObject* object, int item, int amount, int table) {
  return TakeFromStock(object, amount, item + kId, table);
}

int CGameMap::WorkAddStock(CGameObject* object, int item, int amount, int table) {
  return AddToStock(object, item + kId, amount, 0, table);
}

void CGameMap::WorkFileTimedPose(CGameObject* object) {
  // The frame step moves timed steps on for every object: nothing to file.
  if (object) ScheduleTimedPose(object);
}

int CGameMap::WorkFetchFor(CGameObject* unit, CGameObject* destination, int item) {
  if (!unit || !destination) return 0;
  return OrderFetchItem(unit, destination, destination->x, destination->y, unit->clan, destination->clan, item,
                        unit->type, destination, 0);
}

CGameObject* CGameMap::WorkNearestPrey(int x, int y, int clan) { return FindNearestGameAnimal(x, y, clan); }

CGameObject* CGameMap::WorkStockedStore(int limit, int x, int y, int clan, int item, CGameObject* excluded) {
  return FindStockedStore(static_cast<float>(limit), x, y, clan, item + kId, excluded);
}

int CGameMap::WorkLastStockedSlot(CGameObject* building, int* table) {
  const int slot = FindLastStockedSlot(building, table);
  return slot == 0xFFFF ? -1 : slot;
}

CGameObject* CGameMap::WorkHarvestSource(int x, int y, int clan, int item, int unitType) {
  return FindNearestHarvestObject(x, y, clan, item + kId, unitType);
}

bool CGameMap::WorkMayUseSourceAt(CGameObject* unit, int x, int y) {
  CClan* clan = unit ? GetClan(unit->clan) : nullptr;
  if (!clan || !clan->controller) return true;
  return clan->controller->MayUseSourceAt(unit->mailbox.get(), x, y);
}

int CGameMap::WorkDistanceWeight(CGameObject* building, int item) {
  const CTypeTable* types = TypeTable_Instance();
  // Only a building with computer-player parameters (its record) sets one.
  if (!building || !types || !building->mailbox) return 30000000;
  return static_cast<int>(SeamReserveLimit(building, types->GetRawMaterialSlot(item)));
}
