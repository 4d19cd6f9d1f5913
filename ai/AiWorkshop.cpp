/*
 * Shares out each processed good's shortage among the goals that staff its workshops and decides
 * when another goal is due. Plan takes the goods slots from 5 upward; PlanSlot serves one slot's
 * goals in list order and then adds at most one new goal. The lists and remainders have six
 * entries, so slots must not run past 10. A new goal goes both into the planner's list and to the
 * settlement's register.
 */
#include "ai/AiWorkshop.h"

#include "ai/AiRecord.h"
#include "ai/AiSettlement.h"
#include "ai/AiTables.h"
#include "data/TypeQueries.h"
#include "world/GameObject.h"
#include "world/StateWalk.h"

namespace {
// A workshop produces only with every worker slot filled: one worker in a
// building of two would stand inside for ever, so a ready goal wants one
// worker per slot (at least one).
int32_t SlotsToFill(const CWorkshopGoal& goal) {
  const CAiBuilding* record = goal.Building();
  const CGameObject* o = record ? record->GetObject() : nullptr;
  const StockState* p = o && o->HasStore() ? o->store.production.get() : nullptr;
  return p && p->actorCounters.size() > 1 ? int32_t(p->actorCounters.size()) : 1;
}
}  // namespace

CWorkshopGoal::CWorkshopGoal(int32_t index, CAiSettlement* settlement)
    : CAiBuildingGoal(settlement, kWorkshop, AiTable_KindOfSlot(index), 3,
                      CAiSettlement::kStockDivisor[size_t(5 + index)]),
      index_(index) {
  wanted_ = 0;
}

void CWorkshopGoal::OnFinishedBuilding() { SetMask(AiTable_WorkerMask(building_->race, building_->aiType)); }

float CWorkshopGoal::LaterBaseWeight() const { return 4.5f * building_->weightB; }

void CWorkshopGoal::WalkOwnState(IStateVisitor& v) const {
  v.I32("index", index_);
  CAiBuildingGoal::WalkOwnState(v);
}

void CAiWorkshopPlanner::Plan() {
  for (int32_t i = 5; i < CAiSettlement::kSlots; ++i) PlanSlot(i);
}

void CAiWorkshopPlanner::PlanSlot(int32_t i) {
  CAiSettlement& s = *settlement_;
  const int32_t j = i - 5;
  auto& list = goals_[size_t(j)];
  // The shortage shrinks as ready goals take it: target 30, stock 10 and capacities 8, 8, 8 give
  // worker values 8, 8 and 4, and 0 remains.
  int32_t r = s.StockTarget(i) - s.Stock(i);
  int32_t waiting = 0, ready = 0, workers = 0;
  size_t k = 0;
  for (; k < list.size(); ++k) {
    CWorkshopGoal* goal = list[k];
    if (!goal->IsReady()) {
      ++waiting;
      goal->SetClaimAndPriority(s.StockFactor(i, int32_t(k)));
      goal->UpdateDemand();
      goal->SetWorkerValue(0);
      goal->SetWanted(0);
      continue;
    }
    ++ready;
    workers += goal->Assigned();
    const int32_t c = goal->Capacity();
    goal->SetClaimAndPriority(s.StockFactor(i, 0));
    goal->UpdateDemand();
    goal->SetWanted(SlotsToFill(*goal));
    if (c < r) {
      r -= c;
      goal->SetWorkerValue(c);
      continue;
    }
    goal->SetWorkerValue(r);
    r = 0;
    // Goals behind the one that covers the rest stay listed but lose their claim, worker value and
    // wanted workers.
    for (size_t later = k + 1; later < list.size(); ++later) {
      CWorkshopGoal* rest = list[later];
      if (!rest->IsReady()) ++waiting;
      rest->SetClaimAndPriority(0.0f);
      rest->UpdateDemand();
      rest->SetWorkerValue(0);
      rest->SetWanted(0);
    }
    ++k;
    break;
  }
  remaining_[size_t(j)] = r;
  const int32_t n = int32_t(list.size());
  const int32_t kind = AiTable_KindOfSlot(j);
  const int32_t built = s.GetBuildingCount(i - 4);
  const int32_t creatures = s.CreatureCount();
  // The goal count must stay below creatures / 64 + 1, so 130 creatures allow three goals.
  // Workshops already standing without a goal ease the staffing and raw-building tests, but not
  // this cap.
  const bool wantMore = n < s.GetWantedBuildings(kind) && r > 0 && waiting == 0 && (workers >= ready || n < built) &&
                        n < creatures / 64 + 1 && (i > 8 || s.CountRawBuildings() < creatures / 16 + 2 || n < built);
  if (!wantMore) return;
  auto* goal = new CWorkshopGoal(j, settlement_);
  goal->SetPriority(s.StockFactor(i, int32_t(k)));
  list.push_back(goal);
  s.RegisterGoal(goal);
}
