#pragma once
// A group agent keeps a handful of unit agents together. Its members are the
// units' agents, in rank order (the first member leads: its sight, footprint
// and clan stand for the group's). The formation gives each member a slot
// around the group's origin and walks the origin toward the target point.
// The group counts its members' reports to decide when the march may go on.

#include <cstdint>
#include <list>
#include <memory>

#include "behaviour/Agent.h"

class CAgentMsg;
class CAgentNode;
class CFormation;
class CGameObject;
class CGroupTask;
class IStateVisitor;

class CGroupAgent : public CAgent {
 public:
  CGroupAgent();
  ~CGroupAgent() override;

  // Agent operations.
  float GetPriority() override;
  // Origin + slot over the formation's slots (not scaled by the spread).
  void GetExtent(int32_t& x0, int32_t& y0, int32_t& x1, int32_t& y1) override;
  bool CanTakeUnit(CAgent* unit) override;
  bool CanTakeGroup(CAgent* group) override;
  bool AddUnitAgent(CAgent* unit) override;
  // Merges the other group's units into this one.
  bool AddGroupAgent(CAgent* group) override;
  bool AddOtherAgent(CAgent*) override { return false; }
  // A unit leaves: counts, joining list, slots; an emptied group deletes
  // itself (so the caller must not touch it after a last unit left).
  bool RemoveMember(CAgent* unit) override;
  int CountUnits() override { return MemberCount(); }
  void Update() override;
  uint8_t HandleMessage(CAgentMsg& message) override;
  // Stance 1 or 2; other values count as 1.
  void SetState(int32_t stance) override;

  // What the unit agents ask of their group.
  int GetSpread() const;
  // Origin + the slot listed for `unit` (not scaled); false for a non-member.
  bool GetMemberPlace(const CAgent* unit, int& x, int& y) const;
  bool IsHostile(CAgentNode* node);
  bool IsMarching();
  bool IsNotAllWaiting();
  bool AllAtPlaces();
  // An urgent attack on the group's target, handled by `unit` at once.
  void GiveTarget(CAgent* unit);
  // Origin = the first member's position, formation placed there, every
  // member's waypoints cleared.
  void RecentreFormation();
  CAgentNode* Target() { return Listens().Front(); }
  CAgent* FirstMember() const { return Members().empty() ? nullptr : Members().front(); }
  bool HasTaskWithoutOrder() const { return currentTask && !currentOrder; }
  CFormation& Formation() { return *formation; }

  // What order agents, the clan agent and tasks ask.
  void SetTask(CGroupTask* task);
  void SetMode(int32_t mode);
  bool IsSingleEmptyHanded();
  bool AnyMemberAttacking();
  void TargetApproachPoint();

  // What the formation asks.
  bool IsReadyToAdvance();
  bool AllPlacesHeld();

  // Steps of the group's own work.
  void ReslotAll();
  void DropSettledJoiners();
  void Recount();
  void MoveToTarget(CAgentNode* target);
  void PullToward(int& ax, int& ay, int hx, int hy);
  // Origin, target point, counters, slots and route, for the state hash.
  void WalkState(IStateVisitor& visitor) const override;

  uint8_t farMark = 0;
  uint8_t formationComplete = 0;
  CGroupTask* currentTask = nullptr;  // not owned
  CGroupTask* offeredTask = nullptr;  // not owned
  std::unique_ptr<CAgentMsg> currentOrder;
  int32_t searchCountdown = 0;
  int32_t groupMode = 2;
  int32_t placementX = 0, placementY = 0;
  int32_t approachX = 0, approachY = 0;  // (0, 0): none
  int32_t orderedX = 0, orderedY = 0;
  uint8_t clanOrdered = 0;
  CAgent* offeringAgent = nullptr;  // an order agent; not owned
  float offeredBid = 0.0f;          // the bid its offer recorded
  int32_t stanceCopy = 0;
  int32_t engagedCount = 0;
  int32_t reslotCount = 0;  // non-zero: re-slotting pending
  std::unique_ptr<CFormation> formation;
  uint8_t settled = 1;
  int16_t targetX = 0, targetY = 0;  // -1: take the origin
  int16_t originX = 0, originY = 0;
  int32_t movingCount = 0;
  int32_t waitingCount = 0;
  // Units from another group still linked to it; in joining order.
  std::list<CAgent*> joining;
  int32_t threshold = 20;
  uint8_t joinRefused = 0;
  uint8_t stance1Engaged = 0;
  uint8_t spellUse = 0;

 private:
  void OnGone(CAgentMsg& message);
  void OnUnitReport(CAgentMsg& message);
  void OnMove(CAgentMsg& message);
  void OnPlaceRequest(CAgentMsg& message);
  void OnPlaceAnswer(CAgentMsg& message);
  void OnAttack(CAgentMsg& message);
  void OnDropTarget();
  void OnOrder27(CAgentMsg& message);
  void OnOrder28(CAgentMsg& message);
  void OnGroupReport31(CAgentMsg& message);
  void OnGroupReport32(CAgentMsg& message);
  void OnSpreadOut(CAgentMsg& message);
  void OnSplitAt(CAgentMsg& message);
  void OnGroupTaskOrder(CAgentMsg& message);
  void OnSubdueOrder(CAgentMsg& message);

  void StepOrder();
  void FollowTaskTarget();
  void CheckRecentre();
  void SearchEnemies();
  // The far-mark test of MoveToTarget.
  void FarMarkTest(int64_t d2, int64_t ring2);
  // Moves the formation by a type-10 message handled here at once.
  void MoveBy(int subCommand, int x, int y);
  // Hands a group-level report (code 0) to the parent.
  void ReportToParent();
  // A new group, adopted by the clan agent, takes `unit` (origin: its own
  // position unless given).
  CGroupAgent* SplitOff(CAgent* unit);
  int CountWaiting() const;
};
