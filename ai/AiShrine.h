#pragma once
// The settlement's special building: one worker in it, taken out for a
// turn each time it reports.

#include <cstdint>

#include "ai/AiGoalBuilding.h"

class CSpecialGoal : public CAiBuildingGoal {
 public:
  static constexpr int32_t kRole = 4;
  // The mask is stored without releasing anyone.
  CSpecialGoal(CAiSettlement* settlement, int32_t aiType, uint32_t mask);

 protected:
  void OnHasBuilding() override;
  void OnLaterTurn() override;
};

class CAiSpecialPlanner {
 public:
  // Its goals are registered: the assigner owns them and deletes them with
  // the settlement.
  explicit CAiSpecialPlanner(CAiSettlement* settlement) : settlement_(settlement) {}
  void Plan();
  CSpecialGoal* GoalA() const { return a_; }
  CSpecialGoal* GoalB() const { return b_; }
  void WalkState(IStateVisitor& v) const;

 private:
  CAiSettlement* settlement_;
  CSpecialGoal* a_ = nullptr;
  CSpecialGoal* b_ = nullptr;
};
