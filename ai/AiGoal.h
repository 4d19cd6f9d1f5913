#pragma once
// What a computer clan wants done: a goal asks for units of some AI
// categories, carries a claim, and turns the units it gets into world
// orders. Goals never own their units: a unit's record names its goal and
// role, and the goal lists the unit.

#include <cstdint>
#include <list>
#include <utility>

class CAiBuilding;
class CAiSettlement;
class CAiUnit;
class CGameObject;
class IStateVisitor;

class CAiGoal {
 public:
  // Goal kinds.
  enum Kind : int32_t {
    kConstruct = 1,
    kGather = 2,
    kWorkshop = 3,
    kSpecial = 4,
    kPen = 5,
    kSupply = 6,
    kHunt = 7,
    kBreed = 8,
    kEnter = 10,
    kArmy = 11,
    kCommand = 12,
    kSiteBuild = 13,
    kZoneExpedition = 15,
    kGroupTask = 16,
    kEmbark = 17,
    kStorehouse = 18,
    kAgentTick = 19,
  };

  // Not registered anywhere; the maker registers it.
  CAiGoal(CAiSettlement* settlement, int32_t kind);
  // Unregisters from the settlement; every unit returns free (stopped when
  // the goal has a settlement).
  virtual ~CAiGoal();
  CAiGoal(const CAiGoal&) = delete;
  CAiGoal& operator=(const CAiGoal&) = delete;

  // ---- virtual slots 1..11
  virtual bool AcceptsUnit(const CAiUnit* unit) const;  // category bit in the mask
  virtual int32_t GetX() const { return 0; }
  virtual int32_t GetY() const { return 0; }
  virtual void UpdateDemand();
  // Frees the unit (no goal, role 0, value 0) and unlists it; no order.
  virtual void ReleaseUnit(CAiUnit* unit);
  // Lists the unit as arriving; it gets its order at the next update.
  virtual void AddUnit(CAiUnit* unit);
  virtual bool IsSatisfied() const;
  virtual void Update() {}
  // A record attached to this goal is being destroyed.
  virtual void DetachBuilding(CAiBuilding* record);
  // A working unit heard the type-39 notice.
  virtual void OnUnitNotice(CAiUnit*) {}
  // The AI type a building goal builds or uses; -1 for other goals.
  virtual int32_t GetBuildingType() const { return -1; }
  // This goal's own fields for the state walk (after the base's).
  virtual void WalkOwnState(IStateVisitor&) const {}

  // claim factor = priority = p, demand = base weight = 1, UpdateDemand.
  void SetPriority(float p);
  // Both pairs: claim factor = priority = p, demand = base weight = w;
  // UpdateDemand.
  void SetPairs(float p, float w);
  // Claim factor and priority only (no UpdateDemand).
  void SetClaimAndPriority(float p) {
    claimFactor_ = p;
    priority_ = p;
  }
  void SetWanted(int32_t n);
  void SetMask(uint32_t mask);
  // Stores the mask without releasing anyone.
  void StoreMask(uint32_t mask) { mask_ = mask; }

  // What the assigner ranks and compares with unit weights.
  float Claim() const { return demand_ * claimFactor_; }
  int32_t Kind() const { return kind_; }
  CAiSettlement* Settlement() const { return settlement_; }
  float Priority() const { return priority_; }
  float BaseWeight() const { return baseWeight_; }
  float Demand() const { return demand_; }
  float ClaimFactor() const { return claimFactor_; }
  int32_t Assigned() const { return assigned_; }
  int32_t Wanted() const { return wanted_; }
  uint32_t Mask() const { return mask_; }
  uint32_t PreviousMask() const { return previousMask_; }
  CAiGoal* Linked() const { return linked_; }
  void SetLinked(CAiGoal* goal) { linked_ = goal; }
  uint8_t Signal() const { return signal_; }
  void SetSignal(uint8_t v) { signal_ = v; }
  const std::list<CAiUnit*>& Arriving() const { return arriving_; }
  const std::list<CAiUnit*>& Working() const { return working_; }
  // Empties the working list without touching the units: they move on to
  // another goal.
  std::list<CAiUnit*> TakeWorking() { return std::exchange(working_, {}); }

  // Kind, weights, counts, masks and the units' object ids.
  void WalkState(IStateVisitor& v) const;

 protected:
  // Moves the arriving units to the working list, each with this goal, the
  // role and the order (code at target, second target, extra).
  void Dispatch(int32_t role, int32_t code, CGameObject* target, CGameObject* second = nullptr, int32_t extra = -1);
  // Gives one unit an order through the settlement's world access.
  void Order(CAiUnit* unit, int32_t code, CGameObject* target, CGameObject* second = nullptr, int32_t extra = -1) const;
  void Stop(CAiUnit* unit) const;
  // A unit that SetMask dropped, already unlisted and freed.
  virtual void OnMaskDropped(CAiUnit*) {}
  // The construction this goal asked for goes with it: it must not call
  // back into a goal that is gone.
  void DropLinkedConstruction();

  CAiSettlement* settlement_;
  int32_t kind_;
  std::list<CAiUnit*> arriving_;
  std::list<CAiUnit*> working_;
  float claimFactor_ = 1.0f;
  float demand_ = 1.0f;
  float priority_ = 1.0f;
  float baseWeight_ = 1.0f;
  int32_t assigned_ = 0;
  int32_t wanted_ = 1;
  uint32_t mask_ = 0;
  uint32_t previousMask_ = 0;
  CAiGoal* linked_ = nullptr;
  uint8_t signal_ = 0;
};
