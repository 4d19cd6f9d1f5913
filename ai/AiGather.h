#pragma once
// The raw side of a settlement's economy: the goods balance finds which
// finished buildings lack what and reports the unmet raw needs; the gather
// planner keeps one gather goal per raw resource and the goal that carries
// to the storehouse.

#include <array>
#include <cstddef>
#include <cstdint>

#include "ai/AiGoal.h"

class CAiBuilding;
class CAiSettlement;

// Gathers the raw resource of its slot (order 18); its place is the
// settlement centre.
class CGatherGoal : public CAiGoal {
 public:
  CGatherGoal(int32_t slot, CAiSettlement* settlement);
  int32_t GetX() const override;
  int32_t GetY() const override;
  void Update() override;
  void WalkOwnState(IStateVisitor& v) const override;
  int32_t Slot() const { return slot_; }

 private:
  int32_t slot_;
};

// Carries to the storehouse (order 38).
class CSupplyGoal : public CAiGoal {
 public:
  CSupplyGoal(CAiBuilding* storehouse, CAiSettlement* settlement);
  int32_t GetX() const override;
  int32_t GetY() const override;
  void Update() override;
  void WalkOwnState(IStateVisitor& v) const override;
  CAiBuilding* Storehouse() const { return storehouse_; }

 private:
  CAiBuilding* storehouse_;
};

class CAiGoodsBalance {
 public:
  explicit CAiGoodsBalance(CAiSettlement* settlement) : settlement_(settlement) {}
  void Plan();

 private:
  void Balance(int32_t slot);
  CAiSettlement* settlement_;
};

class CAiGatherPlanner {
 public:
  // Its goals are registered: the assigner owns them.
  explicit CAiGatherPlanner(CAiSettlement* settlement) : settlement_(settlement) {}
  void Plan();

  CGatherGoal* Goal(int32_t slot) const { return goals_[size_t(slot)]; }
  CSupplyGoal* Supply() const { return supply_; }

  // The food categories any source feeds.
  static constexpr uint32_t kAnyFood = 0x1F6DAA;

 private:
  int32_t FoodAmount(int32_t a, uint32_t* mask) const;
  void PlanSupply(int32_t food);
  CAiSettlement* settlement_;
  std::array<CGatherGoal*, 5> goals_{};
  CSupplyGoal* supply_ = nullptr;
};
