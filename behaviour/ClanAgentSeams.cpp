#include "behaviour/ClanAgentSeams.h"

#include "behaviour/GroupTask.h"
#include "behaviour/OrderAgent.h"
#include "behaviour/OrderMsg.h"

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
// Until tasks count their units: one more while the task is not satisfied.
int TaskNeeded(CGroupTask* task) { return task && !task->IsSatisfied() ? 1 : 0; }
int TaskMissing(CGroupTask*) { return 0; }
std::unique_ptr<CMsgType34> TaskMakeRequest(CGroupTask*) { return nullptr; }

CClanAgent* ControllerClanAgent(const CPlayerCtrl*) { return nullptr; }

int32_t ResourceStock(CWorldAccess*, CGameObject*, int) { return 0; }

int CreatureTag(CWorldAccess*, CGameObject*) { return -1; }
uint32_t CategoryMask(int) { return 0; }
int CreatureTypeValue(CWorldAccess*, CGameObject*) { return 4; }
bool InZoneOf(CWorldAccess*, CGameObject*, int32_t, int32_t) { return true; }
bool IsBoatBuilding(CWorldAccess*, CGameObject*) { return false; }
bool HiddenFromScan(const CPlayerCtrl*, CGameObject*) { return false; }

std::vector<CGameObject*> CollectObjects(CWorldAccess*, const std::vector<std::array<int32_t, 5>>&) { return {}; }

}  // namespace clanseam
