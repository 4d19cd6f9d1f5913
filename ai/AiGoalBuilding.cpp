/*
 * Ties a goal to one building and has that building constructed when there is none. Each Update
 * looks for a free building of the type or keeps a linked construction goal going, then sets
 * weights and sends arriving units to work with order 19. While construction is linked, the goal's
 * own mask is zeroed and the construction goal carries its weight. The building and the
 * construction goal both point back here, so those links must be cut before this goal goes.
 */
#include "ai/AiGoalBuilding.h"

#include "ai/AiConstruct.h"
#include "ai/AiRecord.h"
#include "ai/AiSettlement.h"
#include "ai/AiTables.h"
#include "world/StateWalk.h"

CAiSitedGoal::~CAiSitedGoal() {
  if (building_ && building_->goal == this) building_->goal = nullptr;
  DropLinkedConstruction();
}

int32_t CAiSitedGoal::GetX() const { return building_ ? building_->GetX() : 0; }
int32_t CAiSitedGoal::GetY() const { return building_ ? building_->GetY() : 0; }

CConstructGoal* CAiSitedGoal::LinkedConstruction() const { return static_cast<CConstructGoal*>(linked_); }

CConstructGoal* CAiSitedGoal::LinkConstruction(int32_t aiType, CAiBuilding* site) {
  auto* goal = new CConstructGoal(aiType, settlement_);
  goal->SetOwner(this);
  linked_ = goal;
  if (site) {
    goal->AttachBuilding(site);
    goal->SetPairs(priority_ * baseWeight_, 1.0f);
  }
  // A zero mask matches no category, so the units held so far are dropped and no new ones are
  // accepted.
  SetMask(0);
  if (site)
    settlement_->RegisterGoal(goal);
  else
    settlement_->ProposeConstruction(goal);
  return goal;
}

CAiBuildingGoal::CAiBuildingGoal(CAiSettlement* settlement, int32_t kind, int32_t aiType, int32_t role,
                                 int32_t capacity)
    : CAiSitedGoal(settlement, kind), aiType_(aiType), role_(role), capacity_(capacity) {}

float CAiBuildingGoal::LaterBaseWeight() const { return building_->weightB; }

// Has a side effect: a missing or unfinished building sets the wanted count to 0, which releases
// the assigned units.
bool CAiBuildingGoal::IsReady() {
  if (building_ && building_->IsFinished()) return true;
  SetWanted(0);
  return false;
}

void CAiBuildingGoal::FindOrPropose() {
  CAiSettlement& s = *settlement_;
  if (!building_) building_ = s.FindFreeBuildingOfKind(aiType_);
  if (!building_ && !linked_) {
    LinkConstruction(aiType_);
  } else if (!building_) {
    // The proposal is still pending, so its weight follows this goal's current priority.
    linked_->SetPairs(priority_ * baseWeight_, 1.0f);
  }
  // Covers a building found half built: construction continues on that site and no new one is
  // proposed.
  if (building_ && !building_->IsFinished() && !linked_) LinkConstruction(aiType_, building_);
}

void CAiBuildingGoal::OnFinished() {
  OnFinishedBuilding();
  if (CConstructGoal* linked = LinkedConstruction()) {
    // The construction goal goes by itself once done; forgotten both ways,
    // so it never reaches back to this goal if this one goes first.
    linked_ = nullptr;
    linked->SetOwner(nullptr);
    return;
  }
  // A building that already names a goal is past its first turn. The first turn sets the worker
  // mask and orders the front working unit in; later turns only refresh values and weights.
  if (building_->goal) {
    OnLaterTurn();
  } else {
    SetPairs(priority_ * baseWeight_, 1.0f);
    building_->level = workerValue_;
    building_->SetValue(priority_);
    SetMask(AiTable_WorkerMask(building_->race, building_->aiType));
    if (!working_.empty()) {
      working_.front()->SetRole(role_);
      Order(working_.front(), 19, building_->GetObject());
    }
  }
  building_->goal = this;
}

void CAiBuildingGoal::OnLaterTurn() {
  building_->level = workerValue_;
  building_->SetValue(priority_);
  SetPairs(priority_, LaterBaseWeight());
}

void CAiBuildingGoal::Update() {
  if (!settlement_) return;
  FindOrPropose();
  if (!building_) return;
  OnHasBuilding();
  if (building_->IsFinished()) {
    OnFinished();
  } else {
    building_->level = 0;
    if (linked_) {
      linked_->SetPairs(LinkedWeight(), 1.0f);
      // While building goes on, the record answers to the construction goal and not to this one.
      building_->goal = linked_;
    }
  }
  BeforeDispatch();
  Dispatch(role_, 19, building_->GetObject());
}

// With the building and the construction link gone, the next Update starts the search again.
void CAiBuildingGoal::DetachBuilding(CAiBuilding* record) {
  if (record) record->goal = nullptr;
  building_ = nullptr;
  DropLinkedConstruction();
}

void CAiBuildingGoal::WalkOwnState(IStateVisitor& v) const {
  v.I32("aiType", aiType_);
  v.I32("workerValue", workerValue_);
  v.I32("capacity", capacity_);
  v.I32("building", building_ ? building_->ObjectId() : -1);
}
