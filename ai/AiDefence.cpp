/*
 * Makes an attacked unit of a computer player fight back and then returns it to the player.
 * AdoptObject creates a goal for a unit that has no agent yet and sends the attack to the root of
 * the unit's agent tree. UpdateDefenceGoals ticks each goal, and a finished one calls
 * OnDefenceDone, which deletes it and files its unit again.
 */
#include "ai/AiDefence.h"

#include <algorithm>

#include "ai/AiRecord.h"
#include "ai/AiSettlement.h"
#include "ai/PlayerCtrl.h"
#include "ai/PlayerCtrlSeams.h"
#include "ai/WorldAccess.h"
#include "behaviour/Agent.h"
#include "behaviour/AgentNode.h"
#include "behaviour/ClanAgent.h"
#include "behaviour/OrderMsg.h"
#include "world/StateWalk.h"

// A null unit leaves working_ empty, so the first Update reports the goal as done.
CAgentTickGoal::CAgentTickGoal(CComputerPlayer* controller, CAiUnit* unit)
    : CAiGoal(nullptr, kAgentTick), controller_(controller) {
  if (!unit) return;
  // The old goal must let go first, or two goals would list the same unit.
  if (CAiGoal* old = unit->goal) {
    old->ReleaseUnit(unit);
    unit->goal = nullptr;
  }
  // The centre is kept as the home point; a unit without a settlement keeps 0, 0 and gets no order
  // to return there.
  CAiSettlement* home = unit->Settlement();
  if (home) {
    homeX_ = home->CentreX();
    homeY_ = home->CentreY();
    home->RemoveUnit(unit);
  }
  working_.push_back(unit);
  unit->SetGoal(this);
  agent_ = PlayerCtrlSeam_NewClanAgent(controller ? controller->WorldAccess() : nullptr, 1, controller);
  CAgent* unitAgent = PlayerCtrlSeam_NewUnitAgent(unit->Mailbox());
  CAgent* group = PlayerCtrlSeam_NewGroupAgent();
  // The tree is clan agent, then group, then unit agent; agent_ is the root that Update ticks.
  PlayerCtrlSeam_AdoptGroup(agent_, group);
  if (unitAgent) PlayerCtrlSeam_AdoptUnit(group, unitAgent);
  group->SetState(2);
  if (home) {
    std::unique_ptr<CGroupTaskMsg> back = CGroupTaskMsg::InitAt(homeX_, homeY_, nullptr, 20, 4.0f);
    agent_->RouteOrder(*back);
    agent_->SetTarget(homeX_, homeY_);
  }
}

CAgentTickGoal::~CAgentTickGoal() {
  delete agent_;
  agent_ = nullptr;
}

// The goal never counted its unit as assigned.
void CAgentTickGoal::ReleaseUnit(CAiUnit* unit) {
  auto it = std::find(working_.begin(), working_.end(), unit);
  if (it == working_.end()) return;
  // This leaves working_ empty, so the next Update ends the goal.
  working_.erase(it);
  unit->SetGoal(nullptr);
  unit->SetRole(0);
  unit->SetValue(0.0f);
}

void CAgentTickGoal::Update() {
  // Set before anything else, so a notice that arrives during this tick already counts.
  updated_ = 1;
  if (working_.empty() || done_) {
    // The controller deletes this goal in the call, hence the immediate return.
    if (controller_) controller_->OnDefenceDone(this);
    return;
  }
  if (agent_) agent_->Tick();
}

void CAgentTickGoal::WalkOwnState(IStateVisitor& v) const {
  v.I32("homeX", homeX_);
  v.I32("homeY", homeY_);
  v.U8("done", done_);
  v.U8("updated", updated_);
}

// ---- the controller's side

CAgentTickGoal* CComputerPlayer::FindDefenceGoal(const CAiUnit* unit) const {
  for (CAgentTickGoal* goal : defenceGoals_)
    if (goal->GetUnit() == unit) return goal;
  return nullptr;
}

void CComputerPlayer::AdoptObject(CAiUnit* unit, CAgentNode* attacker) {
  if (!unit || !unit->Mailbox()) return;
  if (unit->goal && unit->goal->Kind() == CAiGoal::kArmy) return;
  // A unit already under another tree (a march, the army) fights from there.
  if (!FindDefenceGoal(unit) && !unit->Mailbox()->Agent()) defenceGoals_.push_back(new CAgentTickGoal(this, unit));
  // Read again, because the goal just created may have given the unit its agent.
  CAgent* agent = unit->Mailbox()->Agent();
  CAgent* root = agent ? agent->GetRoot() : nullptr;
  // With no attacker the goal still exists, but no attack is sent.
  if (!root || !attacker) return;
  CAttackMsg attack(attacker, unit->Mailbox(), 1, 0.0f);
  root->HandleMessage(attack);
}

void CComputerPlayer::OnDefenceDone(CAgentTickGoal* goal) {
  auto it = std::find(defenceGoals_.begin(), defenceGoals_.end(), goal);
  // A goal that is not listed is left alone, not deleted.
  if (it == defenceGoals_.end()) return;
  defenceGoals_.erase(it);
  // A copy, since the goal's own list dies with it.
  const std::list<CAiUnit*> units = goal->Working();
  // The goal's agents go first: a unit with an agent is filed nowhere.
  delete goal;
  for (CAiUnit* unit : units) {
    if (world_) world_->ApplyAction(2, unit->GetObject(), nullptr, nullptr, -1, -1, 0, -1);
    RemoveUnit(unit);
    AddUnit(unit);
  }
}

void CComputerPlayer::UpdateDefenceGoals() {
  for (auto it = defenceGoals_.begin(); it != defenceGoals_.end();) {
    CAgentTickGoal* goal = *it++;  // the goal may end itself
    goal->Update();
  }
}

// Deletes the goals directly, without OnDefenceDone, so their units are not filed again here.
void CComputerPlayer::EndDefenceGoals() {
  while (!defenceGoals_.empty()) {
    delete defenceGoals_.front();
    defenceGoals_.pop_front();
  }
}
