/*
 * Turns a settlement's livestock figures into goals each time Plan runs, pens first and then the
 * hunt. Plan hands the lack of animals out over the pen goals made so far and adds at most one
 * goal per run. PlanHunt keeps a single hunt goal while the season is not 0. Registered goals then
 * act in their own updates, where the hunt goal settles on a prey and sends its hunters to it.
 */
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

// Searches the units the settlement has now, so an animal that died or left gives null instead of
// a stale pointer.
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
  // A new animal is sought only when the remembered one is gone. If CheckLivestock turns that one
  // down, this update ends without a prey and the search waits for the next.
  CAiUnit* prey = remembered ? s.CheckLivestock(remembered) : s.FindSpareLivestock();
  // Must come before preyId_ is overwritten: when animal 12 gives way to none, lastPreyId_ is 12
  // and preyId_ is -1.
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
  const CAiHandOut h = HandOutUnits(
      goals_, s.LivestockTarget() - s.LivestockCount(), [&s](int32_t k) { return s.LivestockFactor(k); },
      [](CPenGoal* goal) { goal->SetWanted(1); }, [](CPenGoal*) {});
  remaining_ = h.remaining;
  const int32_t n = int32_t(goals_.size());
  // With 5 animals, a remainder of 1 and 2 goals, a third goal may be added; with 5 goals only the
  // livestock limit still allows one.
  if (h.waiting == 0 && (s.atLivestockLimit || (h.remaining > 0 && n < s.LivestockCount())) && s.CanHaveBuilding(8)) {
    auto* goal = new CPenGoal(settlement_);
    goal->SetPriority(s.LivestockFactor(int32_t(h.reached)));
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
  // Also reached without a world; deleting null is harmless when no hunt stands.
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
