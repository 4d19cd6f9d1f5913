#include "behaviour/ClanAgentSeams.h"

#include "ai/AiTables.h"
#include "ai/WorldAccess.h"
#include "behaviour/Formation.h"
#include "behaviour/GroupAgent.h"
#include "behaviour/GroupTask.h"
#include "behaviour/OrderAgent.h"
#include "behaviour/OrderMsg.h"
#include "world/GameMap.h"
#include "world/GameObject.h"
#include "world/ObjectList.h"
#include "world/Zones.h"

// The offering agent holds a pointer to this group, which would dangle if it were not told.
CGroupStandIn::~CGroupStandIn() {
  if (offering) offering->DropOffered(this);
}

namespace clanseam {
namespace {
// Groups are group agents; the stand-in serves tests of the clan agent alone.
CGroupStandIn* Fields(CAgent* group) { return dynamic_cast<CGroupStandIn*>(group); }
CGroupAgent* Group(CAgent* group) { return dynamic_cast<CGroupAgent*>(group); }
CAgent* (*groupMaker)() = nullptr;
}  // namespace

// The caller owns the result. Passing null to SetGroupMaker brings back the real group agent.
CAgent* NewGroupAgent() { return groupMaker ? groupMaker() : new CGroupAgent; }
void SetGroupMaker(CAgent* (*maker)()) { groupMaker = maker; }

// Both outputs are set to 0 first, so an agent of neither type yields 0, 0.
void GroupOrigin(CAgent* group, int16_t& x, int16_t& y) {
  x = y = 0;
  if (CGroupAgent* g = Group(group)) {
    x = g->originX;
    y = g->originY;
  } else if (CGroupStandIn* s = Fields(group)) {
    x = s->originX;
    y = s->originY;
  }
}

CGroupTask* GroupTask(CAgent* group) {
  if (CGroupAgent* g = Group(group)) return g->currentTask;
  return Fields(group) ? Fields(group)->task : nullptr;
}

void SetGroupTask(CAgent* group, CGroupTask* task) {
  if (CGroupAgent* g = Group(group)) {
    g->SetTask(task);
    g->offeredTask = nullptr;
  } else if (CGroupStandIn* s = Fields(group)) {
    s->task = task;
    s->offeredTask = nullptr;
  }
}

CGroupTask* OfferedTask(CAgent* group) {
  if (CGroupAgent* g = Group(group)) return g->offeredTask;
  return Fields(group) ? Fields(group)->offeredTask : nullptr;
}

void SetOfferedTask(CAgent* group, CGroupTask* task) {
  if (CGroupAgent* g = Group(group))
    g->offeredTask = task;
  else if (CGroupStandIn* s = Fields(group))
    s->offeredTask = task;
}

// The cast turns an offering agent that is not an order agent into null, so such a group reads as
// not offered.
COrderAgent* OfferingAgent(CAgent* group) {
  if (CGroupAgent* g = Group(group)) return dynamic_cast<COrderAgent*>(g->offeringAgent);
  return Fields(group) ? Fields(group)->offering : nullptr;
}

void SetOfferingAgent(CAgent* group, COrderAgent* agent) {
  if (CGroupAgent* g = Group(group))
    g->offeringAgent = agent;
  else if (CGroupStandIn* s = Fields(group))
    s->offering = agent;
}

float OfferedBid(CAgent* group) {
  if (CGroupAgent* g = Group(group)) return g->offeredBid;
  return Fields(group) ? Fields(group)->offeredBid : 0.0f;
}

void SetOfferedBid(CAgent* group, float bid) {
  if (CGroupAgent* g = Group(group))
    g->offeredBid = bid;
  else if (CGroupStandIn* s = Fields(group))
    s->offeredBid = bid;
}

// Reading consumes the flag: after one refusal the first call returns true and the next false.
bool TakeJoinRefused(CAgent* group) {
  uint8_t* flag = nullptr;
  if (CGroupAgent* g = Group(group))
    flag = &g->joinRefused;
  else if (CGroupStandIn* s = Fields(group))
    flag = &s->joinRefused;
  if (!flag || !*flag) return false;
  *flag = 0;
  return true;
}

// Clears only pointers to this very task, so a group already moved to another keeps it. The fields
// are written directly, without going through SetTask.
void ForgetTask(CAgent* group, const CGroupTask* task) {
  if (CGroupAgent* g = Group(group)) {
    if (g->currentTask == task) g->currentTask = nullptr;
    if (g->offeredTask == task) g->offeredTask = nullptr;
  } else if (CGroupStandIn* s = Fields(group)) {
    if (s->task == task) s->task = nullptr;
    if (s->offeredTask == task) s->offeredTask = nullptr;
  }
}

void SetGroupOrigin(CAgent* group, int16_t x, int16_t y) {
  if (CGroupAgent* g = Group(group)) {
    g->originX = x;
    g->originY = y;
  } else if (CGroupStandIn* s = Fields(group)) {
    s->originX = x;
    s->originY = y;
  }
}

void PlaceGroupAt(CAgent* group, int16_t x, int16_t y) {
  SetGroupOrigin(group, x, y);
  if (CGroupAgent* g = Group(group)) {
    g->targetX = x;
    g->targetY = y;
  }
}

bool AnyMemberAttacking(CAgent* group) {
  CGroupAgent* g = Group(group);
  return g && g->AnyMemberAttacking();
}

bool GroupIsIdle(CAgent* group) {
  CGroupAgent* g = Group(group);
  return g && g->formation && !g->formation->routeProbe && g->formation->routeIndex == -1 && g->currentOrder;
}

void TaskRemoveGroup(CGroupTask* task, CAgent* group) {
  if (!task || !group) return;
  // If the task does not remove the group, it is told to forget it. The group's own pointers are
  // cleared afterwards in both cases, so neither side keeps the other.
  if (!task->RemoveGroup(group)) task->Forget(group);
  ForgetTask(group, task);
}
void TaskAddGroup(CGroupTask* task, CAgent* group) {
  if (task && group) task->AddGroup(group);
}
// A null task needs nobody, which makes ServeRequests pass over the candidate.
int TaskNeeded(CGroupTask* task) { return task ? task->Needed() : 0; }
int TaskMissing(CGroupTask* task) { return task ? task->Missing() : 0; }
std::unique_ptr<CMsgType34> TaskMakeRequest(CGroupTask* task) { return task ? task->MakeRequest() : nullptr; }

int32_t ResourceStock(CWorldAccess* world, CGameObject* object, int kind) {
  return world ? world->GetResourceStock(object, kind) : -1;
}

// The -1 for a missing world or object fails the range test in IsFighter.
int CreatureTag(CWorldAccess* world, CGameObject* object) {
  return world && object ? world->GetCreatureTag(object->type) : -1;
}
uint32_t CategoryMask(int category) { return AiTable_CategoryMask(category); }
int CreatureTypeValue(CWorldAccess* world, CGameObject* object) {
  // The default of 4 lies just outside the "below 4" test in ReactToSighting, so without a world
  // no attack follows from it.
  return world ? world->GetCreatureTypeValue(object) : 4;
}
bool InZoneOf(CWorldAccess* world, CGameObject* object, int32_t x, int32_t y) {
  // Without a world or object the zone filter lets everything through.
  if (!world || !world->World() || !object) return true;
  return object->zone == static_cast<uint16_t>(Zone_GetZoneOfCell(world->World()->Zones(), x, y));
}
bool IsBoatBuilding(CWorldAccess* world, CGameObject* object) {
  return world && world->World() && object && world->World()->IsBoatHullType(object->type);
}
bool HiddenFromScan(const CPlayerCtrl*, CGameObject*) { return false; }

// Returns the objects in the list's order as a plain vector, so callers have no list to free. The
// pointers still belong to the world.
std::vector<CGameObject*> CollectObjects(CWorldAccess* world, const std::vector<std::array<int32_t, 5>>& records) {
  if (!world || records.empty()) return {};
  std::vector<CollectQuery> queries;
  // Each number is narrowed to 16 bits, so records must stay within -32768 to 32767.
  for (const auto& r : records)
    queries.push_back({static_cast<int16_t>(r[0]), static_cast<int16_t>(r[1]), static_cast<int16_t>(r[2]),
                       static_cast<int16_t>(r[3]), static_cast<int16_t>(r[4])});
  CObjectList* list = world->CollectObjects(queries.data(), static_cast<int>(queries.size()));
  std::vector<CGameObject*> objects;
  // The pointers are copied out before the list nodes are freed below; a null list gives an empty
  // result.
  for (ObjectListNode* n = list ? list->head : nullptr; n; n = n->next) objects.push_back(n->object);
  world->FreeObjectList(&list);
  return objects;
}

}  // namespace clanseam
