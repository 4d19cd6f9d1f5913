#pragma once
// The goals that staff one building of an AI type: they find a free
// building of the type or have one built (through a linked construction
// goal), then send their units to work in it.

#include <cstdint>

#include "ai/AiGoal.h"

class CAiBuilding;
class CConstructGoal;

class CAiBuildingGoal : public CAiGoal {
 public:
  CAiBuildingGoal(CAiSettlement* settlement, int32_t kind, int32_t aiType, int32_t role, int32_t capacity);
  // The building forgets it; a linked construction goal is discarded.
  ~CAiBuildingGoal() override;

  int32_t GetX() const override;
  int32_t GetY() const override;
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
  CConstructGoal* LinkedConstruction() const;

  int32_t aiType_;
  int32_t role_;
  int32_t capacity_;
  int32_t workerValue_ = 0;
  CAiBuilding* building_ = nullptr;

 private:
  void FindOrPropose();
  void OnFinished();
};
