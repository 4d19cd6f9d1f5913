/*
 * Matches units to goals greedily: the goal with the highest claim takes one unit at a time and
 * goes back into the sorted list after each, until no unit suits it. It is then set aside together
 * with its working units, so that lower goals cannot take them this turn. Once goals or units run
 * out, both lists are put together again, and only then are demands summed and the goals updated.
 * The unit list belongs to the settlement.
 */
#include "ai/AiAssigner.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "ai/AiGather.h"
#include "ai/AiGoal.h"
#include "ai/AiRecord.h"
#include "ai/AiSettlement.h"
#include "ai/WorldAccess.h"

CAiAssigner::CAiAssigner(std::list<CAiUnit*>* units, CAiSettlement* settlement)
    : settlement_(settlement), units_(units) {}

// A goal's destructor unregisters itself (and may delete a linked goal that
// is registered too), so each goal leaves the list before it goes.
CAiAssigner::~CAiAssigner() { DeleteGoals(); }

void CAiAssigner::DeleteGoals() {
  while (!goals_.empty()) {
    CAiGoal* goal = goals_.front();
    goals_.pop_front();
    delete goal;
  }
}

void CAiAssigner::InsertGoal(CAiGoal* goal) {
  const float claim = goal->Claim();
  auto it = std::find_if(goals_.begin(), goals_.end(), [claim](const CAiGoal* g) { return g->Claim() < claim; });
  goals_.insert(it, goal);
}

void CAiAssigner::RemoveGoal(CAiGoal* goal) {
  auto it = std::find(goals_.begin(), goals_.end(), goal);
  if (it != goals_.end()) goals_.erase(it);
}

void CAiAssigner::RemoveUnit(CAiUnit* unit) { units_->remove(unit); }

void CAiAssigner::AddDemand(CAiGoal* goal) {
  const float claim = goal->Claim();
  // The whole lack is added to each category the goal accepts, not shared among them: 5 wanted, 2
  // assigned and a claim of 0.5 add 1.5 to each. The want keeps the highest claim instead of a
  // sum.
  const float lack = float(goal->Wanted() - goal->Assigned()) * claim;
  for (int c = 0; c < CAiSettlement::kCategories; ++c) {
    if (!(goal->Mask() & (1u << c))) continue;
    settlement_->CategoryDemand(c) += lack;
    settlement_->CategoryWant(c) = std::max(settlement_->CategoryWant(c), claim);
  }
}

bool CAiAssigner::Contains(const CAiGoal* goal) const {
  return std::find(goals_.begin(), goals_.end(), goal) != goals_.end();
}

// A goal goes behind others of equal claim, so goals that stay level take turns in getting units.
void CAiAssigner::Reinsert(CAiGoal* goal) {
  RemoveGoal(goal);
  InsertGoal(goal);
}

void CAiAssigner::FreeIdleUnits() {
  CWorldAccess* world = settlement_->World();
  for (CAiUnit* unit : *units_) {
    // Done for free units too, ahead of the role check, so the matching that follows reads fresh
    // carry values.
    unit->UpdateCarry();
    if (unit->role == 0) continue;
    // Without a world, units count as idle and lose their role.
    if (!(world ? world->IsIdle(unit->GetObject()) : 1)) continue;
    if (CAiGoal* goal = unit->Goal()) goal->ReleaseUnit(unit);
    unit->SetRole(0);
    unit->SetValue(0.0f);
  }
}

CAiUnit* CAiAssigner::BestUnitFor(CAiGoal* goal) const {
  // Army and expedition goals may take units that changed a moment ago.
  const bool patient = goal->Kind() != CAiGoal::kArmy && goal->Kind() != CAiGoal::kZoneExpedition;
  const uint32_t tick = uint32_t(settlement_->GetTick());
  const int32_t gx = goal->GetX(), gy = goal->GetY();
  uint32_t best = std::numeric_limits<uint32_t>::max();
  CAiUnit* found = nullptr;
  for (CAiUnit* unit : *units_) {
    if (goal->IsSatisfied() || !(goal->Claim() > 0.0f)) break;
    // The claim must be strictly above the unit's weight; at a tie the unit stays where it is, so
    // equals do not pull it to and fro.
    if (!goal->AcceptsUnit(unit) || !(unit->GetWeight() < goal->Claim())) continue;
    if (patient) {
      // The unsigned difference stays right when the tick counter wraps. A unit changed at tick
      // 100 can be taken from tick 103.
      if (tick - uint32_t(unit->timeChanged) <= kSettleTicks) continue;
      if (unit->carriesRaw && unit->role != 0) continue;
    }
    // Distance is the sum of both axes; of equally near units the first in the list wins.
    const uint32_t d = uint32_t(std::abs(unit->GetX() - gx)) + uint32_t(std::abs(unit->GetY() - gy));
    if (d < best) {
      best = d;
      found = unit;
    }
  }
  return found;
}

void CAiAssigner::Assign() {
  FreeIdleUnits();
  if (goals_.empty()) return;
  // Claims have changed since the last turn.
  std::list<CAiGoal*> all;
  all.swap(goals_);
  for (CAiGoal* goal : all) InsertGoal(goal);

  std::list<CAiGoal*> asideGoals;
  std::list<CAiUnit*> asideUnits;
  while (!goals_.empty() && !units_->empty()) {
    CAiGoal* goal = goals_.front();
    if (CAiUnit* unit = BestUnitFor(goal)) {
      CAiGoal* old = unit->Goal();
      // The old goal lets go before the unit names the new one and is added to it.
      if (old) old->ReleaseUnit(unit);
      unit->SetGoal(goal);
      goal->AddUnit(unit);
      Reinsert(goal);
      // The old goal may already be set aside; inserting it here as well would register it twice.
      if (old && old != goal && Contains(old)) Reinsert(old);
      continue;
    }
    // The goal's working units stay out of the matching this turn.
    goals_.pop_front();
    asideGoals.push_back(goal);
    for (CAiUnit* unit : goal->Working()) {
      auto it = std::find(units_->begin(), units_->end(), unit);
      if (it == units_->end()) continue;
      units_->erase(it);
      asideUnits.push_back(unit);
    }
  }
  // Units return before the goals' updates run, as an update may take units away from the
  // settlement.
  units_->splice(units_->end(), asideUnits);
  asideGoals.splice(asideGoals.end(), goals_);
  for (CAiGoal* goal : asideGoals) InsertGoal(goal);
  AddDemands();
}

void CAiAssigner::AddDemands() {
  settlement_->CategoryDemands().fill(0.0f);
  settlement_->CategoryWants().fill(0.0f);
  for (auto it = goals_.begin(); it != goals_.end();) {
    CAiGoal* goal = *it++;  // the goal may leave the list while it runs
    const int32_t kind = goal->Kind();
    // Satisfied goals and other kinds add no demand, but their update still runs below.
    if (!goal->IsSatisfied() && kind >= 1 && kind <= 7) {
      const bool breedingHouse = kind == CAiGoal::kConstruct && goal->GetBuildingType() == 0;
      const auto* gather = dynamic_cast<const CGatherGoal*>(goal);
      const bool food = gather && gather->Slot() == 2;
      if (!breedingHouse && !food) AddDemand(goal);
    }
    goal->Update();
  }
}
