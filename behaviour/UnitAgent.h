#pragma once
// The behaviour agent of one moving game object (a creature or a boat under
// orders). It lives on the object's mailbox, always as a member of a group
// agent, and turns what it hears into a short queue of waypoints, a target,
// a stance and requests to the world; it reports back to its group.

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "behaviour/Agent.h"
#include "behaviour/UnitAgentRef.h"

class CAgentMsg;
class CAgentNode;
class CGameObject;
class CMoveMsg;
class CWorldAccess;
class IStateVisitor;

class CUnitAgent : public CAgent {
 public:
  // Unit report codes (to the group).
  static constexpr uint8_t kBackInPlace = 10, kWaiting = 15, kNoLongerWaiting = 17;
  static constexpr int kWaitTicks = 60;
  static constexpr int kEngageDelay = 3;
  static constexpr int kMaxWaypoints = 3;

  // On the object's mailbox; stance 1 unless the object fights with gear
  // slot 2 or above.
  explicit CUnitAgent(CGameObject* object);
  // On a given mailbox (an own one when null): stance 0, wanted stance 1.
  explicit CUnitAgent(CAgentNode* node);
  ~CUnitAgent() override;

  // ---- virtual operations of the agent
  std::vector<CAgentNode*> GetGroupMailboxes() override;
  void GetExtent(int32_t& x0, int32_t& y0, int32_t& x1, int32_t& y1) override;
  bool CanTakeUnit(CAgent* unit) override;
  bool AddUnitAgent(CAgent* unit) override;
  bool AddGroupAgent(CAgent*) override { return false; }
  bool AddOtherAgent(CAgent*) override { return false; }
  int CountUnits() override { return 1; }
  void Update() override;
  uint8_t HandleMessage(CAgentMsg& message) override;
  void SetState(int32_t stance) override;
  // Fields and waypoints, for the state hash.
  void WalkState(IStateVisitor& visitor) const override;

  // ---- group and formation
  void StartNewGroup(int x, int y);
  void ReportToGroup(uint8_t code);
  void ClearWaypoints();
  void Detach();
  bool IsAtFirstWaypoint() const;
  bool PopReachedWaypoints();
  bool CheckFormationPlace();
  bool IsOutOfPlace() { return !CheckFormationPlace(); }
  bool IsSettled();
  void RecentreGroup();

  // ---- message handlers
  void OnGone(CAgentMsg& message);
  void OnReport();
  void OnMove(const CMoveMsg& message);
  void OnBlocked();
  void OnTimer();
  void OnStepDone();
  void OnPlaceQuery();
  void OnAttack(CAgentMsg& message);
  void OnStopMoving();
  void OnDropTarget(CAgentMsg& message);
  void OnOrder27(CAgentMsg& message);
  void OnOrder28(CAgentMsg& message);
  void OnGroupReport31(CAgentMsg& message);
  void OnGroupReport32(CAgentMsg& message);
  void OnDetach(CAgentMsg& message);
  void OnNewGroup(CAgentMsg& message);
  void OnSubdue(CAgentMsg& message);

  // ---- per-tick decisions
  void EngageTarget();
  bool FindRangedSpot();
  bool ChooseTarget(CAgentNode* node, int kind);
  void ReturnToPlace();
  void GiveUp();
  static void SwapPlaces(CUnitAgent* a, CUnitAgent* b);
  int PlanRoute(int x, int y, CUnitAgent* occupant);
  void FollowRoute();
  bool IsInChain(CUnitAgent* other);
  static void ClearChainMarks(CUnitAgent* from);
  // A defence spell for the unit's clan from the world's synchronised
  // source (one draw), -1 for none.
  int PickSpellFor();

  // ---- world callbacks
  // At the end of a path step: true asks for one more step to (x, y).
  bool SendReport(int& x, int& y);
  // The next cell holds the object of `occupant`: true lets the unit pass.
  bool OnArrived(CAgentNode* occupant);
  // The path search meets the object of `occupant`: true makes the cell free.
  bool CanPathThrough(CAgentNode* occupant);

  // ---- what the group, the formation and the world read
  CGameObject* Object() const;
  // The unit's position (its object's), (0, 0) without object.
  void GetPosition(int& x, int& y) const;
  CAgent* Group() const { return Parent(); }
  CAgentNode* Target() { return Listens().Front(); }
  // The stance: the agent's state word.
  int32_t Stance() const { return State(); }
  const std::list<std::unique_ptr<CMoveMsg>>& Waypoints() const { return waypoints_; }
  int WaypointCount() const { return static_cast<int>(waypoints_.size()); }
  // Appends an absolute waypoint sent by `from`.
  void AppendWaypoint(int x, int y, CAgentNode* from);

  int32_t waitCountdown = kWaitTicks;
  int32_t engageDelay = kEngageDelay;
  uint8_t moving = 0;
  uint8_t farStep = 0;
  int32_t wantedStance = 0;
  // Set by a group that goes while its tree has a planner: the unit, deleted
  // after the group left the tree, still tells its record it leaves.
  uint8_t noticeOnLeave = 0;
  std::vector<uint8_t> routeBuffer;  // direction codes, read from the index down
  int16_t routeIndex = -1;
  int32_t routeEnd[2] = {0, 0};
  uint8_t leaderReroute = 0;
  uint8_t suspended = 0;
  uint8_t stanceChangePending = 0;
  CNodeRef order27Target;
  CNodeRef order28Link;
  int16_t chosenSpell = -1;
  uint8_t attacking = 0;
  uint8_t engaged = 0;
  uint8_t visitMark = 0;
  std::unique_ptr<CWorldAccess> routeProbe;
  int32_t stepGoalX = 0, stepGoalY = 0;
  CAgentRef formerGroup;
  int32_t orderKind = 0;
  uint8_t waiting = 0;
  uint8_t ready = 1;
  uint8_t displaced = 0;
  uint8_t gaveUp = 0;
  int32_t followedX = 0, followedY = 0;
  int32_t lastMessageType = 0;
  int32_t slotX = 0, slotY = 0;

 private:
  // The waiting check of the blocked and timer handlers.
  void CheckWaiting(bool needFarStep);
  void DropTargetNow();
  void AttachTo(CAgentNode* node);
  void SendToPlace();
  void ReleaseRouteProbe();
  void StrikeTarget();
  bool ApproachPointOf(CAgentNode* node, int& x, int& y);

  std::list<std::unique_ptr<CMoveMsg>> waypoints_;  // oldest first, at most 3
};
