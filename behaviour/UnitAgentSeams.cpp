// The unit agent's questions to its group, its clan agent and the world
// access, each a short forwarder. A parent that is no group, a root that is
// no clan agent and a missing world access give neutral answers.
#include "behaviour/UnitAgentSeams.h"

#include "ai/AiTables.h"
#include "ai/PlayerCtrl.h"
#include "ai/WorldAccess.h"
#include "behaviour/Agent.h"
#include "behaviour/AgentNode.h"
#include "behaviour/ClanAgent.h"
#include "behaviour/GroupAgent.h"
#include "behaviour/OrderAgent.h"
#include "behaviour/UnitAgent.h"
#include "data/TypeTable.h"
#include "world/GameMap.h"
#include "world/GameObject.h"

namespace unitseam {
namespace {
// Translates plain calls into calls on the group agent, clan agent or world access, checking the
// receiver each time so that a unit can pass on its parent or root without knowing its class.
// Questions mostly fall back to 0, false or null, but spread falls back to 1, and order kind and
// creature tag to -1; commands without a receiver do nothing. Route planning is the one sequence
// here: NewRouteProbe copies the access, SetPathData searches on that copy and hands over the
// unit's own route fields for the result, and ReleasePathRequest ends the request.
bool IsFixedType(int type) { return type >= 106 && type <= 530; }
}  // namespace

namespace {
// The cast also yields null for a null agent, so callers need no check of their own.
CGroupAgent* AsGroup(CAgent* agent) { return dynamic_cast<CGroupAgent*>(agent); }
CClanAgent* AsClan(CAgent* agent) { return dynamic_cast<CClanAgent*>(agent); }
}  // namespace

bool IsGroup(const CAgent* agent) { return dynamic_cast<const CGroupAgent*>(agent) != nullptr; }
// Nothing here keeps the pointer; the caller has to put the group into a tree or delete it.
CAgent* NewGroup() { return new CGroupAgent; }

void GroupOrigin(CAgent* group, int& x, int& y) {
  CGroupAgent* g = AsGroup(group);
  // Both outputs are written even without a group, so old values never remain in them.
  x = g ? g->originX : 0;
  y = g ? g->originY : 0;
}

void SetGroupOrigin(CAgent* group, int x, int y) {
  if (CGroupAgent* g = AsGroup(group)) {
    // The origin is cut to 16 bits, so coordinates must lie within -32768 to 32767.
    g->originX = static_cast<int16_t>(x);
    g->originY = static_cast<int16_t>(y);
  }
}

// The fallback is 1 rather than 0 because callers multiply by it: with 0, each slot would fall on
// the origin.
int GroupSpread(CAgent* group) { return AsGroup(group) ? AsGroup(group)->GetSpread() : 1; }

void SetGroupSettled(CAgent* group) {
  // Only ever raises the flag; clearing it is left to the group's side.
  if (CGroupAgent* g = AsGroup(group)) g->settled = 1;
}

void SetGroupJoinRefused(CAgent* group) {
  if (CGroupAgent* g = AsGroup(group)) g->joinRefused = 1;
}

bool GroupMemberPlace(CAgent* group, CUnitAgent* unit, int& x, int& y) {
  // Without a group, x and y stay as the caller set them, so they mean nothing after false.
  return AsGroup(group) && AsGroup(group)->GetMemberPlace(unit, x, y);
}

bool GroupIsHostile(CAgent* group, CAgentNode* node) { return AsGroup(group) && AsGroup(group)->IsHostile(node); }
bool GroupIsMarching(CAgent* group) { return AsGroup(group) && AsGroup(group)->IsMarching(); }
bool GroupUsesSpells(CAgent* group) { return AsGroup(group) && AsGroup(group)->spellUse; }
bool GroupHasStance1Engaged(CAgent* group) { return AsGroup(group) && AsGroup(group)->stance1Engaged; }
bool GroupHasTaskWithoutOrder(CAgent* group) { return AsGroup(group) && AsGroup(group)->HasTaskWithoutOrder(); }

void GroupGiveTarget(CAgent* group, CUnitAgent* unit) {
  if (CGroupAgent* g = AsGroup(group)) g->GiveTarget(unit);
}

void GroupRecentre(CAgent* group) {
  if (CGroupAgent* g = AsGroup(group)) g->RecentreFormation();
}

int GroupOrderKind(CAgent* group) {
  // The order is the parent of the group, one level above the agent passed in. -1 keeps "no order"
  // apart from a kind of 0.
  const auto* holder = group ? dynamic_cast<const COrderAgent*>(group->Parent()) : nullptr;
  return holder ? holder->Kind() : -1;
}

CAgent* ControllerClanAgent(CPlayerCtrl* controller, CGameMap*) {
  if (!controller) return nullptr;
  // The tree works through the controller's own world access (it owns it).
  if (!controller->GetClanAgent()) controller->SetClanAgent(new CClanAgent(controller->WorldAccess()));
  return controller->GetClanAgent();
}
bool IsClanAgent(const CAgent* agent) { return dynamic_cast<const CClanAgent*>(agent) != nullptr; }
// A root that is no clan agent counts as mode 0, which CanPathThrough treats as its restrictive
// case.
int ClanMode(CAgent* root) { return AsClan(root) ? AsClan(root)->Mode() : 0; }
bool ClanHasPlanner(CAgent* root) { return AsClan(root) && AsClan(root)->PlayerAi(); }
int ClanLastOrderType(CAgent* root) { return AsClan(root) ? AsClan(root)->GetLastOrderType() : 0; }

CGameMap* World(CWorldAccess* access) { return access ? access->World() : nullptr; }

bool IsBusyAnimating(CWorldAccess* access, CGameObject* object) {
  if (access) return access->IsBusyAnimating(object) != 0;
  // Without world access the object's own animation decides: it is busy until its pose has
  // finished. Types 106 to 530 and a null object are never busy on this path.
  return object && !IsFixedType(object->type) &&
         !CGameMap::IsPoseFinished(object->type, object->pose, object->animFrame, 0);
}

void SelectGearSlot(CWorldAccess* access, CGameObject* object, int slot, int flag) {
  if (access) access->SelectGearSlot(object, slot, flag);
}

void SetLinkedObject(CWorldAccess* access, CGameObject* object, CGameObject* other) {
  if (access) access->SetLinkedObject(object, other);
}

CGameObject* ObjectAt(CWorldAccess* access, int x, int y) {
  CGameObject* found = nullptr;
  // The search's return value is dropped; only the object it stores counts, and that stays null if
  // nothing is stored.
  if (access) access->FindPlaceNear(x, y, &found, 1);
  return found;
}

bool FindApproachPoint(CWorldAccess* access, CGameObject* object, CGameObject* target, int& x, int& y) {
  // The outputs are meaningful only after true; with a missing argument they are not touched.
  return access && object && target && access->FindApproachPoint(object, target, &x, &y) != 0;
}

int FootprintSize(CWorldAccess* access, CGameObject* object) { return access ? access->GetFootprintSize(object) : 0; }

// Only an answer of exactly 1 counts as walkable, not just any non-zero value.
bool IsWalkable(CWorldAccess* access, int x, int y) { return access && access->IsWalkable(x, y) == 1; }

void StepToNeighbour(CWorldAccess* access, CGameObject* object, int x, int y, int mode) {
  if (access) access->StepToNeighbour(object, x, y, mode);
}

void StepInDirection(CWorldAccess*, int& x, int& y, int direction) {
  // The route's own arithmetic: it needs no world.
  x += kDirectionDx[direction & 7];
  // The mask keeps the index within 0 to 7, so 8 acts as 0 and -1 as 7. The point moves in place
  // and is not checked against the map edges.
  y += kDirectionDy[direction & 7];
}

CWorldAccess* NewRouteProbe(CWorldAccess* access, CAgent* agent) {
  if (!access) return nullptr;
  // The link is set on the copy, so the access passed in is not relinked to this agent.
  auto* probe = new CWorldAccess(*access);
  LinkRouteProbe(probe, agent);
  return probe;
}

void LinkRouteProbe(CWorldAccess* probe, CAgent* agent) {
  // A null agent clears the link; calling this again points an existing probe at another mailbox.
  if (probe) probe->SetAgentLink(agent ? agent->Mailbox() : nullptr);
}

int SetPathData(CWorldAccess* probe, int startX, int startY, int x, int y, int size, CUnitAgent* unit) {
  if (!probe || !unit) return 0;
  // The unit's buffer, index and end point are passed by address, so a search replaces the route
  // kept there. The result is reduced to 0 or 1.
  return probe->SetPathData(probe, startX, startY, x, y, size, &unit->routeBuffer, &unit->routeIndex,
                            &unit->routeEnd[0], &unit->routeEnd[1]) != 0;
}

void ReleasePathRequest(CWorldAccess* probe) {
  if (probe) probe->ReleasePathRequest();
}

int ObjectRelation(CWorldAccess* access, CGameObject* object, CGameObject* other) {
  // 0 stands for no known relation; CanPathThrough refuses a cell only on 1.
  return access && object && other ? access->GetObjectRelation(object, other) : 0;
}

// -1 is understood by LinkedCategory and InCategoryMask4, which both reject negative tags, so the
// result can be passed straight on.
int CreatureTag(CWorldAccess* access, int type) { return access ? access->GetCreatureTag(type) : -1; }

bool IsMobileType(int type) {
  const CTypeTable* types = TypeTable_Instance();
  // The range test comes before the lookup, so the table is asked only about types 106 to 530.
  return types && IsFixedType(type) && types->IsMobile(type) != 0;
}

int CreatureTypeValue(CWorldAccess* access, CGameObject* object) {
  return access ? access->GetCreatureTypeValue(object) : 0;
}

int LinkedCategory(int tag) { return tag < 0 ? -1 : AiTable_LinkedCategory(tag); }

// The range test must come first, since shifting a 32-bit value by 32 or more is undefined. Tag 5,
// for example, tests bit 5 of the mask.
bool InCategoryMask4(int tag) { return tag >= 0 && tag < 32 && ((AiTable_CategoryMask(4) >> tag) & 1u) != 0; }

bool CanCastSpell(CWorldAccess* access, int spell, CGameObject* caster, CGameObject* target) {
  return access && access->CanCastSpell(spell, caster, target);
}

void CastSpell(CWorldAccess* access, int spell, CGameObject* caster, CGameObject* target) {
  if (access) access->CastSpell(spell, caster, target);
}

int ApplyAction(CWorldAccess* access, int code, CGameObject* unit, CGameObject* target, CGameObject* second, int x,
                int y, int mode, int item) {
  // Returns 0 when there is no access to carry out the action.
  return access ? access->ApplyAction(code, unit, target, second, x, y, mode, item) : 0;
}

// A size of 0 makes each coordinate fail the bounds test in OnArrived, as none is both at least 1
// and below 0.
int MapWidth(CWorldAccess* access) { return access ? access->GetMapWidth() : 0; }
int MapHeight(CWorldAccess* access) { return access ? access->GetMapHeight() : 0; }

}  // namespace unitseam
