// Store searches over a clan's buildings and boats, and the timed-pose and
// condition helpers the searches share.
#include "data/Geometry.h"
#include "data/TypeTable.h"
#include "data/TypeTableRecords.h"
#include "world/GameMap.h"
#include "world/Zones.h"

namespace {
// Both ends are included; GetAvailableAmount tests the same range before it reads stock.
bool IsStoreType(int type) { return type >= 106 && type <= 314; }

// Looks at the step of the object's current pose; a pose without a step counts as not producing.
bool IsProducing(const CTypeTable& types, const CGameObject* o) {
  const typedb::CycleStep* step = types.Step(o->type, o->pose);
  return step && (step->flags & typedb::kStepProduction);
}
}  // namespace

int CGameMap::ScaleByCondition(const CGameObject* object, int value) {
  // The product is taken before the final shift, so the value is scaled in sixteenths, rounded
  // down: a condition value of 64 turns 100 into 12 * 100 >> 4 = 75, and 0 leaves it unchanged.
  return (16 - (GetConditionValue(object) >> 4)) * value >> 4;
}

bool CGameMap::ScheduleTimedPose(const CGameObject* object) const {
  const CTypeTable* types = TypeTable_Instance();
  if (!object || !types || (object->stateFlags & kObjDying) || !types->StepHasDelay(object->type, object->pose))
    return false;
  int work = 0;
  return types->AdvanceCycleStep(object->type, object->pose, frameCounter_ - object->frameStamp, work) != -1;
}

// A candidate must be alive, stock the item, be in a producing step and have room for one more in
// table 1. The zone matters only when sameZone is set. Returns null when nothing qualifies.
CGameObject* CGameMap::FindNearestStore(int x, int y, int clan, int item, int sameZone, const CGameObject* excluded) {
  const CTypeTable* types = TypeTable_Instance();
  const CClan* record = GetClan(clan);
  if (!types || !record) return nullptr;
  const int zone = sameZone ? Zone_GetZoneOfCell(Zones(), x, y) : 0;
  CGameObject* best = nullptr;
  int32_t nearest = 0;
  for (const CClanList* list : {&record->buildings, &record->boats})
    for (const ClanListNode* n = list->Head(); n; n = n->next) {
      CGameObject* o = n->object;
      if (!o || !IsStoreType(o->type) || (sameZone && o->zone != zone)) continue;
      ScheduleTimedPose(o);
      if ((o->stateFlags & kObjDying) || o == excluded || !IsProducing(*types, o) || !types->IsStockItem(o->type, item))
        continue;
      if (!HasStockRoom(o, item, 1)) continue;
      const int32_t d = Math_DistanceSquared(x, y, o->x, o->y);
      // nearest means nothing until best is set, hence the test on best first. At equal distance
      // the earlier one stays, and buildings come before boats.
      if (!best || d < nearest) best = o, nearest = d;
    }
  return best;
}

// Unlike FindNearestStore, this looks for goods to take: the zone must match, table 1 must hold
// some of the item, and no producing step is needed.
CGameObject* CGameMap::FindStockedStore(float limit, int x, int y, int clan, int item, const CGameObject* excluded) {
  const CTypeTable* types = TypeTable_Instance();
  const CClan* record = GetClan(clan);
  if (!types || !record) return nullptr;
  const int zone = Zone_GetZoneOfCell(Zones(), x, y);
  // The agreed controller kind, the same on every machine; in network play
  // kind 1 is a person's clan that an alliance made player-controlled.
  const bool computer = record->kind != 0 && record->kind != 5 && !(IsNetworkGame() && record->kind == 1);
  // Codes below kItemIdBase have no raw-material slot and pass -1 on to SeamStoreReserve.
  const int slot = item >= typedb::kItemIdBase ? types->GetRawMaterialSlot(item - typedb::kItemIdBase) : -1;
  CGameObject* best = nullptr;
  int32_t nearest = 0;
  for (const CClanList* list : {&record->buildings, &record->boats})
    for (const ClanListNode* n = list->Head(); n; n = n->next) {
      CGameObject* o = n->object;
      if (!o || !IsStoreType(o->type) || o->zone != zone) continue;
      ScheduleTimedPose(o);
      if ((o->stateFlags & kObjDying) || o == excluded || !types->IsStockItem(o->type, item)) continue;
      if (GetStock(o, item, 1) == 0) continue;
      // Only computer clans are held to the limit, and a reserve equal to it is refused. The stock
      // test above has already dropped empty stores.
      if (computer && !(SeamStoreReserve(o, slot) < limit)) continue;
      const int32_t d = Math_DistanceSquared(x, y, o->x, o->y);
      if (!best || d < nearest) best = o, nearest = d;
    }
  return best;
}
