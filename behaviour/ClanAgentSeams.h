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
  int CountUnits() override { return MemberCount(); }
};

namespace clanseam {

// Groups.
CAgent* NewGroupAgent();
void GroupOrigin(CAgent* group, int16_t& x, int16_t& y);
CGroupTask* GroupTask(CAgent* group);
// The group's own SetTask (it clears the offered task too).
void SetGroupTask(CAgent* group, CGroupTask* task);
CGroupTask* OfferedTask(CAgent* group);
void SetOfferedTask(CAgent* group, CGroupTask* task);
COrderAgent* OfferingAgent(CAgent* group);
void SetOfferingAgent(CAgent* group, COrderAgent* agent);
// Reads and clears the join-refused byte.
bool TakeJoinRefused(CAgent* group);

// Group tasks.
void TaskRemoveGroup(CGroupTask* task, CAgent* group);
int TaskNeeded(CGroupTask* task);
int TaskMissing(CGroupTask* task);
std::unique_ptr<CMsgType34> TaskMakeRequest(CGroupTask* task);

// The controller's clan agent, or null.
CClanAgent* ControllerClanAgent(const CPlayerCtrl* controller);

// World access: the object's stock of a goods kind.
int32_t ResourceStock(CWorldAccess* world, CGameObject* object, int kind);
// The objects answering the query records, in the world's order.
std::vector<CGameObject*> CollectObjects(CWorldAccess* world, const std::vector<std::array<int32_t, 5>>& records);

}  // namespace clanseam
