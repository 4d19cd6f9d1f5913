#pragma once
// New buildings for a settlement: a construction goal chooses the race that
// builds, has the world place a site at the settlement's anchor, sends its
// builders there and deletes itself when the building is done or no site
// is found. The construction planner admits at most two proposals at once.

#include <array>
#include <cstddef>
#include <cstdint>
#include <list>

#include "ai/AiGoal.h"

class CAiBuilding;

class CConstructGoal : public CAiGoal {
 public:
  CConstructGoal(int32_t aiType, CAiSettlement* settlement);
  // Leaves the building, the construction planner and the assigner.
  ~CConstructGoal() override;

  int32_t GetX() const override;
  int32_t GetY() const override;
  void Update() override;
  void DetachBuilding(CAiBuilding* record) override;
  int32_t GetBuildingType() const override { return aiType_; }
  void WalkOwnState(IStateVisitor& v) const override;

  void AttachBuilding(CAiBuilding* record);
  // The owner forgets it, then it deletes itself.
  void Discard();
  // The world's test of a placed site.
  bool AcceptsSite(int32_t x, int32_t y) const;

  void SetOwner(CAiGoal* owner) { owner_ = owner; }
  CAiGoal* Owner() const { return owner_; }
  int32_t Race() const { return race_; }
  CAiBuilding* Building() const { return building_; }

  // First tag of the building types any race may build.
  static constexpr int32_t kAnyRace = 40;

 private:
  // False when the goal is gone.
  bool PlaceSite();

  int32_t aiType_;
  int32_t race_;
  CAiBuilding* building_ = nullptr;
  int32_t siteZone_ = -1;
  CAiGoal* owner_ = nullptr;
};

class CAiConstructionPlanner {
 public:
  static constexpr int kTypes = 13;
  explicit CAiConstructionPlanner(CAiSettlement* settlement) : settlement_(settlement) {}

  void Propose(CConstructGoal* goal);
  void Withdraw(CConstructGoal* goal);
  void Plan();

  CConstructGoal* ActiveA() const { return a_; }
  CConstructGoal* ActiveB() const { return b_; }
  CConstructGoal* Candidate(int32_t t) const { return candidate_[size_t(t)]; }
  const std::list<CConstructGoal*>& Proposals(int32_t t) const { return lists_[size_t(t)]; }

 private:
  bool Eligible(const CConstructGoal* goal) const;
  bool Buildable(const CConstructGoal* goal) const;
  void TakeUnfinished(CConstructGoal*& slot);
  // The type of the best eligible candidate other than `skip`; -1 none.
  int32_t BestCandidate(int32_t skip, float* value) const;
  CConstructGoal* Admit(int32_t type, float* recorded);
  void WeighActive(CConstructGoal* goal, float e);

  CAiSettlement* settlement_;
  std::array<std::list<CConstructGoal*>, kTypes> lists_;
  std::array<CConstructGoal*, kTypes> candidate_{};
  CConstructGoal* a_ = nullptr;
  CConstructGoal* b_ = nullptr;
  float priorityA_ = 0.0f, priorityB_ = 0.0f;
};
