#pragma once
// The goals that staff one building of an AI type: they find a free
// building of the type or have one built (through a linked construction
// goal), then send their units to work in it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ai/AiGoal.h"

class CAiBuilding;
class CConstructGoal;

// A goal tied to one building record: it stands where the building stands,
// has it built through a linked construction goal, and on going leaves
// both.
class CAiSitedGoal : public CAiGoal {
 public:
  using CAiGoal::CAiGoal;
  // The building forgets it; a linked construction goal is discarded.
  ~CAiSitedGoal() override;

  int32_t GetX() const override;
  int32_t GetY() const override;

 protected:
  CConstructGoal* LinkedConstruction() const;
  // Links a new construction goal of the AI type and asks for no units
  // meanwhile: without a site the settlement weighs it as a proposal; on a
  // site (a building not finished) it is registered at once, weighed as
  // this goal. The new goal.
  CConstructGoal* LinkConstruction(int32_t aiType, CAiBuilding* site = nullptr);

  CAiBuilding* building_ = nullptr;
};

class CAiBuildingGoal : public CAiSitedGoal {
 public:
  CAiBuildingGoal(CAiSettlement* settlement, int32_t kind, int32_t aiType, int32_t role, int32_t capacity);

  void Update() override;
  void DetachBuilding(CAiBuilding* record) override;
  int32_t GetBuildingType() const override { return aiType_; }
  void WalkOwnState(IStateVisitor& v) const override;

  // The building exists and is finished; otherwise wants nobody.
  bool IsReady();
  CAiBuilding* Building() const { return building_; }
  int32_t Capacity() const { return capacity_; }
  int32_t WorkerValue() const { return workerValue_; }
  void SetWorkerValue(int32_t v) { workerValue_ = v; }

 protected:
  // Hooks of the kinds that differ from the common pattern.
  virtual void OnFinishedBuilding() {}
  // Both pairs on later turns with the finished building.
  virtual float LaterBaseWeight() const;
  // A later turn with the finished building: its worker value and value,
  // then this goal's pairs.
  virtual void OnLaterTurn();
  // Every turn that finds a building, before anything else is done with it.
  virtual void OnHasBuilding() {}
  // The linked goal's first weight while the building is unfinished.
  virtual float LinkedWeight() const { return priority_ * baseWeight_; }
  // Last word before the arriving units get their orders.
  virtual void BeforeDispatch() {}

  int32_t aiType_;
  int32_t role_;
  int32_t capacity_;
  int32_t workerValue_ = 0;

 private:
  void FindOrPropose();
  void OnFinished();
};

// What handing units out over a planner's building goals left.
struct CAiHandOut {
  int32_t remaining = 0;  // units no goal took
  int32_t waiting = 0;    // goals whose building is not ready
  size_t reached = 0;     // goals gone through, the one that took the last included
};

// Hands `units` out over the goals in their order. A goal whose building is
// not ready asks for nobody at the claim of its rank (`claim(k)`); a ready
// one takes up to its capacity at the claim of a ready one (`claim(-1)`),
// then `onReady` has it. Once one has taken the last, those after it ask for
// nobody at no claim. `onIdle` has each goal that asks for nobody. The order
// of these calls is the planners' own: peers must hand out alike.
template <class Goal, class Claim, class OnReady, class OnIdle>
CAiHandOut HandOutUnits(const std::vector<Goal*>& goals, int32_t units, Claim claim, OnReady onReady, OnIdle onIdle) {
  CAiHandOut h;
  h.remaining = units;
  const auto idle = [&onIdle](Goal* goal, float claimFactor) {
    goal->SetClaimAndPriority(claimFactor);
    goal->UpdateDemand();
    goal->SetWorkerValue(0);
    goal->SetWanted(0);
    onIdle(goal);
  };
  for (; h.reached < goals.size(); ++h.reached) {
    Goal* goal = goals[h.reached];
    if (!goal->IsReady()) {
      idle(goal, claim(int32_t(h.reached)));
      ++h.waiting;
      continue;
    }
    const int32_t c = goal->Capacity();
    goal->SetClaimAndPriority(claim(-1));
    goal->UpdateDemand();
    const bool last = c >= h.remaining;
    if (!last) {
      h.remaining -= c;
      goal->SetWorkerValue(c);
    } else {
      goal->SetWorkerValue(std::max(h.remaining, 0));  // no negative number of units
    }
    onReady(goal);
    if (!last) continue;
    h.remaining = 0;
    for (size_t later = h.reached + 1; later < goals.size(); ++later) {
      idle(goals[later], 0.0f);
      if (!goals[later]->IsReady()) ++h.waiting;
    }
    ++h.reached;
    break;
  }
  return h;
}
