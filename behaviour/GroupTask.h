#pragma once
// A group task: one job of an order agent (attack this target,
// gather at this point, work this target with that source, subdue this
// target). It decides how many units the work needs, takes offered groups
// (splitting or merging them to fit), tells them what to do and asks the
// clan agent for more units while it is short. It never owns its groups:
// they stay members of the order agent.

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <vector>

class CAgent;
class CAgentNode;
class CGameObject;
class CMsgType34;
class COrderAgent;
class IStateVisitor;

class CGroupTask {
 public:
  // A group offered to a task, scored by that task.
  struct Candidate {
    CAgent* group;
    CGroupTask* task;
    float score;
  };
  using Candidates = std::list<Candidate>;  // descending score, equal ones in offering order

  // The owner listens to the target through its listen list.
  explicit CGroupTask(COrderAgent* owner, CAgentNode* target = nullptr);
  // Tells the clan its requests are void, stops listening, leaves the
  // owner's lists; groups still naming the task lose it.
  virtual ~CGroupTask();
  CGroupTask(const CGroupTask&) = delete;
  CGroupTask& operator=(const CGroupTask&) = delete;

  // Per tick, after the order agent matched groups.
  virtual void Update() {}
  // Counts the group in; each class lists it and gives it its order
  // (Take), then the clan hears if the task became satisfied.
  virtual void AddGroup(CAgent* group);
  // False when the group is not one of the task's.
  virtual bool RemoveGroup(CAgent* group);
  // The request for units (type 34) or null.
  virtual std::unique_ptr<CMsgType34> MakeRequest() { return nullptr; }
  virtual bool IsSatisfied() { return true; }
  virtual CAgentNode* GetTarget() { return target; }
  // May add a candidate {group, this, score} to the list.
  virtual void Offer(CAgent* group, Candidates& candidates);
  virtual int Missing() { return Needed(); }
  virtual int Needed() { return 0; }
  virtual int Wanted() { return 0; }
  virtual void Check() {}
  virtual float GetPriority() { return priority; }
  // Task state streams come with computer players.
  virtual void WriteState(int32_t* values, int count) {
    (void)values;
    (void)count;
  }
  virtual void ReadState(CAgent* group, int stream) {
    (void)group;
    (void)stream;
  }
  // The mailbox a kind-27 group falls back to; none for the others.
  virtual CAgentNode* AlternativeTarget() { return nullptr; }
  virtual void WalkState(IStateVisitor& v) const;

  // Inside AddGroup: a removal waits until the group is taken (a target
  // dying meanwhile must not delete the task under its own feet).
  bool DeferRemoval() {
    if (adding_) removeAfterAdding_ = true;
    return adding_;
  }
  // The point of a task without target; false when it has none.
  bool PointOf(int32_t& x, int32_t& y) const { return TaskPoint(x, y); }
  void SetOwner(COrderAgent* agent);
  void SetTarget(CAgentNode* node);
  void ClearReserve() { reserved = 0; }
  void Reserve(CAgent* group);
  bool IsFull();
  void Recount();
  void ReleaseGroups();
  float Score(CAgent* group);

  // The member count of the task's groups, as counted (see assigned).
  int MemberTotal() const { return assigned; }
  // Sum of member count x the first member's combat value over the groups.
  int AssignedStrength() const;
  bool HasGroup(const CAgent* group) const;
  // Drops the group from the list without telling it (it is leaving the
  // task on its own or going away).
  void Forget(CAgent* group);
  // Before the first candidate of a smaller score, after equal ones.
  static void InsertCandidate(Candidates& candidates, const Candidate& c);
  const std::list<CAgent*>& Groups() const { return groups; }
  // The order agent's kind, 0 without owner.
  int OwnerKind() const;
  // The target's object: the target's owner, or a group target's first
  // member's object.
  CGameObject* TargetObject() const;
  // Target position: a group target's origin, else its object's position.
  bool TargetPosition(int32_t& x, int32_t& y) const;
  bool IsAgentLed() const;
  bool IsDangerous() const;

  COrderAgent* owner = nullptr;
  int32_t assigned = 0;
  CAgentNode* target = nullptr;
  int32_t reserved = 0;
  float priority = 1.0f, weight = 1.0f;
  CMsgType34* pendingRequest = nullptr;
  std::list<CAgent*> groups;  // not owned; joining order

 protected:
  // What a class does with a group once it is counted in.
  virtual void Take(CAgent* group) { (void)group; }
  // The clan drops the task's requests.
  void TellSatisfied();
  // The group is listed: its priority, Needed, its task; the class then
  // gives it its order.
  void TakeListed(CAgent* group);
  // Whole group taken: -0.3 per unit while the priority is above 0.
  void LowerForGroup(int units);
  // One unit moved: -0.3, or -0.3 itself from 0 or below.
  void LowerForUnit();
  // A new group, taken by the owner.
  CAgent* NewOwnedGroup();
  // The member count of the listed groups, counted now (before a group
  // being added is listed, the count without it).
  int ListedTotal() const;
  // Walks the units of `from` from the back while more() holds; a unit for
  // which take(unit) answers true moves into `into`. `from` is gone once its
  // last unit left.
  static void MoveFromBack(CAgent* from, CAgent* into, const std::function<bool()>& more,
                           const std::function<bool(CAgent*)>& take);
  // A merge group's origin follows a joining unit standing nearer the target.
  void PullOrigin(CAgent* merge, CAgent* unit);
  // The group to list for a group offered to a task that wants Wanted()
  // units: a lone unit gets a group of its own; a group with more units
  // than wanted (clans that split) gives the wanted ones to a new group;
  // otherwise the owner takes the group whole. Null when nothing is left to
  // list.
  CAgent* TakeToSize(CAgent* group);
  // A lone unit agent in a new group of the owner's; null for an agent that
  // is no unit.
  CAgent* WrapUnit(CAgent* unit);
  // A group made here that received no unit goes again.
  static CAgent* KeepIfFilled(CAgent* group);
  // Hands a request to the owner's parent at once, then drops it.
  void SendRequest(std::unique_ptr<CMsgType34> request);
  // A request {this, priority x weight} from the owner's mailbox.
  std::unique_ptr<CMsgType34> NewRequest();
  // The clan agent's mode (0 without one).
  int ClanMode() const;
  // The clan agent's mailbox: the sender of the orders groups get.
  CAgentNode* ClanMailbox() const;
  // The point of a task without target; false when it has none.
  virtual bool TaskPoint(int32_t& x, int32_t& y) const {
    (void)x;
    (void)y;
    return false;
  }
  // The position of a group's unit (false without object).
  static bool UnitPosition(const CAgent* unit, int32_t& x, int32_t& y);

 private:
  friend class CMsgType34;
  std::vector<CMsgType34*> requests_;  // alive, naming this task
  bool adding_ = false;                // inside AddGroup (Take may add again)
  bool removeAfterAdding_ = false;     // its owner removed it meanwhile
};
