#pragma once
// The settlement's breeding houses: each breeding goal staffs one house with
// a father and a mother of the categories whose young the settlement wants
// most; the planner grows the list while creatures are lacking.

#include <cstdint>
#include <utility>
#include <vector>

#include "ai/AiGoalBuilding.h"

class CBreedGoal : public CAiBuildingGoal {
 public:
  static constexpr uint32_t kMales = 0x3CADB72;   // 1 4 5 6 8 9 11 12 14 15 17 19 22..25
  static constexpr uint32_t kFemales = 0x35248C;  // 2 3 7 10 13 16 18 20 21
  static constexpr int32_t kRole = 8;

  explicit CBreedGoal(CAiSettlement* settlement);
  // Working counts of the units it still holds go back.
  ~CBreedGoal() override;

  // One of each: a male only while it lacks a male, a female only while it
  // lacks a female.
  bool AcceptsUnit(const CAiUnit* unit) const override;
  void UpdateDemand() override;
  void ReleaseUnit(CAiUnit* unit) override;
  void AddUnit(CAiUnit* unit) override;
  void WalkOwnState(IStateVisitor& v) const override;

  void ReleaseAll();
  // Units of neither mask in use go, one at a time.
  void ReleaseMisfits();
  // The settlement holds a unit of the mask's lowest category that is not
  // at work in a breeding house, besides one.
  bool HasSpare(uint32_t mask) const;

  static bool IsMale(uint32_t categoryBit) { return (categoryBit & kMales) != 0; }

  uint8_t HasMale() const { return hasMale_; }
  uint8_t HasFemale() const { return hasFemale_; }
  uint32_t Offspring() const { return offspring_; }
  uint32_t MaleMask() const { return maleMask_; }
  uint32_t FemaleMask() const { return femaleMask_; }
  uint32_t FatherMask() const { return fatherMask_; }
  uint32_t MotherMask() const { return motherMask_; }
  // The planner's choice of young: its bit, father and mother masks.
  void SetOffspring(uint32_t bit, uint32_t father, uint32_t mother);

 protected:
  void OnLaterTurn() override;
  float LinkedWeight() const override { return 4.0f * priority_ * baseWeight_; }
  void BeforeDispatch() override { ReleaseMisfits(); }
  void OnMaskDropped(CAiUnit* unit) override { Uncount(unit); }

 private:
  // The working-by-category count of the settlement goes with each unit
  // held; the category is kept as counted, as a leader changes category.
  void Uncount(CAiUnit* unit);
  void RefreshSexes();
  void AdjustMasks();

  std::vector<std::pair<CAiUnit*, int32_t>> counted_;  // in order of arrival
  uint8_t hasMale_ = 0;
  uint8_t hasFemale_ = 0;
  uint32_t offspring_ = 0;
  uint32_t maleMask_ = 0;
  uint32_t femaleMask_ = 0;
  uint32_t fatherMask_ = 0;
  uint32_t motherMask_ = 0;
};

class CAiBreedingPlanner {
 public:
  explicit CAiBreedingPlanner(CAiSettlement* settlement) : settlement_(settlement) {}
  // Its goals are registered: the assigner owns them and deletes them with
  // the settlement.
  void Plan();
  void ChooseOffspring(CBreedGoal* goal);
  const std::vector<CBreedGoal*>& Goals() const { return goals_; }
  int32_t Remaining() const { return remaining_; }
  void WalkState(IStateVisitor& v) const;

 private:
  CAiSettlement* settlement_;
  std::vector<CBreedGoal*> goals_;
  int32_t remaining_ = 0;
};
