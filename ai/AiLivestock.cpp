#include "ai/AiLivestock.h"

#include <algorithm>

#include "ai/AiRecord.h"
#include "ai/AiSettlement.h"
#include "ai/AiTables.h"
#include "ai/WorldAccess.h"
#include "world/StateWalk.h"

CPenGoal::CPenGoal(CAiSettlement* settlement)
    : CAiBuildingGoal(settlement, kPen, 8, 5, CAiSettlement::kLivestockDivisor) {
  wanted_ = 0;
}

// ---- the hunt

CHuntGoal::CHuntGoal(CAiSettlement* settlement) : CAiGoal(settlement, kHunt) {
  mask_ = AiTable_CategoryMask(4);
  wanted_ = 0;
}

int32_t CHuntGoal::GetX() const { return settlement_ ? settlement_->CentreX() : 0; }
int32_t CHuntGoal::GetY() const { return settlement_ ? settlement_->CentreY() : 0; }

CAiUnit* CHuntGoal::FindPrey(int32_t id) const {
  if (id < 0 || !settlement_) return nullptr;
  for (CAiUnit* u : settlement_->Units())
    if (u->ObjectId() == id) return u;
  return nullptr;
}

void CHuntGoal::Update() {
  if (!settlement_) return;
  CAiSettlement& s = *settlement_;
  CAiUnit* remembered = FindPrey(preyId_);
  CAiUnit* prey = remembered ? s.CheckLivestock(remembered) : s.FindSpareLivestock();
  lastPreyId_ = preyId_;
  preyId_ = prey ? prey->ObjectId() : -1;
  SetWanted(prey || !working_.empty() ? 1 : 0);
  // Without a prey the newcomers wait; hunters under way keep their order.
  if (prey) Dispatch(kRole, 29, prey->GetObject());
}

void CHuntGoal::WalkOwnState(IStateVisitor& v) const {
  v.I32("prey", preyId_);
  v.I32("lastPrey", lastPreyId_);
}

// ---- the planner

void CAiLivestockPlanner::Plan() {
  CAiSettlement& s = *settlement_;
  int32_t r = s.LivestockTarget() - s.LivestockCount();
  int32_t waiting = 0;
  size_t k = 0;
  for (; k < goals_.size(); ++k) {
    CPenGoal* goal = goals_[k];
    if (!goal->IsReady()) {
      goal->SetClaimAndPriority(s.LivestockFactor(int32_t(k)));
      goal->UpdateDemand();
      goal->SetWorkerValue(0);
      goal->SetWanted(0);
      ++waiting;
      continue;
    }
    const int32_t c = goal->Capacity();
    goal->SetClaimAndPriority(s.LivestockFactor(-1));
    goal->UpdateDemand();
    if (c < r) {
      r -= c;
      goal->SetWorkerValue(c);
      goal->SetWanted(1);
      continue;
    }
    goal->SetWorkerValue(std::max(r, 0));  // a pen asks for no negative number
    goal->SetWanted(1);
    r = 0;
    for (size_t later = k + 1; later < goals_.size(); ++later) {
      CPenGoal* rest = goals_[later];
      rest->SetClaimAndPriority(0.0f);
      rest->UpdateDemand();
      rest->SetWorkerValue(0);
      rest->SetWanted(0);
      if (!rest->IsReady()) ++waiting;
    }
    ++k;
    break;
  }
  remaining_ = r;
  const int32_t n = int32_t(goals_.size());
  if (waiting == 0 && (s.atLivestockLimit || (r > 0 && n < s.LivestockCount())) && s.CanHaveBuilding(8)) {
    auto* goal = new CPenGoal(settlement_);
    goal->SetPriority(s.LivestockFactor(int32_t(k)));
    goals_.push_back(goal);
    s.RegisterGoal(goal);
  }
  PlanHunt();
}

void CAiLivestockPlanner::PlanHunt() {
  CAiSettlement& s = *settlement_;
  CWorldAccess* world = s.World();
  if (world && world->GetSeason() != 0) {
    if (hunt_) return;
    hunt_ = new CHuntGoal(settlement_);
    hunt_->SetPriority(kHuntPriority);
    s.RegisterGoal(hunt_);
    return;
  }
  delete hunt_;  // leaves the assigner; its hunters are stopped
  hunt_ = nullptr;
}

void CAiLivestockPlanner::WalkState(IStateVisitor& v) const {
  v.BeginGroup("livestock");
  v.I32("remaining", remaining_);
  v.I32("goals", int32_t(goals_.size()));
  v.U8("hunt", hunt_ != nullptr);
  v.EndGroup();
}
