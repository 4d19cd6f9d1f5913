/*
 * Staffs breeding houses with pairs and chooses what they breed. Each goal records the units it
 * holds in counted_, which drives both the settlement's working counts and the flags for which sex
 * is present; those flags and the two masks decide whom it accepts next. On later turns the masks
 * narrow to the chosen parents or widen to any parent, and units that no longer fit are released
 * before dispatch. The planner picks young by the demand the work assigner summed up and adds at
 * most one goal per call.
 */
#include "ai/AiBreeding.h"

#include <algorithm>

#include "ai/AiRecord.h"
#include "ai/AiSettlement.h"
#include "ai/AiTables.h"
#include "ai/WorldAccess.h"
#include "world/StateWalk.h"

CBreedGoal::CBreedGoal(CAiSettlement* settlement)
    : CAiBuildingGoal(settlement, kBreed, 0, kRole, CAiSettlement::kCreatureDivisor) {
  wanted_ = 0;
  // Both masks start at 0, so the goal accepts nobody until the planner sees this signal and
  // chooses young, or a later turn widens the masks.
  signal_ = 1;
}

CBreedGoal::~CBreedGoal() {
  // The base frees the units without slot 5: their counts go back here.
  while (!counted_.empty()) Uncount(counted_.front().first);
}

bool CBreedGoal::AcceptsUnit(const CAiUnit* unit) const {
  if (!unit) return false;
  const uint32_t c = unit->categoryBit;
  if (hasMale_ && hasFemale_) return false;
  if (hasMale_) return (c & femaleMask_) != 0;
  if (hasFemale_) return (c & maleMask_) != 0;
  return (c & (maleMask_ | femaleMask_)) != 0;
}

void CBreedGoal::UpdateDemand() {
  // With two units assigned the demand drops to zero, while the units already held keep their full
  // value.
  demand_ = assigned_ > 1 ? 0.0f : baseWeight_;
  const float v = baseWeight_ * priority_;
  for (CAiUnit* unit : arriving_) unit->SetValue(v);
  for (CAiUnit* unit : working_) unit->SetValue(v);
}

void CBreedGoal::AddUnit(CAiUnit* unit) {
  if (settlement_ && unit) {
    const int32_t k = unit->Category();
    ++settlement_->WorkingByCategory(k);
    counted_.emplace_back(unit, k);
    // The flags are set at once, so a second unit of the same sex is refused right after the first
    // is added.
    RefreshSexes();
  }
  CAiGoal::AddUnit(unit);
}

void CBreedGoal::ReleaseUnit(CAiUnit* unit) {
  // Only a unit it holds gives its count back.
  Uncount(unit);
  CAiGoal::ReleaseUnit(unit);
}

void CBreedGoal::Uncount(CAiUnit* unit) {
  auto it = std::find_if(counted_.begin(), counted_.end(), [unit](const auto& e) { return e.first == unit; });
  // A unit not held changes nothing, so releasing it after its count has already gone back does
  // not subtract twice.
  if (it == counted_.end()) return;
  if (settlement_) --settlement_->WorkingByCategory(it->second);
  counted_.erase(it);
  RefreshSexes();
}

void CBreedGoal::RefreshSexes() {
  // Counted afresh because removing one male does not prove that none is left.
  hasMale_ = hasFemale_ = 0;
  for (const auto& [unit, k] : counted_) {
    if (IsMale(1u << k))
      hasMale_ = 1;
    else
      hasFemale_ = 1;
  }
}

// Both loops end only because ReleaseUnit takes the unit off its list.
void CBreedGoal::ReleaseAll() {
  while (!arriving_.empty()) ReleaseUnit(arriving_.front());
  while (!working_.empty()) ReleaseUnit(working_.front());
}

void CBreedGoal::ReleaseMisfits() {
  const uint32_t fit = maleMask_ | femaleMask_;
  auto misfit = [fit](const CAiUnit* u) { return (u->categoryBit & fit) == 0; };
  for (;;) {
    auto a = std::find_if(arriving_.begin(), arriving_.end(), misfit);
    if (a != arriving_.end()) {
      // A release changes the lists, so the search starts over instead of going on with old
      // iterators.
      ReleaseUnit(*a);
      continue;
    }
    auto w = std::find_if(working_.begin(), working_.end(), misfit);
    if (w == working_.end()) return;
    ReleaseUnit(*w);
  }
}

bool CBreedGoal::HasSpare(uint32_t mask) const {
  if (!settlement_) return false;
  const int32_t k = AiTable_LowestBit(mask);
  // One unit is kept back: with 5 of the category and 3 at work, 1 remains and there is a spare;
  // with 4 and 3 there is none.
  return settlement_->CategoryCount(k) - settlement_->WorkingByCategory(k) - 1 > 0;
}

void CBreedGoal::SetOffspring(uint32_t bit, uint32_t father, uint32_t mother) {
  offspring_ = bit;
  // With no young chosen the masks stay as they are until AdjustMasks opens them to all parents.
  if (!bit) return;
  maleMask_ = fatherMask_ = father;
  femaleMask_ = motherMask_ = mother;
}

