/*
 * Takes a settlement's building work from proposal to finished building. The planner queues
 * proposals per building type, lifts one eligible proposal of each type into a candidate slot and
 * admits the strongest candidates into its two active slots, which Plan weighs again each time it
 * runs. An active goal waits for arriving units, places its site, dispatches units to it and
 * discards itself when the building is finished. Discarding deletes the goal, so code that calls
 * Discard, DetachBuilding or a failing PlaceSite must not touch its members afterwards.
 */
#include "ai/AiConstruct.h"

#include <algorithm>
#include <cmath>

#include "ai/AiParams.h"
#include "ai/AiRecord.h"
#include "ai/AiSettlement.h"
#include "ai/AiTables.h"
#include "ai/WorldAccess.h"
#include "world/StateWalk.h"

// The race is fixed here because both the variant mask and the later building lookup depend on it;
// without a settlement it is 0.
CConstructGoal::CConstructGoal(int32_t aiType, CAiSettlement* settlement)
    : CAiGoal(settlement, kConstruct), aiType_(aiType), race_(settlement ? settlement->ChooseRace(aiType) : 0) {
  mask_ = AiTable_VariantMask(race_, aiType_);
  wanted_ = 7;
}

CConstructGoal::~CConstructGoal() {
  // The building may already belong to another goal, so its link is cut only while it still points
  // here.
  if (building_ && building_->goal == this) building_->goal = nullptr;
  if (owner_ && owner_->Linked() == this) owner_->SetLinked(nullptr);
  if (settlement_) settlement_->WithdrawConstruction(this);
}

int32_t CConstructGoal::GetX() const { return building_ ? building_->GetX() : 0; }
int32_t CConstructGoal::GetY() const { return building_ ? building_->GetY() : 0; }

// Takes over a building that already exists, so Update skips PlaceSite and goes straight to the
// finish check and the dispatch.
void CConstructGoal::AttachBuilding(CAiBuilding* record) {
  building_ = record;
  if (record) record->goal = this;
  SetMask(AiTable_VariantMask(race_, aiType_));
}

void CConstructGoal::Discard() {
  if (owner_ && owner_->Linked() == this) owner_->SetLinked(nullptr);
  // With the owner cleared, the destructor has no link left to undo on that side.
  owner_ = nullptr;
  delete this;
}

void CConstructGoal::DetachBuilding(CAiBuilding* record) {
  if (record) record->goal = nullptr;
  // The record passed in may be null or differ from the building held, so both links are cut.
  if (building_) building_->goal = nullptr;
  building_ = nullptr;
  if (owner_) {
    owner_->DetachBuilding(record);  // the owner discards this goal
    return;
  }
  Discard();
}

bool CConstructGoal::AcceptsSite(int32_t x, int32_t y) const { return settlement_ && settlement_->IsNearCentre(x, y); }

// Needs a settlement, which Update checks first. Types 7 and 12 are looked up under the shared tag
// 40 instead of the goal's race.
bool CConstructGoal::PlaceSite() {
  CAiSettlement& s = *settlement_;
  CWorldAccess* world = s.World();
  const bool anyRace = aiType_ == 7 || aiType_ == 12;
  const int32_t type = world ? world->FindBuildingByTags(anyRace ? kAnyRace : race_, aiType_) : -1;
  // A missing type leaves layoutFree alone, so proposals of other types stay eligible at this
  // anchor.
  if (type < 0) {
    Discard();
    return false;
  }
  CAgentNode* site = nullptr;
  // If the layout is not free, site stays null and the failure branch below handles it like a
  // refused placement.
  if (s.layoutFree) site = world->CreateBuilding(s.GetSiteX(), s.GetSiteY(), -1, type, s.Player(), &s);
  CAiBuilding* record = site ? AiBuildingOf(site) : nullptr;
  if (!record) {
    // The next economic step moves the anchor on.
    s.layoutFree = 0;
    // With layoutFree cleared above, Eligible rejects every proposal until the flag is set again.
    s.siteBlocked = 1;
    Discard();
    return false;
  }
  building_ = record;
  record->SetWeights(priority_ * baseWeight_, 1.0f);
  record->goal = this;
  record->SetSettlement(settlement_);
  return true;
}

