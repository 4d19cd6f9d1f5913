// Source searches: resource sources through the quadtrees, and scans of
// the resource, wild-animal and clan member lists.
#include <cstdint>

#include "data/Geometry.h"
#include "data/TypeTable.h"
#include "data/TypeTableRecords.h"
#include "world/GameMap.h"
#include "world/WorldBuilder.h"
#include "world/Zones.h"

namespace {
constexpr int kWildClan = 132;

// Takes either an item id counted from kItemIdBase or a plain code, which passes unchanged.
int ItemCode(int item) { return item >= typedb::kItemIdBase ? item - typedb::kItemIdBase : item; }
}  // namespace

// Searches in two passes over the source pairs. The first asks for the pair's tool as well as the
// item, and the second for the item alone. The flag written to waitingOut is set only when nothing
// was returned but a source was remembered.
CGameObject* CGameMap::FindResourceSource(int x, int y, int clan, int item, int unitType, int* waitingOut) {
  int waiting = 0;
  CGameObject* answer = nullptr;
  const CTypeTable* types = TypeTable_Instance();
  const int code = ItemCode(item);
  const int zone = Zone_GetZoneOfCell(Zones(), x, y);
  bool remembered = false;
  if (types && types->HasInventoryItem(unitType, code)) {
    for (int c = 0; c < kItemSourcePairs && !answer; ++c) {
      const ItemSourcePair& pair = kItemSources[static_cast<size_t>(c)];
      if (pair.item != code || !types->HasInventoryItem(unitType, pair.tool)) continue;
      CGameObject* slots[3] = {};
      FindNearestTarget3(c, x, y, clan, zone, &slots[0], &slots[1], &slots[2]);
      if (slots[0] || slots[1])
        answer = slots[0] ? slots[0] : slots[1];
      else if (slots[2] && types->HasResourceManagement(slots[2]->type))
        answer = slots[2];
      else if (slots[2])
        remembered = true;
    }
    // Runs only when the first pass gave no answer. A spent source leads to waiting only if the
    // first pass also remembered one.
    for (int c = 0; c < kItemSourcePairs && !answer; ++c) {
      if (kItemSources[static_cast<size_t>(c)].item != code) continue;
      CGameObject* ready = nullptr;
      CGameObject* spent = nullptr;
      FindNearestTarget(c, x, y, clan, zone, &ready, &spent);
      if (ready)
        answer = ready;
      else if (spent && remembered)
        waiting = 1;
    }
    if (!answer && remembered) {
      // Code 63 gets a last try through the whole resource list before the unit is told to wait.
      if (code == 63) answer = FindNearestHarvestObject(x, y, clan, code, unitType);
      if (!answer) waiting = 1;
    }
  }
  if (answer) waiting = 0;
  if (waitingOut) *waitingOut = waiting;
  return answer;
}

CGameObject* CGameMap::FindNearestHarvestObject(int x, int y, int clan, int item, int unitType) {
  const CTypeTable* types = TypeTable_Instance();
  const CClan* resources = GetClan(CWorldBuilder::kWorldClan);
  if (!types || !resources) return nullptr;
  const int code = ItemCode(item);
  CGameObject* best = nullptr;
  // The score is squared distance * 256 / (v + 255), lowest best. Squared distance 100 with v 1
  // scores 100, while 150 with v 254 scores 75 and wins although it is farther. The added 255
  // keeps a v of zero from dividing by zero.
  int64_t bestScore = 0;
  for (const ClanListNode* n = resources->allMembers.Head(); n; n = n->next) {
    CGameObject* o = n->object;
    if (!o || (o->stateFlags & kObjDying)) continue;
    // Must precede the reads of condition and pose below, so that they see any change it makes.
    ScheduleTimedPose(o);
    const int v = GetConditionValue(o);
    if (v == 255 || !IsVisibleToClan(o, clan) || !IsCellInZone(x, y, o->zone) || !CanInteractByType(unitType, o) ||
        !types->StepHasItem(o->type, o->pose, code))
      continue;
    // Nearer wins, and more left in it.
    const int64_t score = int64_t(Math_DistanceSquared(x, y, o->x, o->y)) * 256 / (v + 255);
    // On equal scores the earlier list member stays, so the result depends on list order.
    if (!best || score < bestScore) best = o, bestScore = score;
  }
  return best;
}

// Plain nearest search within the zone of the given cell; a null result means no living, visible
// animal there.
CGameObject* CGameMap::FindNearestGameAnimal(int x, int y, int clan) {
  const CTypeTable* types = TypeTable_Instance();
  const CClan* wild = GetClan(kWildClan);
  if (!types || !wild) return nullptr;
  const int zone = Zone_GetZoneOfCell(Zones(), x, y);
  CGameObject* best = nullptr;
  int32_t nearest = 0;
  for (const ClanListNode* n = wild->allMembers.Head(); n; n = n->next) {
    CGameObject* o = n->object;
    if (!o || (o->stateFlags & kObjDying) || o->zone != zone || !types->GetCreatureResourceType(o->type) ||
        !IsVisibleToClan(o, clan))
      continue;
    const int32_t d = Math_DistanceSquared(x, y, o->x, o->y);
    if (!best || d < nearest) best = o, nearest = d;
  }
  return best;
}

CGameObject* CGameMap::FindNearestFreeCreature(int x, int y, int clan) {
  const CClan* record = GetClan(clan);
  if (!record) return nullptr;
  CGameObject* best = nullptr;
  int32_t nearest = 0;
  for (const ClanListNode* n = record->allMembers.Head(); n; n = n->next) {
    CGameObject* o = n->object;
    // Only types below 60 without orders qualify. Zone and visibility are not looked at here.
    if (!o || o->type >= 60 || o->orders || (o->stateFlags & kObjDying)) continue;
    const int32_t d = Math_DistanceSquared(x, y, o->x, o->y);
    if (!best || d < nearest) best = o, nearest = d;
  }
  return best;
}
