#pragma once
// What the unit agent asks of its group, its clan agent and the world
// access, one call per function. A parent that is not a group agent, a tree
// without clan agent and a missing world each give the neutral answer.

#include <cstdint>

class CAgent;
class CAgentNode;
class CGameMap;
class CGameObject;
class CPlayerCtrl;
class CUnitAgent;
class CWorldAccess;

namespace unitseam {

// ---- the group (the unit's parent)
bool IsGroup(const CAgent* agent);
// A new empty group agent.
CAgent* NewGroup();
void GroupOrigin(CAgent* group, int& x, int& y);
void SetGroupOrigin(CAgent* group, int x, int y);
// The formation's spread, at least 1.
int GroupSpread(CAgent* group);
void SetGroupSettled(CAgent* group);
void SetGroupJoinRefused(CAgent* group);
bool GroupMemberPlace(CAgent* group, CUnitAgent* unit, int& x, int& y);
bool GroupIsHostile(CAgent* group, CAgentNode* node);
bool GroupIsMarching(CAgent* group);
bool GroupUsesSpells(CAgent* group);
bool GroupHasStance1Engaged(CAgent* group);
bool GroupHasTaskWithoutOrder(CAgent* group);
void GroupGiveTarget(CAgent* group, CUnitAgent* unit);
void GroupRecentre(CAgent* group);
// The kind of the order agent holding the group, -1 for none.
int GroupOrderKind(CAgent* group);

// ---- the clan agent at the root
// The clan agent the controller keeps, made with a new world access when
// missing; null when no tree can be made.
CAgent* ControllerClanAgent(CPlayerCtrl* controller, CGameMap* world);
bool IsClanAgent(const CAgent* agent);
int ClanMode(CAgent* root);
bool ClanHasPlanner(CAgent* root);
int ClanLastOrderType(CAgent* root);

// ---- the world access
CGameMap* World(CWorldAccess* access);
bool IsBusyAnimating(CWorldAccess* access, CGameObject* object);
void SelectGearSlot(CWorldAccess* access, CGameObject* object, int slot, int flag);
void SetLinkedObject(CWorldAccess* access, CGameObject* object, CGameObject* other);
// The object standing at a point, or null.
CGameObject* ObjectAt(CWorldAccess* access, int x, int y);
bool FindApproachPoint(CWorldAccess* access, CGameObject* object, CGameObject* target, int& x, int& y);
int FootprintSize(CWorldAccess* access, CGameObject* object);
bool IsWalkable(CWorldAccess* access, int x, int y);
void StepToNeighbour(CWorldAccess* access, CGameObject* object, int x, int y, int mode);
void StepInDirection(CWorldAccess* access, int& x, int& y, int direction);
// A route probe: a copy of the access whose agent link is `agent`; the
// caller owns it.
CWorldAccess* NewRouteProbe(CWorldAccess* access, CAgent* agent);
void LinkRouteProbe(CWorldAccess* probe, CAgent* agent);
int SetPathData(CWorldAccess* probe, int startX, int startY, int x, int y, int size, CUnitAgent* unit);
void ReleasePathRequest(CWorldAccess* probe);
int ObjectRelation(CWorldAccess* access, CGameObject* object, CGameObject* other);
int CreatureTag(CWorldAccess* access, int type);
// A building type that moves (a boat's building entry).
bool IsMobileType(int type);
int CreatureTypeValue(CWorldAccess* access, CGameObject* object);
// The linked category of a creature tag (AI tables), -1 for none.
int LinkedCategory(int tag);
// Whether the creature tag is in the AI category mask 4.
bool InCategoryMask4(int tag);
bool CanCastSpell(CWorldAccess* access, int spell, CGameObject* caster, CGameObject* target);
void CastSpell(CWorldAccess* access, int spell, CGameObject* caster, CGameObject* target);
int ApplyAction(CWorldAccess* access, int code, CGameObject* unit, CGameObject* target, CGameObject* second, int x,
                int y, int mode, int item);
int MapWidth(CWorldAccess* access);
int MapHeight(CWorldAccess* access);

}  // namespace unitseam
