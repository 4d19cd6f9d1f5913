/*
 * Passes units from the settlement's work assigner on to its clan agent and turns threat reports
 * into orders for that agent. Units arrive through the base goal; Update then moves them into the
 * agent's tree and into handed_, where they still name this goal. The army watch calls
 * ReportThreat and ReportGone, which also keep target_, the threat told last. The agent is not
 * owned, so the goal withdraws the settlement from it when another agent is attached or the goal
 * dies.
 */
#include "ai/AiArmy.h"

#include <algorithm>

#include "ai/AiRecord.h"
#include "ai/AiSettlement.h"
#include "ai/AiTables.h"
#include "ai/PlayerCtrl.h"
#include "ai/WorldAccess.h"
#include "behaviour/AgentNode.h"
#include "behaviour/ClanAgent.h"
#include "behaviour/OrderMsg.h"
#include "world/GameObject.h"
#include "world/StateWalk.h"

namespace {
// The player byte of a threat: the object's, or its group's first member's.
int OwnerOf(CAgentNode* mailbox) {
  if (!mailbox) return -1;
  if (const CGameObject* o = mailbox->Owner()) return o->clan;
  const CAgent* agent = mailbox->Agent();
  if (!agent || agent->Members().empty()) return -1;
  const CAgentNode* first = agent->Members().front()->Mailbox();
  return first && first->Owner() ? first->Owner()->clan : -1;
}
}  // namespace

CArmyGoal::CArmyGoal(CAiSettlement* settlement) : CAiGoal(settlement, kArmy) {
  const float ratio = settlement ? settlement->MaxRatio() : 0.0f;
  SetPairs(ratio * 10000.0f, 1.0f);
  StoreMask(AiTable_CategoryMask(4));
  wanted_ = 0;
  UpdateDemand();
}

CArmyGoal::~CArmyGoal() {
  // Without this the watch would keep its pointer and delete the goal a second time in its own
  // destructor.
  if (watch_) watch_->GoalGone();
  DropPlanner();
  for (CAiUnit* unit : arriving_) {
    unit->SetGoal(nullptr);
    unit->SetRole(0);
    unit->SetValue(0.0f);
  }
  arriving_.clear();
  // A handed unit may have been given another goal since; only a link that still names this goal
  // is cleared.
  for (CAiUnit* unit : handed_)
    if (unit->goal == this) unit->goal = nullptr;
  handed_.clear();
}

void CArmyGoal::AttachAgent(CClanAgent* agent) {
  // DropPlanner works on agent_, so it must run before the new agent overwrites it. Attaching the
  // same agent again skips it, and null just detaches.
  if (agent != agent_) DropPlanner();
  agent_ = agent;
  if (!agent) return;
  agent->SetPlayerAi(settlement_);
  agent->SetWorld(settlement_ ? settlement_->World() : nullptr);
  agent->SetMode(2);
}

// A detached agent outlives the settlement: it must not read it any more.
void CArmyGoal::DropPlanner() {
  // An agent that has meanwhile been given another planner keeps it.
  if (agent_ && agent_->PlayerAi() == settlement_) agent_->SetPlayerAi(nullptr);
}

CAgentNode* CArmyGoal::Target() const { return target_ ? target_->Node() : nullptr; }

void CArmyGoal::ForgetTarget(CAgentNode* mailbox) {
  if (Target() == mailbox) target_.reset();
}

int32_t CArmyGoal::GetX() const {
  if (!settlement_) return 0;
  // The assigner measures a unit's distance to this point, so units near the home building come
  // first; without one the settlement's centre serves.
  const CAiBuilding* home = settlement_->FindHomeBuilding();
  return home ? home->GetX() : settlement_->CentreX();
}

int32_t CArmyGoal::GetY() const {
  if (!settlement_) return 0;
  const CAiBuilding* home = settlement_->FindHomeBuilding();
  return home ? home->GetY() : settlement_->CentreY();
}

void CArmyGoal::ReleaseUnit(CAiUnit* unit) {
  handed_.remove(unit);
  CAiGoal::ReleaseUnit(unit);
}

// Takes the unit out of the army altogether: it is stopped, forgets this goal and goes to its own
// controller, not back to the settlement.
void CArmyGoal::OnUnitNotice(CAiUnit* unit) {
  if (!unit) return;
  if (settlement_) Stop(unit);
  handed_.remove(unit);
  if (unit->goal == this) unit->goal = nullptr;
  if (CPlayerCtrl* owner = unit->Controller()) owner->AddUnit(unit);
}

void CArmyGoal::Update() {
  while (!arriving_.empty()) {
    // The unit leaves arriving_ before the calls below, so the loop ends whatever they do with it.
    CAiUnit* unit = arriving_.front();
    arriving_.pop_front();
    Stop(unit);
    unit->SetRole(0);
    if (settlement_) settlement_->RemoveUnit(unit);
    if (CPlayerCtrl* owner = settlement_ ? settlement_->Controller() : nullptr) owner->GiveAgentTree(unit, settlement_);
    unit->SetGoal(this);
    handed_.push_back(unit);
  }
}

void CArmyGoal::SetCounts(int32_t assigned, int32_t wanted) {
  assigned_ = assigned;
  wanted_ = wanted;
  const float ratio = settlement_ ? settlement_->MaxRatio() : 0.0f;
  SetPairs(ratio * 10000.0f, 1.0f);
}

void CArmyGoal::ReportThreat(CAgentNode* mailbox, int32_t value, bool count) {
  if (!agent_ || !mailbox) return;
  CWorldAccess* world = settlement_ ? settlement_->World() : nullptr;
  const int owner = OwnerOf(mailbox);
  // Renown must be strictly higher: at equal renown the army attacks without falling back. A
  // threat without an owner is looked up as -1.
  if (world && settlement_ && world->GetClanRenown(owner) > world->GetClanRenown(settlement_->Player())) {
    if (CAiBuilding* home = settlement_->FindHomeBuilding(); home && home->Mailbox() && agent_->Mailbox())
      agent_->Mailbox()->PostMessage(std::make_unique<CGroupTaskMsg>(home->Mailbox(), nullptr, 6, 20.0f));
  }
  CAttackMsg attack(mailbox, nullptr, 1, 0.0f);
  attack.priority = float(value);
  agent_->RouteUrgentOrder(attack);
  if (count) ++reportCount_;
  // The settlement aims at the threat it told its army of last.
  target_ = std::make_unique<CMsgType40>(mailbox);
}

void CArmyGoal::ReportGone(CAgentNode* mailbox) {
  // The target is cleared before the agent is checked, so it goes even when there is no agent to
  // tell.
  if (target_ && target_->Node() == mailbox) target_.reset();
  if (!agent_ || !mailbox || !agent_->Mailbox()) return;
  agent_->Mailbox()->PostMessage(std::make_unique<CMsgType48>(22, mailbox));
}

void CArmyGoal::WalkOwnState(IStateVisitor& v) const {
  v.I32("reports", reportCount_);
  const CAgentNode* aim = Target();
  v.I32("target", aim && aim->Owner() ? aim->Owner()->id : -1);
  v.BeginList("handed");
  for (const CAiUnit* unit : handed_) v.I32("", unit->ObjectId());
  v.EndList();
}
