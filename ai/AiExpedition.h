#pragma once
// The goals that carry out a computer clan's expeditions. An expedition
// gathers its units (and over water its transports, building missing ones)
// in the source settlement; once assembled the controller hands the units on
// to a ferry per transport, a march to a point, or the army's command goal.
// Each goal ends by calling its controller back, which moves the units on
// and deletes the goal.

#include <cstdint>
#include <list>

#include "ai/AiGoal.h"
#include "behaviour/AgentMsg.h"

class CClanAgent;
class CComputerPlayer;
class CSiteBuildGoal;

// Crews of 14: the units an expedition over water asks for and the
// transports it needs to carry them.
struct CAiCrews {
  int32_t total;
  int32_t transports;
};
CAiCrews AiExpedition_Crews(int32_t units);

class CZoneExpeditionGoal : public CAiGoal {
 public:
  CZoneExpeditionGoal(CComputerPlayer* controller, CAiSettlement* settlement, uint32_t mask, int32_t units,
                      int32_t priority, int32_t x, int32_t y, int32_t kind);
  // Site goals live on without an owner and finish their transports.
  ~CZoneExpeditionGoal() override;

  void Update() override;
  void DetachBuilding(CAiBuilding* record) override;
  void WalkOwnState(IStateVisitor& v) const override;
  void ForgetSiteGoal(CSiteBuildGoal* goal);
  void DeleteSiteGoal(CSiteBuildGoal* goal);

  // Newest taken first.
  const std::list<CAiBuilding*>& Transports() const { return transports_; }
  std::list<CAiBuilding*>& TakeTransports() { return transports_; }
  const std::list<CSiteBuildGoal*>& BigSites() const { return bigSites_; }
  const std::list<CSiteBuildGoal*>& SmallSites() const { return smallSites_; }
  CAiBuilding* FirstTransport() const { return first_; }
  int32_t ZoneLink() const { return link_; }
  int32_t ExpeditionKind() const { return kind_; }
  int32_t TargetX() const { return targetX_; }
  int32_t TargetY() const { return targetY_; }
  int32_t SourceX() const { return sourceX_; }
  int32_t SourceY() const { return sourceY_; }
  uint32_t CategoryMask() const { return categoryMask_; }
  int32_t PriorityValue() const { return priorityValue_; }
  int32_t UnitCount() const { return unitCount_; }
  int32_t CrewTotal() const { return crewTotal_; }
  int32_t TransportCount() const { return transportCount_; }
  int32_t Counter() const { return counter_; }
  void ForgetController() { controller_ = nullptr; }

 private:
  void TakeTransport(CAiBuilding* record);
  void FindTransports();
  CSiteBuildGoal* MakeSite(int32_t aiType, int32_t zone);
  void Report();

  CComputerPlayer* controller_;
  std::list<CAiBuilding*> transports_;
  std::list<CSiteBuildGoal*> bigSites_, smallSites_;
  CAiBuilding* first_ = nullptr;
  int32_t startFrame_ = 0;
  int32_t sourceX_ = 0, sourceY_ = 0, targetX_, targetY_;
  int32_t targetZone_ = -1;
  int32_t priorityValue_;
  uint32_t categoryMask_;
  int32_t kind_;
  int32_t link_ = -1;
  int32_t unitCount_;
  int32_t transportCount_ = 0, crewTotal_ = 0;
  int32_t counter_ = 0;
  uint8_t bigTaken_ = 0, smallTaken_ = 0;
};

class CSiteBuildGoal : public CAiGoal {
 public:
  CSiteBuildGoal(int32_t aiType, CAiSettlement* settlement, int32_t zone, CAiBuilding* unfinished);
  ~CSiteBuildGoal() override;

  int32_t GetX() const override;
  int32_t GetY() const override;
  int32_t GetBuildingType() const override { return aiType_; }
  void Update() override;
  void DetachBuilding(CAiBuilding* record) override;
  void WalkOwnState(IStateVisitor& v) const override;

  void SetOwner(CZoneExpeditionGoal* owner) { owner_ = owner; }
  CZoneExpeditionGoal* Owner() const { return owner_; }
  CAiBuilding* Building() const { return building_; }
  int32_t Race() const { return race_; }

 private:
  // Deletes this goal (through its owner when it has one).
  void End();

  int32_t aiType_;
  int32_t race_ = 0;
  CAiBuilding* building_ = nullptr;
  int32_t zone_;
  CZoneExpeditionGoal* owner_ = nullptr;
};

