/*
 * Answers questions and passes small commands between a group agent with its formation and the
 * neighbours around them, so that code need not include the concrete unit, clan, order and world
 * classes. Calls that take a plain agent find the concrete type by a runtime cast, and a failed
 * cast leads to a neutral answer or no action. World questions go through the world access of the
 * agent passed as the tree, and route and approach questions hand back results through references
 * or buffers owned by the group. The helpers keep no state of their own; what they change lives in
 * the unit agents, the group, its formation or a probe.
 */
#include "behaviour/GroupLinks.h"

#include "ai/AiTables.h"
#include "ai/WorldAccess.h"
#include "behaviour/Agent.h"
#include "behaviour/AgentNode.h"
#include "behaviour/ClanAgent.h"
#include "behaviour/ClanAgentSeams.h"
#include "behaviour/Formation.h"
#include "behaviour/GroupAgent.h"
#include "behaviour/GroupTask.h"
#include "behaviour/OrderAgent.h"
#include "behaviour/UnitAgent.h"
#include "data/TypeTable.h"
#include "world/GameMap.h"
#include "world/GameObject.h"
#include "world/ObjectList.h"

namespace grouplinks {

namespace {
// Null for a null agent as well as for one of another kind, so the callers below need only one
// test.
CUnitAgent* U(CAgent* agent) { return dynamic_cast<CUnitAgent*>(agent); }
const CUnitAgent* U(const CAgent* agent) { return dynamic_cast<const CUnitAgent*>(agent); }
// Goes by the root of the agent's tree, so an agent whose root is not a clan agent has no clan
// here.
CClanAgent* Clan(CAgent* agent) { return agent ? dynamic_cast<CClanAgent*>(agent->GetRoot()) : nullptr; }
CWorldAccess* Access(CAgent* tree) { return tree ? tree->GetWorld() : nullptr; }
CGameMap* Map(CAgent* tree) {
  CWorldAccess* access = Access(tree);
  return access ? access->World() : nullptr;
}
}  // namespace

int SlotX(const CAgent* unit) { return U(unit) ? U(unit)->slotX : 0; }
int SlotY(const CAgent* unit) { return U(unit) ? U(unit)->slotY : 0; }
void SetSlot(CAgent* unit, int x, int y) {
  if (CUnitAgent* u = U(unit)) {
    u->slotX = x;
    u->slotY = y;
  }
}
bool IsWaiting(const CAgent* unit) { return U(unit) && U(unit)->waiting; }
void SetWaiting(CAgent* unit, bool on) {
  if (CUnitAgent* u = U(unit)) u->waiting = on ? 1 : 0;
}
bool IsDisplaced(const CAgent* unit) { return U(unit) && U(unit)->displaced; }
void SetDisplaced(CAgent* unit, bool on) {
  if (CUnitAgent* u = U(unit)) u->displaced = on ? 1 : 0;
}
bool IsEngaged(const CAgent* unit) { return U(unit) && U(unit)->engaged; }
bool IsAttacking(const CAgent* unit) { return U(unit) && U(unit)->attacking; }
// Unlike the flags above, a non-unit answers true here and in IsSettled, so it never holds up a
// test that all members must pass.
bool IsReady(const CAgent* unit) { return !U(unit) || U(unit)->ready; }
bool HasRouteProbe(const CAgent* unit) { return U(unit) && U(unit)->routeProbe; }
bool LeaderReroute(const CAgent* unit) { return U(unit) && U(unit)->leaderReroute; }
void SetLeaderReroute(CAgent* unit, bool on) {
  if (CUnitAgent* u = U(unit)) u->leaderReroute = on ? 1 : 0;
}
void SetStanceChangePending(CAgent* unit) {
  if (CUnitAgent* u = U(unit)) u->stanceChangePending = 1;
}
void ClearUnitOrders(CAgent* unit) {
  if (CUnitAgent* u = U(unit)) {
    u->order27Target = nullptr;
    u->order28Link = nullptr;
    u->orderKind = 0;
  }
}
int OrderKind(const CAgent* unit) { return U(unit) ? U(unit)->orderKind : 0; }
void ClearOrderKind(CAgent* unit) {
  if (CUnitAgent* u = U(unit)) u->orderKind = 0;
}
void ClearWaypoints(CAgent* unit) {
  if (CUnitAgent* u = U(unit)) u->ClearWaypoints();
}
bool IsOutOfPlace(CAgent* unit) { return U(unit) && U(unit)->IsOutOfPlace(); }
bool IsSettled(CAgent* unit) { return !U(unit) || U(unit)->IsSettled(); }
void Detach(CAgent* unit) {
  if (CUnitAgent* u = U(unit)) u->Detach();
}
CAgent* FormerGroup(const CAgent* unit) { return U(unit) ? U(unit)->formerGroup.Get() : nullptr; }
void SetFormerGroup(CAgent* unit, CAgent* group) {
  if (CUnitAgent* u = U(unit)) u->formerGroup = group;
}
bool IsUnitAgent(const CAgent* agent) { return U(agent) != nullptr; }

// The object is the owner of the agent's mailbox node, so both overloads end in the same lookup.
CGameObject* ObjectOf(const CAgent* agent) { return agent ? ObjectOf(agent->Mailbox()) : nullptr; }
CGameObject* ObjectOf(const CAgentNode* node) { return node ? node->Owner() : nullptr; }
int SightValue(const CGameObject* object) { return object ? object->sightShape : 0; }
int FootprintOf(CAgent*, const CGameObject* object) {
  const CTypeTable* types = TypeTable_Instance();
  return object && types ? types->GetDim(object->type) : 0;
}
int LinkedCategory(CAgent* tree, CAgent* unit) {
  CWorldAccess* access = Access(tree);
  const CGameObject* o = ObjectOf(unit);
  // The category comes from the creature tag of the object's type, not from the type number
  // itself.
  return access && o ? AiTable_LinkedCategory(access->GetCreatureTag(o->type)) : -1;
}
int CategoryFactor(int category) { return AiTable_CategoryFactor(category); }
bool InCategoryMask4(CAgent* tree, const CGameObject* object) {
  CWorldAccess* access = Access(tree);
  if (!access || !object) return false;
  const int tag = access->GetCreatureTag(object->type);
  // The range test must come before the shift, because shifting by a negative count or by 32 and
  // more is undefined. A tag of 5 tests bit 5 of the mask.
  return tag >= 0 && tag < 32 && (AiTable_CategoryMask(4) >> tag) & 1u;
}

CAgent* ClanAgentOf(CAgent* agent) { return Clan(agent); }
int ClanMode(CAgent* agent) {
  CClanAgent* clan = Clan(agent);
  return clan ? clan->Mode() : 0;
}
bool PlannerPoint(CAgent* agent, int& x, int& y, int& radius) {
  CClanAgent* clan = Clan(agent);
  // On false the three outputs keep the caller's values, so they must not be read unless the call
  // succeeded.
  if (!clan || !clan->PlayerAi()) return false;
  x = clan->GetTargetX();
  y = clan->GetTargetY();
  radius = clan->GetTargetRadius();
  return true;
}
int OrderAgentKind(const CGroupAgent* group) {
  // Only the direct parent counts; an order agent higher up the tree is not looked for.
  auto* order = group ? dynamic_cast<const COrderAgent*>(group->Parent()) : nullptr;
  return order ? order->Kind() : 0;
}
void DropOffered(CAgent* orderAgent, CGroupAgent* group) {
  if (auto* order = dynamic_cast<COrderAgent*>(orderAgent)) order->DropOffered(group);
}
// Computer players' unit records come with the computer players.
bool FallbackExcluded(CAgentNode*) { return false; }

void RemoveGroup(CGroupTask* task, CGroupAgent* group) { clanseam::TaskRemoveGroup(task, group); }
void CheckTask(CGroupTask* task) {
  if (task) task->Check();
}
CAgentNode* TaskTarget(CGroupTask* task) { return task ? task->GetTarget() : nullptr; }

int Relation(CAgent* tree, const CGameObject* a, const CGameObject* b) {
  CWorldAccess* access = Access(tree);
  return access && a && b ? access->GetObjectRelation(a, b) : 0;
}
CGameObject* ObjectAt(CAgent* tree, int x, int y) {
  CWorldAccess* access = Access(tree);
  CGameObject* found = nullptr;
  // The answer is taken from the found pointer alone, which stays null when there is no world
  // access.
  if (access) access->FindPlaceNear(x, y, &found, 1);
  return found;
}
bool FindApproachPoint(CAgent* tree, CGameObject* unit, CGameObject* target, int& x, int& y) {
  CWorldAccess* access = Access(tree);
  if (!access || !unit || !target) return false;
  // Where the world finds none, the target's own cell.
  int ax = target->x, ay = target->y;
  // The call may have written to both variables, so they are set back to the target's cell when it
  // reports 0. The function still returns true then; false means only that the access, unit or
  // target was missing.
  if (access->FindApproachPoint(unit, target, &ax, &ay) == 0) {
    ax = target->x;
    ay = target->y;
  }
  x = ax;
  y = ay;
  return true;
}
bool ApproachCell(CAgent* tree, CGameObject* unit, CGameObject* target, int flag, int& x, int& y) {
  CGameMap* map = Map(tree);
  if (!map || !unit || !target) return false;
  // Starts from an impossible cell, so a search that writes nothing is caught by the negative test
  // below. One negative coordinate is enough to reject the result, and x and y are then left
  // alone.
  int cx = -1000, cy = -1000;
  map->GetApproachCell(unit, target, -1, &cx, &cy, flag, 1);
  if (cx < 0 || cy < 0) return false;
  x = cx;
  y = cy;
  return true;
}
bool IsInReach(CAgent* tree, CGameObject* unit, CGameObject* target, int margin) {
  CGameMap* map = Map(tree);
  // The map answers 0 for a target in reach, hence the comparison; a missing map or object counts
  // as out of reach.
  return map && unit && target && map->IsInReach(unit, target, margin, 1) == 0;
}
bool IsMobileType(int type) {
  const CTypeTable* types = TypeTable_Instance();
  return types && types->IsMobile(type) != 0;
}
int CarriedItemValue(CAgent* tree, const CGameObject* object) {
  CWorldAccess* access = Access(tree);
  return access ? access->GetCarriedItemValue(object) : -1;
}
void StepInDirection(CAgent*, int& x, int& y, int direction) {
  // The mask wraps the direction into 0 to 7, so 9 steps as 1 and -1 as 7, and the table index
  // stays in range.
  x += kDirectionDx[direction & 7];
  y += kDirectionDy[direction & 7];
}
std::vector<CGameObject*> CollectObjects(CAgent* tree, int x, int y, int radius, int clan) {
  std::vector<CGameObject*> objects;
  CWorldAccess* access = Access(tree);
  if (!access) return objects;
  CollectQuery query;
  // The query holds 16-bit values, so coordinates, radius and clan must fit that range.
  query.x = static_cast<int16_t>(x);
  query.y = static_cast<int16_t>(y);
  query.half = static_cast<int16_t>(radius);
  query.spare = 1;
  query.player = static_cast<int16_t>(clan);
  CObjectList* list = access->CollectObjects(&query, 1);
  // Copies the object pointers out before the list goes back to the access, so the caller has
  // nothing to free. The objects themselves are not owned by the vector.
  for (ObjectListNode* n = list ? list->head : nullptr; n; n = n->next) objects.push_back(n->object);
  access->FreeObjectList(&list);
  return objects;
}

std::unique_ptr<CWorldAccess> MakeRouteProbe(CAgent* tree, CAgent* linkAgent) {
  CWorldAccess* access = Access(tree);
  auto probe = std::make_unique<CWorldAccess>(nullptr);
  probe->type = 2;
  if (access) *probe = *access;
  // The link is set after the copy, so the assignment from the tree's access cannot replace it.
  // The caller owns the returned probe.
  SetProbeLink(probe.get(), linkAgent);
  return probe;
}
void SetProbeLink(CWorldAccess* probe, CAgent* linkAgent) {
  if (probe) probe->SetAgentLink(linkAgent ? linkAgent->Mailbox() : nullptr);
}
void ReleaseProbe(CWorldAccess* probe) {
  if (probe) probe->ReleasePathRequest();
}
int RequestRoute(CWorldAccess* probe, int x0, int y0, int x1, int y1, int footprint, CGroupAgent* group) {
  if (!probe || !group) return 0;
  CFormation& f = group->Formation();
  // The request is given addresses inside the group and its formation, and these are written after
  // this call returns. Both must therefore stay alive and in place while a request is pending. The
  // result is narrowed to 1 for any non-zero answer, and is 0 otherwise or without a probe or
  // group.
  return probe->SetPathData(probe, x0, y0, x1, y1, footprint, &f.routeBuffer, &f.routeIndex, &group->targetX,
                            &group->targetY) != 0;
}

}  // namespace grouplinks
