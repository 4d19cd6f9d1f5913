/*
 * Moves units through a goal and keeps its demand in step with their number. AddUnit puts a unit
 * in the arriving list, and Dispatch gives it a role and an order and moves it to the working
 * list. In this base, assigned_ counts both lists together, and changes to it are followed by
 * UpdateDemand, which also rewrites the value of each listed unit. Orders go through the
 * settlement's world, so a goal without a settlement sends none from here.
 */
#include "ai/AiGoal.h"

#include <algorithm>

#include "ai/AiRecord.h"
#include "ai/AiSettlement.h"
#include "ai/WorldAccess.h"
#include "world/StateWalk.h"

CAiGoal::CAiGoal(CAiSettlement* settlement, int32_t kind) : settlement_(settlement), kind_(kind) {}

namespace {
void Free(CAiUnit* unit) {
  unit->SetGoal(nullptr);
  unit->SetRole(0);
  unit->SetValue(0.0f);
}
}  // namespace

CAiGoal::~CAiGoal() {
  // Unregistering comes first, so the settlement no longer lists the goal while its units are
  // being freed and stopped.
  if (settlement_) settlement_->UnregisterGoal(this);
  for (auto* list : {&working_, &arriving_}) {
    for (CAiUnit* unit : *list) {
      Free(unit);
      if (settlement_) Stop(unit);
    }
    list->clear();
  }
}

bool CAiGoal::AcceptsUnit(const CAiUnit* unit) const { return unit && (unit->categoryBit & mask_) != 0; }

void CAiGoal::UpdateDemand() {
  // Single precision, in this order: peers must compute alike.
  if (wanted_ != 0) {
    // The demand shrinks as places fill: with base weight 1 and 1 of 4 wanted units assigned it is
    // 0.75, with all 4 it is 0.
    demand_ = baseWeight_ * (1.0f - float(assigned_) / float(wanted_));
    if (demand_ < 0.0f) demand_ = 0.0f;
  } else {
    demand_ = 0.0f;
  }
  float v = 0.0f;
  // A held unit is valued as if it were not yet counted, hence the minus one. With 4 of 4
  // assigned, base weight 1 and priority 2, each is worth 0.5 although the demand is 0.
  if (wanted_ != 0) v = baseWeight_ * priority_ * (1.0f - float(assigned_ - 1) / float(wanted_));
  if (v < 0.0f) v = 0.0f;
  for (CAiUnit* unit : arriving_) unit->SetValue(v);
  for (CAiUnit* unit : working_) unit->SetValue(v);
}

// The unit is freed even when neither list holds it, but the count drops only when it is found.
// The search stops at the first hit, so a unit may stand in one list only.
void CAiGoal::ReleaseUnit(CAiUnit* unit) {
  Free(unit);
  for (auto* list : {&working_, &arriving_}) {
    auto it = std::find(list->begin(), list->end(), unit);
    if (it == list->end()) continue;
    list->erase(it);
    --assigned_;
    UpdateDemand();
    return;
  }
}

void CAiGoal::AddUnit(CAiUnit* unit) {
  arriving_.push_back(unit);
  ++assigned_;
  UpdateDemand();
}

bool CAiGoal::IsSatisfied() const { return !(demand_ * claimFactor_ > 0.0f && assigned_ < wanted_); }

void CAiGoal::DetachBuilding(CAiBuilding* record) {
  if (record) record->goal = nullptr;
}

void CAiGoal::SetPriority(float p) { SetPairs(p, 1.0f); }

void CAiGoal::SetPairs(float p, float w) {
  claimFactor_ = p;
  demand_ = w;
  priority_ = p;
  baseWeight_ = w;
  UpdateDemand();
}

void CAiGoal::SetWanted(int32_t n) {
  wanted_ = n;
  while (assigned_ > wanted_) {
    // Arriving units are let go first, since they have no order from this goal yet; working ones
    // follow, oldest first.
    CAiUnit* unit = !arriving_.empty() ? arriving_.front() : !working_.empty() ? working_.front() : nullptr;
    if (!unit) break;  // counts out of step: nothing left to release
    ReleaseUnit(unit);
  }
  UpdateDemand();
}

void CAiGoal::SetMask(uint32_t mask) {
  // Stored before the early return, so setting the same mask twice makes the previous mask equal
  // to the current one.
  previousMask_ = mask_;
  if (mask == mask_) return;
  mask_ = mask;
  for (auto* list : {&working_, &arriving_}) {
    for (auto it = list->begin(); it != list->end();) {
      CAiUnit* unit = *it;
      if (unit->categoryBit & mask) {
        ++it;
        continue;
      }
      --assigned_;
      Free(unit);
      if (settlement_) Stop(unit);
      it = list->erase(it);
      // The hook runs after the unit is unlisted, freed and stopped, and after the iterator has
      // moved on.
      OnMaskDropped(unit);
    }
  }
  UpdateDemand();
}

void CAiGoal::Order(CAiUnit* unit, int32_t code, CGameObject* target, CGameObject* second, int32_t extra) const {
  CWorldAccess* world = settlement_ ? settlement_->World() : nullptr;
  if (!world || !unit) return;
  world->ApplyAction(code, unit->GetObject(), target, second, -1, -1, 0, extra);
}

void CAiGoal::Stop(CAiUnit* unit) const { Order(unit, 2, nullptr); }

void CAiGoal::Dispatch(int32_t role, int32_t code, CGameObject* target, CGameObject* second, int32_t extra) {
  // Only arriving units are ordered; those already working are not disturbed by later turns.
  while (!arriving_.empty()) {
    CAiUnit* unit = arriving_.front();
    working_.push_back(unit);
    unit->SetGoal(this);
    unit->SetRole(role);
    Order(unit, code, target, second, extra);
    arriving_.pop_front();
  }
}

namespace {
void WalkUnits(IStateVisitor& v, const char* name, const std::list<CAiUnit*>& units) {
  v.BeginList(name);
  for (const CAiUnit* unit : units) {
    const CGameObject* o = unit->GetObject();
    // A unit without an object is written as 0xFFFF, so the walked list keeps its length.
    v.U16("", o ? o->id : 0xFFFF);
  }
  v.EndList();
}
}  // namespace

void CAiGoal::WalkState(IStateVisitor& v) const {
  v.BeginGroup("");
  v.I32("kind", kind_);
  v.F32("claimFactor", claimFactor_);
  v.F32("demand", demand_);
  v.F32("priority", priority_);
  v.F32("baseWeight", baseWeight_);
  v.I32("assigned", assigned_);
  v.I32("wanted", wanted_);
  v.U32("mask", mask_);
  v.U32("previousMask", previousMask_);
  v.U8("linked", linked_ != nullptr);
  v.U8("signal", signal_);
  WalkUnits(v, "arriving", arriving_);
  WalkUnits(v, "working", working_);
  WalkOwnState(v);
  v.EndGroup();
}
