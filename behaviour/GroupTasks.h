#pragma once
// The four group tasks, one per order kind: attack a target (22), gather at
// a point or around a target (45), work a target with a source (27) and
// subdue a target (46).

#include "behaviour/GroupTask.h"

class CKind27Agent;

// Units wanted by combat value: 1.2 x the target's strength, or 320 / 10 for
// a target without agent.
class CAttackTask : public CGroupTask {
 public:
  CAttackTask(COrderAgent* owner, CAgentNode* target);

  // Groups not fighting are called back while the target is outside the
  // clan's target area.
  void Update() override;
  std::unique_ptr<CMsgType34> MakeRequest() override;
  bool IsSatisfied() override { return !target || Needed() == 0; }
  int Missing() override;
  int Needed() override;
  int Wanted() override;
  // Puts the groups in the stance the target calls for.
  void Check() override;
  float GetPriority() override;
  void WalkState(IStateVisitor& v) const override;

  int32_t strength = 0;  // the target's combat value when the task was made

 protected:
  void Take(CAgent* group) override;

 private:
  // The target agent's member count, 1 without members.
  int TargetCount() const;
  // trunc(1.2 x strength x count).
  int Scaled(int count) const;
  // A building or boat target (a base of 320 instead of 10).
  bool IsBigTarget() const;
  // Near the settlement when the target lies nearer to it than to the group.
  void Place(CAgent* group);
};

// Gathers units at a point (with a size) or around a target (6 units).
class CKind45Task : public CGroupTask {
 public:
  CKind45Task(COrderAgent* owner, CAgentNode* target);
  CKind45Task(COrderAgent* owner, int32_t x, int32_t y, int32_t size);

  // Groups that arrived at the point go; a task with neither target nor
  // point ends itself (the task may be gone when this returns).
  void Update() override;
  std::unique_ptr<CMsgType34> MakeRequest() override;
  bool IsSatisfied() override;
  void Offer(CAgent* group, Candidates& candidates) override;
  int Needed() override;
  int Wanted() override { return size; }
  void WalkState(IStateVisitor& v) const override;

  int32_t size = 6;
  int32_t pointX = 0, pointY = 0;

 protected:
  void Take(CAgent* group) override;
  bool TaskPoint(int32_t& x, int32_t& y) const override;

 private:
  // The type-45 order on the target or at the point, from the clan agent.
  std::unique_ptr<CAgentMsg> Order() const;
};

// Works a target with a source until the target holds nothing.
class CKind27Task : public CGroupTask {
 public:
  CKind27Task(COrderAgent* owner, CAgentNode* target, CAgentNode* source);
  // Removes its groups first.
  ~CKind27Task() override;

  // Only with registered mailboxes and a source; false otherwise.
  bool RemoveGroup(CAgent* group) override;
  std::unique_ptr<CMsgType34> MakeRequest() override;
  bool IsSatisfied() override;
  int Needed() override;
  int Wanted() override;
  // The owner's first registered mailbox.
  CAgentNode* AlternativeTarget() override;

  CAgentNode* source = nullptr;  // the owner listens to it while registered

 protected:
  void Take(CAgent* group) override;

 private:
  CKind27Agent* Agent() const;
  bool HasRegistered() const;
};

// Subdues a target with as many units as it is given (1000 for none).
class CSubdueTask : public CGroupTask {
 public:
  CSubdueTask(COrderAgent* owner, CAgentNode* target, int32_t size);

  std::unique_ptr<CMsgType34> MakeRequest() override;
  bool IsSatisfied() override { return !target || Needed() == 0; }
  int Needed() override;
  int Wanted() override { return size; }
  void WalkState(IStateVisitor& v) const override;

  int32_t size;

 protected:
  void Take(CAgent* group) override;
};
