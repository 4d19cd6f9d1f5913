#pragma once
// What the group agent and its formation ask of their neighbours: the unit
// agents that are its members, the clan agent and order agent above it, the
// group task it works for, and the world through the tree's world access.
// One function per question, each a short forwarder.

#include <memory>
#include <vector>

class CAgent;
class CAgentNode;
class CGameObject;
class CGroupAgent;
class CGroupTask;
class CWorldAccess;

namespace grouplinks {

// Unit agents.
int SlotX(const CAgent* unit);
int SlotY(const CAgent* unit);
void SetSlot(CAgent* unit, int x, int y);
bool IsWaiting(const CAgent* unit);
void SetWaiting(CAgent* unit, bool on);
bool IsDisplaced(const CAgent* unit);
void SetDisplaced(CAgent* unit, bool on);
bool IsEngaged(const CAgent* unit);
bool IsAttacking(const CAgent* unit);
bool IsReady(const CAgent* unit);
bool HasRouteProbe(const CAgent* unit);
bool LeaderReroute(const CAgent* unit);
void SetLeaderReroute(CAgent* unit, bool on);
void SetStanceChangePending(CAgent* unit);
// Order-27 target, order-28 link and order kind cleared.
void ClearUnitOrders(CAgent* unit);
int OrderKind(const CAgent* unit);
void ClearOrderKind(CAgent* unit);
void ClearWaypoints(CAgent* unit);
// May send the unit toward its place.
bool IsOutOfPlace(CAgent* unit);
bool IsSettled(CAgent* unit);
void Detach(CAgent* unit);
CAgent* FormerGroup(const CAgent* unit);
void SetFormerGroup(CAgent* unit, CAgent* group);
// The unit agent at the root of a mailbox: an object's unit agent, or null.
bool IsUnitAgent(const CAgent* agent);

// The object behind an agent's mailbox, or null.
CGameObject* ObjectOf(const CAgent* agent);
CGameObject* ObjectOf(const CAgentNode* node);
int SightValue(const CGameObject* object);
int FootprintOf(CAgent* tree, const CGameObject* object);
// The AI table's linked category of the unit's creature tag (-1: none),
// asked through the tree's world access (the unit may be in no tree yet).
int LinkedCategory(CAgent* tree, CAgent* unit);
int CategoryFactor(int category);
// The object's creature tag lies in the AI category mask 4.
bool InCategoryMask4(CAgent* tree, const CGameObject* object);

// The clan agent at the root, its mode and planner.
CAgent* ClanAgentOf(CAgent* agent);
int ClanMode(CAgent* agent);
// The planner's point and radius; false without a planner.
bool PlannerPoint(CAgent* agent, int& x, int& y, int& radius);
// The kind of the order agent above the group (0 when none).
int OrderAgentKind(const CGroupAgent* group);
void DropOffered(CAgent* orderAgent, CGroupAgent* group);
// Whether the mailbox's fallback handler is one a controller has switched off.
bool FallbackExcluded(CAgentNode* node);

// Group tasks.
void RemoveGroup(CGroupTask* task, CGroupAgent* group);
void CheckTask(CGroupTask* task);
CAgentNode* TaskTarget(CGroupTask* task);

// The world, through the tree's world access.
int Relation(CAgent* tree, const CGameObject* a, const CGameObject* b);
// The object standing at (x, y), or null.
CGameObject* ObjectAt(CAgent* tree, int x, int y);
bool FindApproachPoint(CAgent* tree, CGameObject* unit, CGameObject* target, int& x, int& y);
// The approach cell (search mode 1, the flag, limit 2); false when none.
bool ApproachCell(CAgent* tree, CGameObject* unit, CGameObject* target, int flag, int& x, int& y);
// The fight's reach: the target within `margin` fine units of the unit.
bool IsInReach(CAgent* tree, CGameObject* unit, CGameObject* target, int margin);
bool IsMobileType(int type);
int CarriedItemValue(CAgent* tree, const CGameObject* object);
void StepInDirection(CAgent* tree, int& x, int& y, int direction);
// Objects around (x, y) within `radius` that are not friends of `clan`, in
// the world's order.
std::vector<CGameObject*> CollectObjects(CAgent* tree, int x, int y, int radius, int clan);

// Route probes.
std::unique_ptr<CWorldAccess> MakeRouteProbe(CAgent* tree, CAgent* linkAgent);
void SetProbeLink(CWorldAccess* probe, CAgent* linkAgent);
void ReleaseProbe(CWorldAccess* probe);
// Files the probe's path request; the search writes the route buffer, the
// route index and the end point later.
int RequestRoute(CWorldAccess* probe, int x0, int y0, int x1, int y1, int footprint, CGroupAgent* group);

}  // namespace grouplinks
