// The trader's two goals: the storehouse goal, which finds or has built the
// settlement's storehouse, and the enter goal, which walks a creature into
// it to be sold.
#include "ai/AiConstruct.h"
#include "ai/AiMarketTrader.h"
#include "ai/AiRecord.h"
#include "ai/AiSettlement.h"
#include "world/StateWalk.h"

CStorehouseGoal::CStorehouseGoal(CAiSettlement* settlement) : CAiSitedGoal(settlement, kStorehouse) {
  mask_ = 0;
  wanted_ = 0;
  SetPairs(0.0f, 0.0f);
}

bool CStorehouseGoal::IsReady() const { return building_ && building_->IsFinished(); }

// A storehouse serves a settlement that stands: a band with no finished
// building (a war party, wolves on the prowl, a first site going up) keeps
// its builders for what it is building, and nothing is stored there yet.
bool CStorehouseGoal::MayPropose() const {
  const CAiSettlement& s = *settlement_;
  if (!s.IsBuildingAllowed()) return false;
  for (CAiBuilding* b : s.Buildings())
    if (b->IsFinished()) return true;
  return false;
}

void CStorehouseGoal::DropSpareProposal() {
  const CConstructGoal* linked = Construction();
  if (building_ && linked && linked->Building() != building_) DropLinkedConstruction();
}

void CStorehouseGoal::Update() {
  if (!settlement_) return;
  CAiSettlement& s = *settlement_;
  if (building_) {
    SetPairs(1.0f, 1.0f);
  } else {
    SetPairs(2.0f * s.MaxRatio(), 1.0f);
    building_ = s.FindFreeBuildingOfKind(kAiType);
  }
  CConstructGoal* linked = Construction();
  if (!building_) {
    if (linked) {
      linked->SetPairs(priority_ * baseWeight_, 1.0f);
    } else if (MayPropose()) {
      LinkConstruction(kAiType);
    }
    return;
  }
  // A proposal from before this storehouse turned up builds nothing here;
  // the trader drops it before the next pass.
  const bool attached = linked && linked->Building() == building_;
  if (!building_->IsFinished()) {
    if (!linked) linked = LinkConstruction(kAiType, building_);
    building_->level = 0;
    if (linked->Building() == building_) {
      linked->SetPairs(priority_ * baseWeight_, 1.0f);
      building_->goal = linked;
    } else if (!building_->goal) {
      building_->goal = this;  // held, so its loss reaches this goal
    }
    return;
  }
  // Finished. The construction ends at its own next update; until then it
  // stays linked, so that the building's loss still reaches it through
  // this goal, and the building names this goal already.
  if (!building_->goal || (attached && building_->goal == linked)) building_->goal = this;
}

void CStorehouseGoal::DetachBuilding(CAiBuilding* record) {
  if (record) record->goal = nullptr;
  if (building_ && building_ != record && building_->goal == this) building_->goal = nullptr;
  building_ = nullptr;
  DropLinkedConstruction();
}

void CStorehouseGoal::WalkOwnState(IStateVisitor& v) const {
  v.I32("building", building_ ? building_->ObjectId() : -1);
}

// ---- the enter goal

CEnterGoal::CEnterGoal(uint32_t mask, CAiBuilding* storehouse, CAiSettlement* settlement)
    : CAiGoal(settlement, kEnter), storehouse_(storehouse) {
  SetMask(mask);
  SetWanted(1);
}

int32_t CEnterGoal::GetX() const { return settlement_ ? settlement_->CentreX() : 0; }
int32_t CEnterGoal::GetY() const { return settlement_ ? settlement_->CentreY() : 0; }

void CEnterGoal::Update() {
  if (!settlement_) return;
  storehouse_ = settlement_->FindReadyStorehouse();
  if (!storehouse_) return;
  Dispatch(10, 32, storehouse_->GetObject());
}
