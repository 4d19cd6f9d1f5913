/*
 * Matches the stock of a settlement's finished buildings against their needs, slot by slot, and
 * reports unmet raw needs to the settlement. The gather planner turns the settlement's first
 * demand, its areas and its number of creatures into a wanted count, a claim and, for food, a unit
 * mask for each raw slot's goal. It then sees to the supply goal, using the food amount just
 * worked out. The goals themselves plan nothing: their Update only sends arriving units off with
 * an order. The planner keeps plain pointers to registered goals and reuses them on every pass.
 */
#include "ai/AiGather.h"

#include <algorithm>
#include <list>

#include "ai/AiRecord.h"
#include "ai/AiSettlement.h"
#include "ai/AiTables.h"
#include "ai/WorldAccess.h"
#include "world/StateWalk.h"

CGatherGoal::CGatherGoal(int32_t slot, CAiSettlement* settlement) : CAiGoal(settlement, kGather), slot_(slot) {
  mask_ = AiTable_GatherMask(slot);
}

int32_t CGatherGoal::GetX() const { return settlement_ ? settlement_->CentreX() : 0; }
int32_t CGatherGoal::GetY() const { return settlement_ ? settlement_->CentreY() : 0; }
void CGatherGoal::Update() { Dispatch(2, 18, nullptr, nullptr, slot_); }
void CGatherGoal::WalkOwnState(IStateVisitor& v) const { v.I32("slot", slot_); }

CSupplyGoal::CSupplyGoal(CAiBuilding* storehouse, CAiSettlement* settlement)
    : CAiGoal(settlement, kSupply), storehouse_(storehouse) {
  mask_ = AiTable_CategoryMask(4);
  // Whole-number division: a count of 8 asks for 2 units, a count below 3 for none.
  wanted_ = settlement ? settlement->GetS2Count() / 3 : 0;
}

int32_t CSupplyGoal::GetX() const { return settlement_ ? settlement_->CentreX() : 0; }
int32_t CSupplyGoal::GetY() const { return settlement_ ? settlement_->CentreY() : 0; }
void CSupplyGoal::Update() { Dispatch(6, 38, nullptr, storehouse_ ? storehouse_->GetObject() : nullptr); }
void CSupplyGoal::WalkOwnState(IStateVisitor& v) const {
  v.I32("storehouse", storehouse_ ? storehouse_->ObjectId() : -1);
}

// ---- goods balance

void CAiGoodsBalance::Plan() {
  if (settlement_->Buildings().empty()) return;
  for (int32_t c = 0; c < CAiSettlement::kSlots; ++c) Balance(c);
}

namespace {
// Highest slot priority first; an equal one goes after those listed.
void InsertByPriority(std::list<CAiBuilding*>& list, CAiBuilding* b, int32_t slot) {
  const float p = b->GetSlotPriority(slot);
  auto it = std::find_if(list.begin(), list.end(), [&](CAiBuilding* o) { return o->GetSlotPriority(slot) < p; });
  list.insert(it, b);
}
}  // namespace

// Pairs needers with holders on paper, highest priority first; no goods move. Needs of 5 and 4
// against lower-valued stocks of 3 and 4: the first takes 3 and 2, the second takes the remaining
// 2, and an unmet need of 2 is recorded for it.
void CAiGoodsBalance::Balance(int32_t c) {
  std::list<CAiBuilding*> needers, holders;
  for (CAiBuilding* b : settlement_->Buildings()) {
    if (!b->IsFinished()) continue;
    if (b->GetNeed(c) > 0) InsertByPriority(needers, b, c);
    if (b->stock[size_t(c)] > 0) InsertByPriority(holders, b, c);
  }
  auto stockOfFirst = [&] { return holders.empty() ? 0 : holders.front()->stock[size_t(c)]; };
  int32_t need = needers.empty() ? 0 : needers.front()->GetNeed(c);
  int32_t have = stockOfFirst();
  while (!needers.empty() && !holders.empty()) {
    // A holder that values the slot as much as the needer keeps its stock.
    if (holders.front()->GetSlotPriority(c) >= needers.front()->GetSlotPriority(c)) {
      holders.clear();
      break;
    }
    while (have < need && !holders.empty()) {
      holders.pop_front();
      need -= have;
      have = stockOfFirst();
    }
    if (holders.empty()) break;
    have -= need;
    needers.pop_front();
    need = needers.empty() ? 0 : needers.front()->GetNeed(c);
    // A used-up holder goes now, so the priority test at the top of the loop compares one that
    // still has stock.
    if (have == 0) {
      holders.pop_front();
      have = stockOfFirst();
    }
  }
  // Only raw slots can become gathering demand; for the others the result is dropped.
  if (c >= CAiSettlement::kRawSlots) return;
  bool first = true;
  for (CAiBuilding* b : needers) {
    // The first needer may have been served in part, so its remaining need counts; those behind it
    // are untouched and report their full need.
    settlement_->RecordRawDemand(b, c, first ? need : b->GetNeed(c));
    first = false;
  }
}

