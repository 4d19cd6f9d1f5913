#pragma once
// A settlement's work assigner: once per planning turn it frees units that
// stand idle in a role, hands units to goals by claim, category and
// distance, sums up what the goals still lack per category and runs every
// goal's update.

#include <cstdint>
#include <list>

class CAiGoal;
class CAiSettlement;
class CAiUnit;

class CAiAssigner {
 public:
  CAiAssigner(std::list<CAiUnit*>* units, CAiSettlement* settlement);
  // Deletes every goal still registered.
  ~CAiAssigner();
  CAiAssigner(const CAiAssigner&) = delete;
  CAiAssigner& operator=(const CAiAssigner&) = delete;

  // In front of the first goal of lower claim; equal claims keep their
  // order of insertion.
  void InsertGoal(CAiGoal* goal);
  // Unlinks the goal; it is not deleted.
  void RemoveGoal(CAiGoal* goal);
  void RemoveUnit(CAiUnit* unit);
  void AddDemand(CAiGoal* goal);
  void Assign();
  // Deletes every goal; a goal deleted on the way by another leaves first.
  void DeleteGoals();

  const std::list<CAiGoal*>& Goals() const { return goals_; }

  // A unit changed goal or role within this many ticks only goes to army
  // and expedition goals.
  static constexpr uint32_t kSettleTicks = 2;

 private:
  void FreeIdleUnits();
  CAiUnit* BestUnitFor(CAiGoal* goal) const;
  bool Contains(const CAiGoal* goal) const;
  void Reinsert(CAiGoal* goal);
  void AddDemands();

  CAiSettlement* settlement_;
  std::list<CAiGoal*> goals_;   // owned; highest claim first
  std::list<CAiUnit*>* units_;  // the settlement's
};