void CConstructGoal::Update() {
  if (!building_) {
    // No site is placed until a unit is on its way.
    if (arriving_.empty() || !settlement_) return;
    // On false the goal has already deleted itself, so nothing may follow but the return.
    if (!PlaceSite()) return;
  }
  if (building_->IsFinished()) {
    building_->SetValue(0.0f);
    // The goal that asked for it may have taken the building already.
    if (building_->goal == this) building_->goal = nullptr;
    building_ = nullptr;
    Discard();
    return;
  }
  Dispatch(1, 3, building_->GetObject());
}

void CConstructGoal::WalkOwnState(IStateVisitor& v) const {
  v.I32("aiType", aiType_);
  v.I32("race", race_);
  v.I32("building", building_ ? building_->ObjectId() : -1);
  v.I32("siteZone", siteZone_);
  v.U8("owned", owner_ != nullptr);
}

// ---- the planner

void CAiConstructionPlanner::Propose(CConstructGoal* goal) {
  const int32_t t = goal->GetBuildingType();
  // A type outside 0 to 12 is dropped without notice and the goal is not queued.
  if (t < 0 || t >= kTypes) return;
  lists_[size_t(t)].push_back(goal);
}

void CAiConstructionPlanner::Withdraw(CConstructGoal* goal) {
  // The active slots are cleared before the type check, so a goal with an out-of-range type still
  // leaves them. The recorded priority stays until Plan resets it for the empty slot.
  if (a_ == goal) a_ = nullptr;
  if (b_ == goal) b_ = nullptr;
  const int32_t t = goal->GetBuildingType();
  if (t < 0 || t >= kTypes) return;
  if (candidate_[size_t(t)] == goal) candidate_[size_t(t)] = nullptr;
  lists_[size_t(t)].remove(goal);
}

// A proposal whose race builds nothing of its type would take an active
// slot, draw builders and discard itself, turn after turn, while buildable
// proposals wait: it is never a candidate.
bool CAiConstructionPlanner::Buildable(const CConstructGoal* goal) const {
  const CWorldAccess* world = settlement_->World();
  // Without a world there is nothing to look up, so the proposal is not held back.
  if (!world || !world->World()) return true;
  const int32_t t = goal->GetBuildingType();
  // Must match the tag choice in PlaceSite, or a goal could pass here and then fail to find its
  // type.
  const bool anyRace = t == 7 || t == 12;
  return world->FindBuildingByTags(anyRace ? CConstructGoal::kAnyRace : goal->Race(), t) >= 0;
}

bool CAiConstructionPlanner::Eligible(const CConstructGoal* goal) const {
  const CAiSettlement& s = *settlement_;
  const int32_t t = goal->GetBuildingType();
  // The settlement must want strictly more than it has: with 2 wanted and 2 counted the proposal
  // fails, with 1 counted it can pass.
  return (s.CategoryMask() & goal->Mask()) != 0 && goal->BaseWeight() * goal->Priority() > 0.0f &&
         s.GetWantedBuildings(t) > s.GetBuildingCount(t) && s.layoutFree && s.IsBuildingAllowed() && Buildable(goal);
}

// Fills an empty slot with a building already begun, without asking Eligible. Its recorded
// priority stays 0, so it does not raise the shared weight in Plan.
void CAiConstructionPlanner::TakeUnfinished(CConstructGoal*& slot) {
  if (slot) return;
  CAiBuilding* u = settlement_->FindUnfinishedBuilding();
  if (!u) return;
  slot = new CConstructGoal(u->aiType, settlement_);
  u->goal = slot;
  slot->AttachBuilding(u);
  slot->SetWanted(7);
  slot->SetPriority(settlement_->MaxRatio());
  settlement_->RegisterGoal(slot);
}