void CBreedGoal::OnLaterTurn() {
  CAiBuildingGoal::OnLaterTurn();
  AdjustMasks();
}

// Choosy while the house still waits for its stock: a parent of the chosen
// young when the settlement can spare one, any parent otherwise.
void CBreedGoal::AdjustMasks() {
  if (!offspring_) {
    maleMask_ = kMales;
    femaleMask_ = kFemales;
    return;
  }
  if (building_->stockEnough) {
    // Only the mask of a missing sex is widened; a parent already in place keeps its mask.
    if (!hasMale_) maleMask_ = kMales;
    if (!hasFemale_) femaleMask_ = kFemales;
    return;
  }
  // A missing male opens the mask to all males when no chosen father can be spared. A male already
  // held works the other way: once a father can be spared, the mask narrows, and a held male of
  // another category becomes a misfit. If the father is category 4 (0x10), a held male of category
  // 6 (0x40) is released before the next dispatch.
  if (!hasMale_) {
    if (!HasSpare(fatherMask_)) maleMask_ = kMales;
  } else if (HasSpare(fatherMask_) && maleMask_ == kMales) {
    maleMask_ = fatherMask_;
  }
  if (!hasFemale_) {
    if (!HasSpare(motherMask_)) femaleMask_ = kFemales;
  } else if (HasSpare(motherMask_) && femaleMask_ == kFemales) {
    femaleMask_ = motherMask_;
  }
}

void CBreedGoal::WalkOwnState(IStateVisitor& v) const {
  CAiBuildingGoal::WalkOwnState(v);
  v.U8("hasMale", hasMale_);
  v.U8("hasFemale", hasFemale_);
  v.U32("offspring", offspring_);
  v.U32("maleMask", maleMask_);
  v.U32("femaleMask", femaleMask_);
  v.U32("fatherMask", fatherMask_);
  v.U32("motherMask", motherMask_);
}

// ---- the planner

void CAiBreedingPlanner::ChooseOffspring(CBreedGoal* goal) {
  CAiSettlement& s = *settlement_;
  float best = 0.0f;
  int32_t found = 0;
  // Leader categories (21..25) are never bred.
  for (int32_t y = 1; y <= 20; ++y) {
    const float d = s.CategoryDemand(y);
    // Demand must be above zero and strictly above the best so far, so the lowest category wins a
    // tie: demands of 2 for category 4 and 3.5 for both 7 and 9 choose 7. One of the two parents
    // in the settlement is enough.
    if (!(d > best) || !((AiTable_Mother(y, 0) | AiTable_Father(y, 0)) & s.CategoryMask())) continue;
    best = d;
    found = y;
  }
  if (!found) {
    goal->SetOffspring(0, 0, 0);
    return;
  }
  goal->SetOffspring(1u << found, AiTable_Father(found, 0), AiTable_Mother(found, 0));
}

void CAiBreedingPlanner::Plan() {
  CAiSettlement& s = *settlement_;
  int32_t workers = 0;
  const CAiHandOut h = HandOutUnits(
      goals_, s.CreatureTarget() - s.CreatureCount(), [&s](int32_t k) { return s.PopulationFactor(k); },
      [&](CBreedGoal* goal) {
        workers += goal->Assigned();
        // The choice holds until the signal is raised again; only then is the old pair let go and
        // a new one asked for.
        if (!goal->Signal()) return;
        ChooseOffspring(goal);
        goal->SetSignal(0);
        goal->SetWanted(2);
        goal->ReleaseAll();
        s.wantsCreature = 1;
      },
      [](CBreedGoal* goal) { goal->SetSignal(1); });
  remaining_ = h.remaining;
  if (h.waiting > 0) return;
  const int32_t n = int32_t(goals_.size());
  const int32_t b = s.GetBuildingCount(0);
  if (!s.atUnitLimit) {
    if ((h.remaining <= 0 || workers < n - 1) && n >= b) return;
    // More houses than goals pass both tests. Otherwise there must be fewer houses than one per
    // nine creatures: with 2 goals and 2 houses, 30 creatures (30 / 9 = 3) allow another goal,
    // while 20 (20 / 9 = 2) do not.
    if (n >= b && b >= s.CreatureCount() / 9) return;
  }
  // Without a house to staff or a house type to build, a goal would wait
  // for ever.
  if (!settlement_->CanHaveBuilding(0)) return;
  auto* goal = new CBreedGoal(settlement_);
  goal->SetPriority(s.PopulationFactor(int32_t(h.reached)));
  goals_.push_back(goal);
  s.RegisterGoal(goal);
}

void CAiBreedingPlanner::WalkState(IStateVisitor& v) const {
  v.BeginGroup("breeding");
  v.I32("remaining", remaining_);
  v.I32("goals", int32_t(goals_.size()));
  v.EndGroup();
}