// ---- gather planner

int32_t CAiGatherPlanner::FoodAmount(int32_t a, uint32_t* mask) const {
  const CAiSettlement& s = *settlement_;
  const uint32_t has = s.CategoryMask();
  constexpr uint32_t kHerders = 0xAA;      // 1, 3, 5, 7
  constexpr uint32_t kFishers = 0x500;     // 8, 10
  constexpr uint32_t kFarmers = 0x19680A;  // 1, 3, 11, 13, 14, 16, 19, 20
  int32_t b = 0;
  uint32_t m = 0;
  if (s.AreaReady(2) != 0 && (has & kHerders)) {
    b += s.AreaReady(2);
    m |= kHerders;
  }
  if (s.AreaReady(3) != 0 && (has & kFishers)) {
    b += s.AreaReady(3);
    m |= kFishers;
  }
  // Unlike the other sources, this one is not checked against the categories the settlement has.
  if (s.AreaReady(4) != 0) {
    b += s.AreaReady(4);
    m |= kAnyFood;
  }
  if (s.AreaReady(7) != 0 && (has & kFarmers)) {
    b += s.AreaReady(7);
    m |= kFarmers;
  }
  *mask = m;
  // Capped by what the gatherers can use: a divisor of 3 and 2 gatherers give at most 6, however
  // large the areas are.
  return std::min(b, s.StockDivisor(2) * a);
}

void CAiGatherPlanner::Plan() {
  CAiSettlement& s = *settlement_;
  // The most gatherers one slot may ask for: 11 creatures give 2, and fewer than 8 still give 1.
  const int32_t a = std::max(1, s.CreatureCount() / 4);
  int32_t food = 0;
  for (int32_t i = 0; i < CAiSettlement::kRawSlots; ++i) {
    int32_t b = 0;
    uint32_t m = 0;
    if (i != 2) {
      const int32_t d = std::min(s.StockDivisor(i) * a, s.GetArea(i));
      b = std::min(s.FirstDemand().amount[size_t(i)], d);
    } else {
      b = food = FoodAmount(a, &m);
    }
    CGatherGoal*& goal = goals_[size_t(i)];
    if (!goal) {
      goal = new CGatherGoal(i, settlement_);
      s.RegisterGoal(goal);
    }
    if (b > 0) {
      // The mask comes before the wanted count, so units that no longer fit leave first and
      // SetWanted releases only a true surplus.
      if (i == 2) goal->SetMask(m);
      // The added 1 gives even a small amount one gatherer. An amount of 7 with a divisor of 3
      // asks for 3, unless the limit is lower.
      goal->SetWanted(std::min(a, b / s.StockDivisor(i) + 1));
      goal->SetClaimAndPriority(s.FirstDemand().value[size_t(i)]);
    } else {
      if (i == 2) goal->SetMask(kAnyFood);
      goal->SetWanted(0);
      goal->SetClaimAndPriority(0.0f);
    }
    // SetClaimAndPriority does not recompute anything, so the units' values would otherwise keep
    // the old priority.
    goal->UpdateDemand();
    s.SetGathererCount(i, goal->Assigned());
  }
  PlanSupply(food);
}

void CAiGatherPlanner::PlanSupply(int32_t food) {
  CAiSettlement& s = *settlement_;
  CAiBuilding* storehouse = s.FindReadyStorehouse();
  // A supply goal whose storehouse left the settlement would carry to a
  // record that is gone: it goes, and a new one serves the storehouse found.
  if (supply_ && (!storehouse || std::find(s.Buildings().begin(), s.Buildings().end(), supply_->Storehouse()) ==
                                     s.Buildings().end())) {
    // Deleting the goal also unregisters it and frees its units through the base destructor.
    delete supply_;
    supply_ = nullptr;
  }
  if (!storehouse || supply_) return;
  supply_ = new CSupplyGoal(storehouse, settlement_);
  s.RegisterGoal(supply_);
  const bool winter = s.World() && s.World()->GetSeason() != 0;
  // Set only when the goal is made; an existing supply goal keeps its priority when the season or
  // the food changes.
  supply_->SetPriority(winter || food < 2 ? 10.0f : 1.5f);
}
