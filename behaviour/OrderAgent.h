#pragma once
// An order agent: one per order kind and clan, under the clan agent. It owns
// the groups working for its kind of order and the group tasks (one per
// target) that say what must be done. Groups the clan agent offers it wait in
// its offered list until a task takes them.

#include <array>
#include <cstdint>
#include <list>
#include <memory>

#include "behaviour/Agent.h"

class CGroupTask;
class CMsgType36;
class CMsgType34;
class CMsgType35;
class CMsgType38;
class CMoveMsg;
class CClanAgent;

// Order kinds: the type codes of the messages the agents serve.
inline constexpr int32_t kOrderAttack = 22, kOrderKind27 = 27, kOrderHold = 37, kOrderKind45 = 45, kOrderSubdue = 46;

class COrderAgent : public CAgent {
 public:
  explicit COrderAgent(int32_t kind);
  // Releases the tasks' groups, stops listening, clears the offered groups'
  // offering agent, then the agent goes as any other.
  ~COrderAgent() override;

  std::vector<CAgentNode*> GetGroupMailboxes() override { return {}; }
  void GetExtent(int32_t& x0, int32_t& y0, int32_t& x1, int32_t& y1) override;
  // Takes the group, out of its current task and old parent, at this
  // agent's priority.
  bool AddGroupAgent(CAgent* group) override;
  // The first member group that accepts the unit keeps it; else a new group.
  bool AddUnitAgent(CAgent* unit) override;
  // Only groups join an order agent.
  bool AddMemberAgent(CAgent*) override { return false; }
  bool AddOtherAgent(CAgent*) override { return false; }
  // Out of the offered list too.
  bool RemoveMember(CAgent* agent) override;
  int CountUnits() override;
  void Update() override;
  void Revalidate() override;
  // Types 1 (returns false, so the kind sees it too), 10, 33, 35 and 38.
  uint8_t HandleMessage(CAgentMsg& message) override;
  void WalkState(IStateVisitor& v) const override;

  bool IsKind(int32_t type) const { return type == kind_; }
  int32_t Kind() const { return kind_; }
  // Groups to give away for a request; a type-36 message or null.
  virtual std::unique_ptr<CMsgType36> SelectGroupsFor(CMsgType34& request);
  // Type 1: the mailbox `node` is gone.
  virtual void OnMemberGone(CAgentNode* node);
  // Type 10.
  virtual void OnMove(CMoveMsg& message);
  // Type 38.
  virtual void OnGroupOffered(CMsgType38& message);
  // Type 33: every active task asks again.
  virtual void OnResendRequests();
  // Type 35: the group goes to the receiving agent.
  virtual void OnHandOver(CMsgType35& message);

  // Takes the group out of the offered list and clears its offering agent.
  void DropOffered(CAgent* group);
  CGroupTask* FindTaskByTarget(CAgentNode* node);
  // A task without target whose point is (x, y).
  CGroupTask* FindTaskByPoint(int32_t x, int32_t y);
  // Takes the task, at this agent's priority.
  void AddWaitingTask(CGroupTask* task);
  void MoveToWaiting(CGroupTask* task);
  // Deletes the task unless, active, it keeps groups its removal refused.
  // A task without target lets go of every group.
  void RemoveTask(CGroupTask* task);
  // Takes the task out of the lists without deleting it.
  void UnlinkTask(CGroupTask* task);
  // Whether the task is still in one of the lists.
  bool IsTask(const CGroupTask* task) const;
  void RemoveTaskOfTarget(CAgentNode* node);
  // Appends five values per member group (origin x, y, twice a third of the
  // first unit's sight, 1, its clan); returns the group count.
  int FillGroupRecords(std::vector<std::array<int32_t, 5>>& records);
  // Units still wanted by the targeted tasks; only in a mode-2 clan.
  int SumNeeded();

  // The clan agent this agent stands under, or null.
  CClanAgent* Clan();
  const std::list<CAgent*>& Offered() const { return offered_; }
  const std::list<CGroupTask*>& ActiveTasks() const { return active_; }
  const std::list<CGroupTask*>& WaitingTasks() const { return waiting_; }
  int32_t SpareValue() const { return spare_; }
  bool Shortage() const { return shortage_ != 0; }

 protected:
  // Groups with nothing to do go back to the clan agent.
  void ReleaseIdleGroups();
  // Tasks whose target is gone end; the others recount.
  void RefreshTasks();
  // Waiting tasks take member groups, active ones offered groups.
  void MatchGroups();
  void MatchWaitingTasks();
  void MatchOfferedGroups();
  void TickTasks();
  // The group acting for an order: the agent of `actor` when it has
  // members, a unit's group otherwise; null for none.
  static CAgent* ActingGroup(CAgentNode* actor);
  // An attack on `node`, from this agent, posted to the parent's mailbox.
  void PostAttackToParent(CAgentNode* node, bool urgent);
  // Type 2 from a group on a task: every unit goes to a group of its own,
  // each working for the same task.
  void SplitForTask(CAgent* group);

  std::list<CAgent*> offered_;  // not owned; offering order
  int32_t kind_;
  int32_t spare_ = 20;
  uint8_t shortage_ = 0;
  std::list<CGroupTask*> active_;   // owned; list order is the order they act in
  std::list<CGroupTask*> waiting_;  // owned; arrival order
};
