// The unit agent's questions to its group, its clan agent and the world
// access. A parent that is no group and a root that is no clan agent give
// neutral answers; the world answers come from the world the access is
// bound to.
#include "behaviour/UnitAgentSeams.h"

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
constexpr int kDx[8] = {1, 1, 1, 0, -1, -1, -1, 0};
constexpr int kDy[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
bool IsFixedType(int type) { return type >= 106 && type <= 530; }
}  // namespace

namespace {
CGroupAgent* AsGroup(CAgent* agent) { return dynamic_cast<CGroupAgent*>(agent); }
CClanAgent* AsClan(CAgent* agent) { return dynamic_cast<CClanAgent*>(agent); }
}  // namespace

bool IsGroup(const CAgent* agent) { return dynamic_cast<const CGroupAgent*>(agent) != nullptr; }
CAgent* NewGroup() { return new CGroupAgent; }

void GroupOrigin(CAgent* group, int& x, int& y) {
  CGroupAgent* g = AsGroup(group);
  x = g ? g->originX : 0;
  y = g ? g->originY : 0;
}

void SetGroupOrigin(CAgent* group, int x, int y) {
  if (CGroupAgent* g = AsGroup(group)) {
    g->originX = static_cast<int16_t>(x);
    g->originY = static_cast<int16_t>(y);
  }
}

int GroupSpread(CAgent* group) { return AsGroup(group) ? AsGroup(group)->GetSpread() : 1; }

void SetGroupSettled(CAgent* group) {
  if (CGroupAgent* g = AsGroup(group)) g->settled = 1;
}

void SetGroupJoinRefused(CAgent* group) {
  if (CGroupAgent* g = AsGroup(group)) g->joinRefused = 1;
}

bool GroupMemberPlace(CAgent* group, CUnitAgent* unit, int& x, int& y) {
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
  const auto* holder = group ? dynamic_cast<const COrderAgent*>(group->Parent()) : nullptr;
  return holder ? holder->Kind() : -1;
}

CAgent* ControllerClanAgent(CPlayerCtrl*, CGameMap*) { return nullptr; }
int ClanMode(CAgent* root) { return AsClan(root) ? AsClan(root)->Mode() : 0; }
bool ClanHasPlanner(CAgent* root) { return AsClan(root) && AsClan(root)->PlayerAi(); }
int ClanLastOrderType(CAgent* root) { return AsClan(root) ? AsClan(root)->GetLastOrderType() : 0; }

CGameMap* World(CWorldAccess* access) { return access ? access->World() : nullptr; }

bool IsBusyAnimating(CWorldAccess*, CGameObject* object) {
  if (!object || IsFixedType(object->type)) return false;
  return !CGameMap::IsPoseFinished(object->type, object->pose, object->animFrame, 0);
}

void SelectGearSlot(CWorldAccess* access, CGameObject* object, int slot, int flag) {
  if (CGameMap* map = World(access); map && object) map->SelectGearSlot(object, slot, flag, 0x8002);
}

void SetLinkedObject(CWorldAccess* access, CGameObject* object, CGameObject* other) {
  CGameMap* map = World(access);
  if (!map || !object || IsFixedType(object->type)) return;
  if (other)
    object->linked = other;
  else
    map->DetachLinkedObject(object);
}

CGameObject* ObjectAt(CWorldAccess* access, int x, int y) {
  CGameMap* map = World(access);
  if (!map) return nullptr;
  CGameObject* found = nullptr;
  map->FindPlaceNear(nullptr, x, y, &found, 1, 0);
  return found;
}

bool FindApproachPoint(CWorldAccess* access, CGameObject*, CGameObject*, int&, int&) {
  if (CGameMap* map = World(access)) map->FindApproachPoint();
  return false;
}

int FootprintSize(CWorldAccess* access, CGameObject* object) {
  const CTypeTable* types = TypeTable_Instance();
  if (!World(access) || !object || !types) return 0;
  return types->GetDim(object->type);
}

bool IsWalkable(CWorldAccess* access, int x, int y) {
  CGameMap* map = World(access);
  if (!map || x < 0 || y < 0 || x >= map->GetMapWidth() || y >= map->GetMapHeight()) return false;
  const int code = map->GetSubCellCode(x, y);
  return code != 5 && code != 6;
}

void StepToNeighbour(CWorldAccess* access, CGameObject* object, int x, int y, int mode) {
  CGameMap* map = World(access);
  if (!map || !object) return;
  const int dx = x - object->x, dy = y - object->y;
  if (dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1) {
    int direction = 0;
    for (int d = 0; d < 8; ++d)
      if (kDx[d] == dx && kDy[d] == dy) direction = d;
    object->path.assign(1, static_cast<uint8_t>(direction | 0x80));
    object->destX = static_cast<uint16_t>(x);
    object->destY = static_cast<uint16_t>(y);
    object->pathStep = 0;
    return;
  }
  map->ClearOrders(object);
  object->destX = static_cast<uint16_t>(x);
  object->destY = static_cast<uint16_t>(y);
  map->ReserveTarget(object, mode, 0);
}

void StepInDirection(CWorldAccess*, int& x, int& y, int direction) {
  const int d = ((direction % 8) + 8) % 8;
  x += kDx[d];
  y += kDy[d];
}

CWorldAccess* NewRouteProbe(CWorldAccess* access, CAgent*) { return access ? new CWorldAccess(*access) : nullptr; }
void LinkRouteProbe(CWorldAccess*, CAgent*) {}
int SetPathData(CWorldAccess*, int, int, int, int, int, CUnitAgent*) { return 0; }
void ReleasePathRequest(CWorldAccess*) {}

int ObjectRelation(CWorldAccess* access, CGameObject* object, CGameObject* other) {
  CGameMap* map = World(access);
  return map && object && other ? map->GetObjectRelation(object, other) : 0;
}

int CreatureTag(CWorldAccess*, int) { return -1; }

bool IsMobileType(int type) {
  const CTypeTable* types = TypeTable_Instance();
  return types && IsFixedType(type) && types->IsMobile(type) != 0;
}

int CreatureTypeValue(CWorldAccess* access, CGameObject* object) {
  const CTypeTable* types = TypeTable_Instance();
  if (!World(access) || !object || !types || object->type < 0 || object->type >= 60) return 0;
  return types->GetCreatureKind(object->type);
}

int LinkedCategory(int) { return -1; }
bool InCategoryMask4(int) { return false; }

bool CanCastSpell(CWorldAccess* access, int spell, CGameObject* caster, CGameObject* target) {
  CGameMap* map = World(access);
  return map && caster && map->CanCastSpell(spell - 701, caster->clan, target, 0) != 0;
}

void CastSpell(CWorldAccess* access, int spell, CGameObject* caster, CGameObject* target) {
  if (CGameMap* map = World(access)) map->CastSpell(spell, caster, target, 0, 0);
}

int ApplyAction(CWorldAccess*, int, CGameObject*, CGameObject*, CGameObject*, int, int, int, int) { return 0; }

int MapWidth(CWorldAccess* access) {
  CGameMap* map = World(access);
  return map ? map->GetMapWidth() : 0;
}

int MapHeight(CWorldAccess* access) {
  CGameMap* map = World(access);
  return map ? map->GetMapHeight() : 0;
}

}  // namespace unitseam
