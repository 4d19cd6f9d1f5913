#pragma once
// What the clan and order agents ask of the group agents, the group tasks,
// the controllers and the world access before those are built here: one
// function per question, each to become a one-line forwarder.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "behaviour/Agent.h"

class CClanAgent;
class CGameObject;
class CGroupTask;
class CMsgType34;
class COrderAgent;
class CPlayerCtrl;

// Holds the group fields the order agents read until group agents exist;
// the group seams answer for it and give neutral answers for other agents.
class CGroupStandIn : public CAgent {
 public:
  CGroupStandIn() { SetPriority(1.0f); }
  // Leaves the agent that offered it, as a group does.
  ~CGroupStandIn() override;
  int16_t originX = 0, originY = 0;
  CGroupTask* task = nullptr;
  CGroupTask* offeredTask = nullptr;
  COrderAgent* offering = nullptr;
  uint8_t joinRefused = 0;
  float offeredBid = 0.0f;
  int CountUnits() override { return MemberCount(); }
};

namespace clanseam {

// Groups.
CAgent* NewGroupAgent();
// Tests of order agents alone make their own groups; null restores groups.
void SetGroupMaker(CAgent* (*maker)());
void GroupOrigin(CAgent* group, int16_t& x, int16_t& y);
CGroupTask* GroupTask(CAgent* group);
// The group's own SetTask (it clears the offered task too).
void SetGroupTask(CAgent* group, CGroupTask* task);
CGroupTask* OfferedTask(CAgent* group);
void SetOfferedTask(CAgent* group, CGroupTask* task);
COrderAgent* OfferingAgent(CAgent* group);
void SetOfferingAgent(CAgent* group, COrderAgent* agent);
// The bid recorded when the group was last awarded to a request.
float OfferedBid(CAgent* group);
void SetOfferedBid(CAgent* group, float bid);
// Reads and clears the join-refused byte.
bool TakeJoinRefused(CAgent* group);
// The task goes away: the group's current and offered task stop naming it.
void ForgetTask(CAgent* group, const CGroupTask* task);
void SetGroupOrigin(CAgent* group, int16_t x, int16_t y);
// Origin and target point both.
void PlaceGroupAt(CAgent* group, int16_t x, int16_t y);
bool AnyMemberAttacking(CAgent* group);
// No route planned or walked, and an order held.
bool GroupIsIdle(CAgent* group);

// Group tasks. A group leaving its task from outside is dropped from the
// task's list even where the task keeps its groups.
void TaskRemoveGroup(CGroupTask* task, CAgent* group);
void TaskAddGroup(CGroupTask* task, CAgent* group);
int TaskNeeded(CGroupTask* task);
int TaskMissing(CGroupTask* task);
std::unique_ptr<CMsgType34> TaskMakeRequest(CGroupTask* task);

// World access: the object's stock of a goods kind.
int32_t ResourceStock(CWorldAccess* world, CGameObject* object, int kind);
// The creature tag of the object's type, -1 for none.
int CreatureTag(CWorldAccess* world, CGameObject* object);
// The creature-tag mask of a computer-player category.
uint32_t CategoryMask(int category);
// The creature type value the enemy scan tests (below 4: may be attacked).
int CreatureTypeValue(CWorldAccess* world, CGameObject* object);
// Whether the object lies in the connectivity zone of the point.
bool InZoneOf(CWorldAccess* world, CGameObject* object, int32_t x, int32_t y);
// A building whose type names a boat.
bool IsBoatBuilding(CWorldAccess* world, CGameObject* object);
// Whether a computer player's record keeps the object from this
// controller's scan (no controller, another one, or its scan switched off).
bool HiddenFromScan(const CPlayerCtrl* controller, CGameObject* object);
// The objects answering the query records, in the world's order.
std::vector<CGameObject*> CollectObjects(CWorldAccess* world, const std::vector<std::array<int32_t, 5>>& records);

}  // namespace clanseam