// Type 47: the clan agent takes it as its stance and keeps its attack order
// agent at priority 10.
class CMsgType47 : public CAgentMsg {
 public:
  CMsgType47() : CAgentMsg(1, kMsgAiGoal, nullptr) {}
  std::unique_ptr<CAgentMsg> Clone() const override;
};

class CEmbarkGoal : public CAiGoal {
 public:
  CEmbarkGoal(CComputerPlayer* controller, int32_t x, int32_t y, int32_t kind);
  // The transport forgets us: its record outlives the ferry.
  ~CEmbarkGoal() override;
  void AddPassenger(CAiUnit* unit);
  void SetTransport(CAiBuilding* record);
  void Update() override;
  void ReleaseUnit(CAiUnit* unit) override;
  void DetachBuilding(CAiBuilding* record) override;
  void WalkOwnState(IStateVisitor& v) const override;
  void Redirect(int32_t x, int32_t y);
  // Unloads the goods aboard into the storehouse at the destination; true
  // while it gave orders.
  bool TryUnload();
  bool IsOrdered() const { return ordered_ != 0; }
  void SetOrdered(int flag) {
    if (flag & 1) ordered_ = 1;
  }

  CAiBuilding* Transport() const { return transport_; }
  int32_t DestX() const { return x_; }
  int32_t DestY() const { return y_; }
  int32_t ExpeditionKind() const { return kind_; }
  int32_t Counter() const { return counter_; }
  bool AllAboard() const { return allAboard_ != 0; }
  bool Sailing() const { return sailing_ != 0; }
  bool Arrived() const { return arrived_ != 0; }

 private:
  void OrderTransport(int32_t x, int32_t y);

  CComputerPlayer* controller_;
  CAiBuilding* transport_ = nullptr;
  int32_t x_, y_;
  int32_t kind_;
  int32_t counter_ = 0;
  uint8_t ordered_ = 0, allAboard_ = 0, sailing_ = 0, arrived_ = 0;
};

class CGroupTaskGoal : public CAiGoal {
 public:
  CGroupTaskGoal(CComputerPlayer* controller, int32_t x, int32_t y, int32_t kind);
  ~CGroupTaskGoal() override;
  void AddMember(CAiUnit* unit);
  void Update() override;
  void ReleaseUnit(CAiUnit* unit) override;
  void OnUnitNotice(CAiUnit*) override { done_ = updated_; }
  void WalkOwnState(IStateVisitor& v) const override;
  CClanAgent* Agent() const { return agent_; }
  int32_t ExpeditionKind() const { return kind_; }
  int32_t PointX() const { return x_; }
  int32_t PointY() const { return y_; }

 private:
  CComputerPlayer* controller_;
  CClanAgent* agent_;  // owned
  int32_t x_, y_;
  int32_t kind_;
  uint8_t posted_ = 0, updated_ = 0, done_ = 0;
};

class CCommandGoal : public CAiGoal {
 public:
  CCommandGoal(CComputerPlayer* controller, int32_t x, int32_t y, int32_t modeWord, int32_t targetClan);
  ~CCommandGoal() override;
  void AddMember(CAiUnit* unit);
  void AddToAgentTree(CAiUnit* unit);
  void AddUnit(CAiUnit* unit) override;
  void AddTransport(CAiBuilding* record);
  // A unit a loaded game hands back: listed and in the tree, no order.
  void RestoreMember(CAiUnit* unit);
  void Update() override;
  void ReleaseUnit(CAiUnit* unit) override;
  void DetachBuilding(CAiBuilding* record) override;
  void OnUnitNotice(CAiUnit*) override { done_ = updated_; }
  void WalkOwnState(IStateVisitor& v) const override;
  int32_t GetX() const override { return x_; }
  int32_t GetY() const override { return y_; }

  const std::list<CAiBuilding*>& Transports() const { return transports_; }
  std::list<CAiBuilding*>& TakeTransports() { return transports_; }
  int32_t Mode() const { return mode_; }
  int32_t TargetClan() const { return targetClan_; }
  // Moves every unit and transport to another command goal.
  void MoveAllTo(CCommandGoal* other);

 private:
  std::list<CAiBuilding*> transports_;
  CComputerPlayer* controller_;
  int32_t x_, y_;
  int32_t mode_ = 3;
  int32_t targetClan_;
  uint8_t posted_ = 0, subduePosted_ = 0, fightPosted_ = 0, updated_ = 0, done_ = 0;
};