int32_t CAiConstructionPlanner::BestCandidate(int32_t skip, float* value) const {
  int32_t best = -1;
  float top = 0.0f;
  for (int32_t t = 0; t < kTypes; ++t) {
    const CConstructGoal* c = candidate_[size_t(t)];
    // Candidates wait across calls of Plan, so eligibility is tested afresh here.
    if (t == skip || !c || !Eligible(c)) continue;
    const float v = c->BaseWeight() * c->Priority();
    // The comparison is strict, so on a tie the lower type wins: types 3 and 5 both at 2.0 give 3.
    if (best < 0 || v > top) {
      best = t;
      top = v;
    }
  }
  if (value) *value = best < 0 ? 0.0f : top;
  return best;
}

CConstructGoal* CAiConstructionPlanner::Admit(int32_t type, float* recorded) {
  if (type < 0) return nullptr;
  CConstructGoal* goal = candidate_[size_t(type)];
  // Emptying the slot lets the next proposal of this type move up on a later Plan.
  candidate_[size_t(type)] = nullptr;
  *recorded = goal->BaseWeight() * goal->Priority();
  goal->SetWanted(7);
  settlement_->RegisterGoal(goal);
  return goal;
}

void CAiConstructionPlanner::WeighActive(CConstructGoal* goal, float e) {
  if (!goal) return;
  const CAiSettlement& s = *settlement_;
  const int32_t race = goal->Race();
  // Race 6 builds unconditionally, race 2 needs area 6 ready and the others area 0. Until then the
  // goal keeps its slot but asks for no units and has no priority.
  const bool builds = race == 6 || (race == 2 ? s.AreaReady(6) != 0 : s.AreaReady(0) != 0);
  goal->SetWanted(builds ? 7 : 0);
  goal->SetClaimAndPriority(builds ? e * 1.6f : 0.0f);
  goal->UpdateDemand();
}

void CAiConstructionPlanner::Plan() {
  // An empty slot must not carry the priority of its former goal into the maximum below.
  if (!a_) priorityA_ = 0.0f;
  if (!b_) priorityB_ = 0.0f;
  TakeUnfinished(a_);
  TakeUnfinished(b_);
  for (int32_t t = 0; t < kTypes; ++t) {
    auto& list = lists_[size_t(t)];
    // Only the front proposal is tested, so an ineligible one holds back those queued behind it.
    if (candidate_[size_t(t)] || list.empty() || !Eligible(list.front())) continue;
    candidate_[size_t(t)] = list.front();
    list.pop_front();
  }
  float best = 0.0f;
  const int32_t f = BestCandidate(-1, &best);
  // Skips the best type, so the two picks differ; if f is -1, g is -1 as well.
  const int32_t g = BestCandidate(f, nullptr);
  const CAiSettlement& s = *settlement_;
  if (s.layoutFree && s.IsBuildingAllowed()) {
    if (!a_ && !b_) {
      a_ = Admit(f, &priorityA_);
      b_ = Admit(g, &priorityB_);
    } else if (!a_) {
      a_ = Admit(f, &priorityA_);
    } else if (!b_) {
      b_ = Admit(f, &priorityB_);
    }
  }
  // Both active goals share the highest value among the candidates and recorded priorities. With a
  // best of 3.0 and priorityA_ at 5.0, e is 5.0 and each goal that can build claims 8.0.
  float e = best;
  if (a_) e = std::max(e, priorityA_);
  if (b_) e = std::max(e, priorityB_);
  WeighActive(a_, e);
  WeighActive(b_, e);
}

void CAiGoal::DropLinkedConstruction() {
  if (auto* linked = static_cast<CConstructGoal*>(linked_)) {
    // Both links are cut before Discard, so neither it nor the destructor writes back into this
    // goal.
    linked_ = nullptr;
    linked->SetOwner(nullptr);
    linked->Discard();
  }
}
