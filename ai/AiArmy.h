#pragma once
// A settlement's defence. The army goal holds the settlement's clan agent
// and moves the units the work assigner hands it into that agent's tree;
// once per planning turn the army watch looks around the settlement for
// hostile objects and tells the agent which threats it sees and which have
// gone. The agent's order agents decide how many units they need.

#include <cstdint>
#include <list>
#include <memory>

#include "ai/AiGoal.h"

class CAgentNode;
class CAiArmyWatch;
class CClanAgent;
class CMsgType40;

class CArmyGoal : public CAiGoal {
 public:
  explicit CArmyGoal(CAiSettlement* settlement);
  // Arriving units go free without a stop order; handed units forget it.
  ~CArmyGoal() override;

  // Not owned; the agent reads the settlement as its planner until it is
  // detached or the goal goes.
  void AttachAgent(CClanAgent* agent);
  CClanAgent* Agent() const { return agent_; }
  int32_t GetX() const override;
  int32_t GetY() const override;
  void ReleaseUnit(CAiUnit* unit) override;
  void OnUnitNotice(CAiUnit* unit) override;
  void Update() override;
  void WalkOwnState(IStateVisitor& v) const override;

  // Tells the agent to attack the threat (and to fall back to the home
  // building first when its owner is more renowned).
  void ReportThreat(CAgentNode* mailbox, int32_t value, bool count);
  // The agent's attack order agent drops the target.
  void ReportGone(CAgentNode* mailbox);
  // The threat reported last and not gone since (null once its object died).
  CAgentNode* Target() const;
  void ForgetTarget(CAgentNode* mailbox);
  // The counts the settlement reads off the agent each frame.
  void SetCounts(int32_t assigned, int32_t wanted);
  int32_t ReportCount() const { return reportCount_; }
  // Units moved into the agent's tree that still name this goal.
  const std::list<CAiUnit*>& Handed() const { return handed_; }
  void SetWatch(CAiArmyWatch* watch) { watch_ = watch; }

 private:
  void DropPlanner();

  CAiArmyWatch* watch_ = nullptr;
  CClanAgent* agent_ = nullptr;
  std::unique_ptr<CMsgType40> target_;  // watched
  int32_t reportCount_ = 0;
  std::list<CAiUnit*> handed_;
};

class CAiArmyWatch {
 public:
  // Mailboxes are held through watched references: a threat whose object
  // died reads as gone, never as a stale pointer.
  using ThreatList = std::list<std::unique_ptr<CMsgType40>>;

  // Makes and registers the army goal.
  explicit CAiArmyWatch(CAiSettlement* settlement);
  ~CAiArmyWatch();
  CAiArmyWatch(const CAiArmyWatch&) = delete;
  CAiArmyWatch& operator=(const CAiArmyWatch&) = delete;

  void AttachAgent(CClanAgent* agent);
  CClanAgent* GetAgent() const { return goal_ ? goal_->Agent() : nullptr; }
  // Null once the settlement's goals were deleted.
  CArmyGoal* Goal() const { return goal_; }
  // The goal tells the watch it is going.
  void GoalGone() { goal_ = nullptr; }

  // The turn, at the end of the settlement's economic step.
  void Watch();
  // Every current threat is reported gone and dropped.
  void ForgetAll();
  // Drops the mailbox from the first current list holding it; no report.
  void Forget(CAgentNode* mailbox);
  // A group that attacked one of the settlement's buildings.
  void AddAttacker(CAgentNode* group, float weight);
  void AddGroupThreat(CAgentNode* group, float weight, ThreatList* news);
  void AddBuildingThreat(CAgentNode* mailbox);
  void AddUnitThreat(CAgentNode* mailbox);

  const ThreatList& Groups() const { return groups_; }
  const ThreatList& Buildings() const { return buildings_; }
  const ThreatList& Units() const { return units_; }
  void WalkState(IStateVisitor& v) const;

  float groupWeight = 1.0f, unitWeight = 1.0f, buildingWeight = 1.0f;
  int32_t groupReach = 15, buildingReach = 5, unitReach = 0;

 private:
  // Whether the threat stands within the settlement radius plus the reach.
  bool InRange(CAgentNode* mailbox, int32_t reach) const;
  // The current list entry moves into `news` and true; already new: true.
  static bool Carry(ThreatList& current, ThreatList& news, CAgentNode* mailbox, bool* moved);

  CArmyGoal* goal_;  // owned while registered; the settlement deletes goals first
  int32_t turn_ = 1;
  CAiSettlement* settlement_;
  ThreatList units_, groups_, buildings_;
  ThreatList newBuildings_, newGroups_, newUnits_;
};
