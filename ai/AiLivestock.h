#pragma once
// The settlement's livestock: pen goals staff the pens while livestock is
// lacking, and in the hunting season a hunt goal has a spare animal
// slaughtered.

#include <cstdint>
#include <vector>

#include "ai/AiGoalBuilding.h"

class CPenGoal : public CAiBuildingGoal {
 public:
  explicit CPenGoal(CAiSettlement* settlement);
};

class CHuntGoal : public CAiGoal {
 public:
  static constexpr int32_t kRole = 7;
  explicit CHuntGoal(CAiSettlement* settlement);

  int32_t GetX() const override;
  int32_t GetY() const override;
  void Update() override;
  void WalkOwnState(IStateVisitor& v) const override;

  // The prey's object id, -1 for none. Kept by id: a slaughtered animal's
  // record is gone, and its address may serve another.
  int32_t PreyId() const { return preyId_; }
  int32_t LastPreyId() const { return lastPreyId_; }

 private:
  CAiUnit* FindPrey(int32_t id) const;

  int32_t preyId_ = -1;
  int32_t lastPreyId_ = -1;
};

class CAiLivestockPlanner {
 public:
  static constexpr float kHuntPriority = 5.0f;
  // Its goals are registered: the assigner owns them and deletes them with
  // the settlement.
  explicit CAiLivestockPlanner(CAiSettlement* settlement) : settlement_(settlement) {}
  void Plan();
  const std::vector<CPenGoal*>& Goals() const { return goals_; }
  CHuntGoal* Hunt() const { return hunt_; }
  int32_t Remaining() const { return remaining_; }
  void WalkState(IStateVisitor& v) const;

 private:
  void PlanHunt();

  int32_t remaining_ = 0;
  CAiSettlement* settlement_;
  std::vector<CPenGoal*> goals_;
  CHuntGoal* hunt_ = nullptr;
};
