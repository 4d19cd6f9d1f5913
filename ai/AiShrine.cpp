/*
 * Keeps at most two special goals and works one of them at a time, chosen by the settlement's
 * special switch. Each turn the planner idles the other goal, creates the active one if it can be
 * had, and once that is ready asks for one worker. A raised signal costs the goal one idle turn
 * before it asks again.
 */
#include "ai/AiShrine.h"

#include <algorithm>

#include "ai/AiConstruct.h"
#include "ai/AiRecord.h"
#include "ai/AiSettlement.h"
#include "ai/WorldAccess.h"
#include "world/StateWalk.h"

CSpecialGoal::CSpecialGoal(CAiSettlement* settlement, int32_t aiType, uint32_t mask)
    : CAiBuildingGoal(settlement, kSpecial, aiType, kRole, 1) {
  StoreMask(mask);
  wanted_ = 0;
}

void CSpecialGoal::OnHasBuilding() {
  building_->level = 0;
  building_->SetValue(priority_);
}

// While its worker's report waits for the planner, the building keeps
// asking for nobody.
void CSpecialGoal::OnLaterTurn() {
  if (!signal_) CAiBuildingGoal::OnLaterTurn();
}

// ---- the planner

namespace {
// The goal stays registered and is only silenced, so switching back can use it again.
void Idle(CSpecialGoal* goal) {
  if (!goal) return;
  goal->SetWorkerValue(0);
  goal->SetPriority(0.0f);
  goal->SetWanted(0);
}
}  // namespace

void CAiSpecialPlanner::Plan() {
  CAiSettlement& s = *settlement_;
  if (!s.IsSpecialEnabled()) {
    Idle(a_);
    Idle(b_);
    return;
  }
  const bool useA = s.GetSpecialSwitch() != 0;
  CSpecialGoal*& active = useA ? a_ : b_;
  Idle(useA ? b_ : a_);
  if (!active) {
    // A special building no one can have would wait for ever.
    if (!s.CanHaveBuilding(s.specialAiType, CConstructGoal::kAnyRace)) return;
    active = new CSpecialGoal(settlement_, s.specialAiType, s.specialMask);
    active->SetPriority(s.specialWeight);
    s.RegisterGoal(active);
    return;
  }
  if (!active->IsReady()) return;
  if (active->Signal()) {
    active->SetSignal(0);
    Idle(active);
    return;
  }
  // A building with no capacity gets a worker value of 0.
  active->SetWorkerValue(std::min(1, active->Capacity()));
  active->SetWanted(1);
  active->SetPriority(s.specialWeight);
}

void CAiSpecialPlanner::WalkState(IStateVisitor& v) const {
  v.BeginGroup("special");
  v.U8("a", a_ != nullptr);
  v.U8("b", b_ != nullptr);
  v.EndGroup();
}
