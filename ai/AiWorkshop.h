#pragma once
// The workshops of processed goods: one list of staffing goals per goods
// slot, grown while the settlement lacks the goods and the goals it has
// are staffed.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ai/AiGoalBuilding.h"

class CWorkshopGoal : public CAiBuildingGoal {
 public:
  // Goods index j: slot 5 + j.
  CWorkshopGoal(int32_t index, CAiSettlement* settlement);
  int32_t Index() const { return index_; }
  void WalkOwnState(IStateVisitor& v) const override;

 protected:
  void OnFinishedBuilding() override;
  float LaterBaseWeight() const override;

 private:
  int32_t index_;
};

class CAiWorkshopPlanner {
 public:
  static constexpr int kGoods = 6;
  // Its goals are registered: the assigner owns them.
  explicit CAiWorkshopPlanner(CAiSettlement* settlement) : settlement_(settlement) {}
  void Plan();
  const std::vector<CWorkshopGoal*>& Goals(int32_t index) const { return goals_[size_t(index)]; }
  int32_t Remaining(int32_t index) const { return remaining_[size_t(index)]; }

 private:
  void PlanSlot(int32_t slot);
  std::array<int32_t, kGoods> remaining_{};
  CAiSettlement* settlement_;
  std::array<std::vector<CWorkshopGoal*>, kGoods> goals_;
};
