#include "behaviour/GroupLinks.h"

#include "ai/WorldAccess.h"
#include "behaviour/Agent.h"
#include "behaviour/AgentNode.h"
#include "behaviour/GroupAgent.h"
#include "data/TypeTable.h"
#include "world/GameObject.h"

// Until the unit agents, the clan agent and the world access's questions
// are there, these answer as for a member that stands idle at its place
// and a tree that only routes.
namespace grouplinks {

int SlotX(const CAgent*) { return 0; }
int SlotY(const CAgent*) { return 0; }
void SetSlot(CAgent*, int, int) {}
bool IsWaiting(const CAgent*) { return false; }
void SetWaiting(CAgent*, bool) {}
bool IsDisplaced(const CAgent*) { return false; }
void SetDisplaced(CAgent*, bool) {}
bool IsEngaged(const CAgent*) { return false; }
bool IsAttacking(const CAgent*) { return false; }
bool IsReady(const CAgent*) { return true; }
bool HasRouteProbe(const CAgent*) { return false; }
bool LeaderReroute(const CAgent*) { return false; }
void SetLeaderReroute(CAgent*, bool) {}
void SetStanceChangePending(CAgent*) {}
void ClearUnitOrders(CAgent*) {}
int OrderKind(const CAgent*) { return 0; }
void ClearOrderKind(CAgent*) {}
void ClearWaypoints(CAgent*) {}
bool IsOutOfPlace(CAgent*) { return false; }
bool IsSettled(CAgent*) { return true; }
void Detach(CAgent*) {}
CAgent* FormerGroup(const CAgent*) { return nullptr; }
void SetFormerGroup(CAgent*, CAgent*) {}
bool IsUnitAgent(const CAgent* agent) { return agent && agent->Mailbox() && agent->Mailbox()->Owner(); }

CGameObject* ObjectOf(const CAgent* agent) { return agent ? ObjectOf(agent->Mailbox()) : nullptr; }
CGameObject* ObjectOf(const CAgentNode* node) { return node ? node->Owner() : nullptr; }
int SightValue(const CGameObject* object) { return object ? object->sightShape : 0; }
int FootprintOf(CAgent*, const CGameObject* object) {
  const CTypeTable* types = TypeTable_Instance();
  return object && types ? types->GetDim(object->type) : 0;
}
int LinkedCategory(CAgent*) { return -1; }
int CategoryFactor(int) { return 1; }
bool InCategoryMask4(CAgent*, const CGameObject*) { return false; }

CAgent* ClanAgentOf(CAgent* agent) { return agent ? agent->GetRoot() : nullptr; }
int ClanMode(CAgent*) { return 0; }
bool PlannerPoint(CAgent*, int&, int&, int&) { return false; }
int OrderAgentKind(const CGroupAgent*) { return 0; }
void DropOffered(CAgent*, CGroupAgent*) {}
bool FallbackExcluded(CAgentNode*) { return false; }

void RemoveGroup(CGroupTask*, CGroupAgent*) {}
void CheckTask(CGroupTask*) {}
CAgentNode* TaskTarget(CGroupTask*) { return nullptr; }

int Relation(CAgent*, const CGameObject*, const CGameObject*) { return 0; }
CGameObject* ObjectAt(CAgent*, int, int) { return nullptr; }
bool FindApproachPoint(CAgent*, CGameObject*, CGameObject*, int&, int&) { return false; }
bool ApproachCell(CAgent*, CGameObject*, CGameObject*, int, int&, int&) { return false; }
bool IsInReach(CAgent*, CGameObject*, CGameObject*, int) { return false; }
bool IsMobileType(int type) {
  const CTypeTable* types = TypeTable_Instance();
  return types && types->IsMobile(type) != 0;
}
int CarriedItemValue(CAgent*, const CGameObject*) { return -1; }
void StepInDirection(CAgent*, int& x, int& y, int direction) {
  static constexpr int kDx[8] = {1, 1, 1, 0, -1, -1, -1, 0};
  static constexpr int kDy[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
  x += kDx[direction & 7];
  y += kDy[direction & 7];
}
std::vector<CGameObject*> CollectObjects(CAgent*, int, int, int, int) { return {}; }

std::unique_ptr<CWorldAccess> MakeRouteProbe(CAgent* tree, CAgent*) {
  CWorldAccess* world = tree ? tree->GetWorld() : nullptr;
  return std::make_unique<CWorldAccess>(world ? world->World() : nullptr);
}
void SetProbeLink(CWorldAccess*, CAgent*) {}
void ReleaseProbe(CWorldAccess*) {}
int RequestRoute(CWorldAccess*, int, int, int, int, int, CGroupAgent*) { return 0; }

}  // namespace grouplinks
