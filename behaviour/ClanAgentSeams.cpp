#include "behaviour/ClanAgentSeams.h"

#include "ai/AiTables.h"
#include "ai/WorldAccess.h"
#include "behaviour/GroupTask.h"
#include "behaviour/OrderAgent.h"
#include "behaviour/OrderMsg.h"
#include "world/GameMap.h"
#include "world/GameObject.h"
#include "world/ObjectList.h"
#include "world/Zones.h"

CGroupStandIn::~CGroupStandIn() {
  if (offering) offering->DropOffered(this);
}

namespace clanseam {
namespace {
CGroupStandIn* Fields(CAgent* group) { return dynamic_cast<CGroupStandIn*>(group); }
}  // namespace

CAgent* NewGroupAgent() { return new CGroupStandIn; }

void GroupOrigin(CAgent* group, int16_t& x, int16_t& y) {
  CGroupStandIn* g = Fields(group);
  x = g ? g->originX : 0;
  y = g ? g->originY : 0;
}

CGroupTask* GroupTask(CAgent* group) { return Fields(group) ? Fields(group)->task : nullptr; }

void SetGroupTask(CAgent* group, CGroupTask* task) {
  if (CGroupStandIn* g = Fields(group)) {
    g->task = task;
    g->offeredTask = nullptr;
  }
}

CGroupTask* OfferedTask(CAgent* group) { return Fields(group) ? Fields(group)->offeredTask : nullptr; }

void SetOfferedTask(CAgent* group, CGroupTask* task) {
  if (CGroupStandIn* g = Fields(group)) g->offeredTask = task;
}

COrderAgent* OfferingAgent(CAgent* group) { return Fields(group) ? Fields(group)->offering : nullptr; }

void SetOfferingAgent(CAgent* group, COrderAgent* agent) {
  if (CGroupStandIn* g = Fields(group)) g->offering = agent;
}

float OfferedBid(CAgent* group) { return Fields(group) ? Fields(group)->offeredBid : 0.0f; }

void SetOfferedBid(CAgent* group, float bid) {
  if (CGroupStandIn* g = Fields(group)) g->offeredBid = bid;
}

bool TakeJoinRefused(CAgent* group) {
  CGroupStandIn* g = Fields(group);
  if (!g || !g->joinRefused) return false;
  g->joinRefused = 0;
  return true;
}

void TaskRemoveGroup(CGroupTask*, CAgent* group) { SetGroupTask(group, nullptr); }
void TaskAddGroup(CGroupTask* task, CAgent* group) { SetGroupTask(group, task); }
// Until tasks count their units: one more while the task is not satisfied.
int TaskNeeded(CGroupTask* task) { return task && !task->IsSatisfied() ? 1 : 0; }
int TaskMissing(CGroupTask*) { return 0; }
std::unique_ptr<CMsgType34> TaskMakeRequest(CGroupTask*) { return nullptr; }

int32_t ResourceStock(CWorldAccess* world, CGameObject* object, int kind) {
  return world ? world->GetResourceStock(object, kind) : -1;
}

int CreatureTag(CWorldAccess* world, CGameObject* object) {
  return world && object ? world->GetCreatureTag(object->type) : -1;
}
uint32_t CategoryMask(int category) { return AiTable_CategoryMask(category); }
int CreatureTypeValue(CWorldAccess* world, CGameObject* object) {
  return world ? world->GetCreatureTypeValue(object) : 4;
}
bool InZoneOf(CWorldAccess* world, CGameObject* object, int32_t x, int32_t y) {
  if (!world || !world->World() || !object) return true;
  return object->zone == static_cast<uint16_t>(Zone_GetZoneOfCell(world->World()->Zones(), x, y));
}
bool IsBoatBuilding(CWorldAccess* world, CGameObject* object) {
  return world && world->World() && object && world->World()->IsBoatHullType(object->type);
}
bool HiddenFromScan(const CPlayerCtrl*, CGameObject*) { return false; }

std::vector<CGameObject*> CollectObjects(CWorldAccess* world, const std::vector<std::array<int32_t, 5>>& records) {
  if (!world || records.empty()) return {};
  std::vector<CollectQuery> queries;
  for (const auto& r : records)
    queries.push_back({static_cast<int16_t>(r[0]), static_cast<int16_t>(r[1]), static_cast<int16_t>(r[2]),
                       static_cast<int16_t>(r[3]), static_cast<int16_t>(r[4])});
  CObjectList* list = world->CollectObjects(queries.data(), static_cast<int>(queries.size()));
  std::vector<CGameObject*> objects;
  for (ObjectListNode* n = list ? list->head : nullptr; n; n = n->next) objects.push_back(n->object);
  world->FreeObjectList(&list);
  return objects;
}

}  // namespace clanseam
