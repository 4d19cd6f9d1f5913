#pragma once
// Clan controllers. A person's clan gets a CPlayerCtrl, which files the
// clan's objects into settlements for the behaviour layer and gives attacked
// units an agent; a computer clan gets a CComputerPlayer, which plays it.
// The world reaches them through the virtual slots below, in slot order.

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "ai/AiMilitary.h"
#include "ai/AiMilitaryRecord.h"
#include "ai/AiParams.h"
#include "ai/AiRecord.h"

class CAgent;
class CAgentNode;
class CAgentTickGoal;
class IStateVisitor;
class CCommandGoal;
class CEmbarkGoal;
class CGroupTaskGoal;
class CZoneExpeditionGoal;
class CAiGoal;
class CAiSettlement;
class CClanAgent;
class CWorldAccess;
struct CClan;

namespace platform {
class ByteReader;
class ByteWriter;
}  // namespace platform

// Ids a saved goal or expedition named, kept until the first goal run after
// a load hands the clan's objects back to them.
struct CAiSavedIds {
  std::vector<int32_t> ids;
};

class CPlayerCtrl {
 public:
  // Takes the access object, made for this controller alone; loads the
  // state the clan's stream holds.
  CPlayerCtrl(CWorldAccess* world, CClan* clan, int clanIndex);
  virtual ~CPlayerCtrl();  // slot 0: saves its state into the stream first
  CPlayerCtrl(const CPlayerCtrl&) = delete;
  CPlayerCtrl& operator=(const CPlayerCtrl&) = delete;

  virtual void SaveState();                             // slot 1
  virtual void LoadState();                             // slot 2
  virtual void WriteToFile(platform::ByteWriter& out);  // slot 3
  // Slot 4: the section at the reader. False (with `error` set) when its
  // bytes are damaged; the controller then holds no half-read state.
  virtual bool ReadFromFile(platform::ByteReader& in, std::string* error);
  virtual bool Update();  // slot 5
  // The step right after controllers were read from a file: the restoring
  // part of slot 5 only, so that the loaded world is still the saved one
  // (orders to units wait for the first frame).
  virtual void AfterLoad();
  virtual void CountUnits();  // slot 6
  // Slot 8: whether a unit of the clan may take a target or source found at
  // the point. A person's clan takes every point.
  virtual bool MayUseSourceAt(CAgentNode* unit, int x, int y);
  // Slot 9, for an attacked unit: one without an agent gets a unit agent in
  // a new group under the clan agent, so that it fights back.
  virtual void AdoptObject(CAiUnit* unit, CAgentNode* attacker);
  virtual void AddUnit(CAiUnit* unit);                                   // slot 10: the mailbox owns the record
  virtual void AttachObject(CAgentNode* node);                           // slot 11: PlaceBuilding
  CAiSettlement* CreateSettlement(int x, int y);                         // slot 12
  CAiSettlement* FindSettlementAt(int x, int y) const;                   // slot 13
  virtual void OnTransportAttacked(CAiBuilding*, CAgentNode*) {}         // slot 14
  virtual CGameObject* GetStorehouseOf(CAgentNode*) { return nullptr; }  // slot 15
  // The saved version word of a section: 2 plain, 1 computer player.
  virtual int SectionVersion() const { return 2; }
  virtual bool IsComputer() const { return false; }

  int ClanIndex() const { return clanIndex_; }
  int GetStreamIndex() const { return clanIndex_; }
  CClan* Clan() const { return clan_; }
  CWorldAccess* WorldAccess() const { return world_; }
  CAiParams& Params() { return *params_; }
  const CAiParams& Params() const { return *params_; }
  float GetRenown() const;
  float GetRelation(int clan) const;
  float GetPower() const { return 1.0f; }
  // The top agent of the clan's behaviour tree (owned).
  CClanAgent* GetClanAgent() const { return clanAgent_; }
  // Takes a clan agent made elsewhere, deleting the held one.
  void SetClanAgent(CClanAgent* agent);

  const std::list<CAiSettlement*>& GetSettlementList() const { return settlements_; }
  const std::list<CAiUnit*>& Units() const { return units_; }
  const std::list<CAiBuilding*>& Transports() const { return transports_; }
  const std::list<CClanAgent*>& Agents() const { return agents_; }
  const std::list<CClanAgent*>& RestoredAgents() const { return restoredAgents_; }
  void RemoveUnit(CAiUnit* unit);
  void RemoveAgent(CClanAgent* agent);
  // A transport record (AI type 9 or 10) joins the list; not owned.
  void AddTransport(CAiBuilding* record);
  void RemoveTransport(CAiBuilding* record);
  void RemoveSettlement(CAiSettlement* settlement);
  bool IsRecordFinished(CAiRecord* record) const;
  // A settlement founded once the player was running (it asks for help).
  bool IsLost(const CAiSettlement* settlement) const;
  void GiveAgentTree(CAiUnit* unit, CAiSettlement* settlement);
  void CheckSettlementMerge();
  CAiBuilding* MakeBuildingRecord(CAgentNode* mailbox);
  // Files a unit record (list, then settlement) as the base slot 10 does.
  void FileUnit(CAiUnit* unit, bool lostIfNew);

  int combatants = 0;
  float ratingSum = 0.0f;
  int surplusSum = 0;
  int savedVersion = 0;
  float renownHigh = 0, renownLow = 0, relationHigh = 0, relationLow = 0;

  // Calls of the seams, by name.
  static int StubCalls(const std::string& name);
  static void ResetStubCalls();
  static void CountStub(const char* name) { Count(name); }

 protected:
  static void Count(const char* name);
  // A unit's record made this controller's: category and race from its
  // creature's tag, no goal, the starting weights.
  void TakeUnit(CAiUnit* unit);
  // Writes the stream (parameter block, agents, own record, -1 -1).
  void WriteStream(std::vector<uint8_t>& out) const;
  // Reads a stream; false when it is damaged (nothing is kept then).
  bool ReadStream(platform::ByteReader& in, std::string* error);
  // Builds the agent trees a stream carried: settlement agents join the
  // restored list, the clan agent takes its own. Their orders reach units,
  // so this waits for the first frame after a load.
  void BuildPendingAgents();
  // The computer player's own record while it is saved or loaded.
  std::unique_ptr<std::vector<uint8_t>> sideBuffer_;
  // Clan records read but not built yet: the settlement agents', then the
  // clan agent's own (empty: none).
  std::vector<std::vector<uint8_t>> pendingAgents_;
  std::vector<uint8_t> pendingOwnTree_;

 public:
  const std::vector<std::vector<uint8_t>>& PendingAgents() const { return pendingAgents_; }
  const std::vector<uint8_t>& PendingOwnTree() const { return pendingOwnTree_; }

 protected:
  CWorldAccess* world_;
  CClan* clan_;
  int clanIndex_;
  CClanAgent* clanAgent_ = nullptr;  // owned
  std::unique_ptr<CAiParams> params_;
  std::list<CAiUnit*> units_;           // not owned (the mailboxes own them)
  std::list<CAiBuilding*> transports_;  // not owned
  std::list<CAiBuilding*> placedQueue_;
  std::list<CClanAgent*> agents_;          // owned
  std::list<CClanAgent*> restoredAgents_;  // owned
  std::list<CAiSettlement*> settlements_;  // owned
  std::list<CAiSettlement*>::iterator cursor_;
  std::vector<CAiSettlement*> lost_;  // settlements founded after the start
  bool keepsNoAgents_ = false;
};

class CComputerPlayer : public CPlayerCtrl {
 public:
  CComputerPlayer(CWorldAccess* world, CClan* clan, int clanIndex);
  ~CComputerPlayer() override;
  void SaveState() override;  // SaveOwnState
  void LoadState() override;  // LoadOwnState
  void WriteToFile(platform::ByteWriter& out) override;
  bool ReadFromFile(platform::ByteReader& in, std::string* error) override;
  bool Update() override;
  void CountUnits() override;                                      // CountForces
  bool MayUseSourceAt(CAgentNode* unit, int x, int y) override;    // IsNearSettlement
  void AdoptObject(CAiUnit* unit, CAgentNode* attacker) override;  // DefendUnit
  void AddUnit(CAiUnit* unit) override;
  void AttachObject(CAgentNode* node) override;
  void OnTransportAttacked(CAiBuilding* record, CAgentNode* attacker) override;
  CGameObject* GetStorehouseOf(CAgentNode* node) override;
  int SectionVersion() const override { return 1; }
  bool IsComputer() const override { return true; }
  void AfterLoad() override;
  void RunGoals();  // slot 16
  void FinishRestore();

  // ---- target choice
  // Rebuilds the candidate list over every other clan with a controller.
  void ChooseTargets();
  // The list for one clan only (a scenario's attack order).
  void ListTargetsOf(int clan);
  // Best first; equal scores in the order they were listed.
  std::vector<CAiTarget> targets;

  // ---- expeditions
  void RallyTo(int x, int y);
  void TargetClan(int clan);
  void AttackBestTarget();
  void PlanExpedition(bool rally, bool force, int x, int y, int priority);
  void LaunchExpedition(CAiSettlement* settlement, uint32_t mask, int units, int priority, int x, int y, int kind);
  void SendHelp(CAiSettlement* settlement);
  void BalanceForces();
  // The goals' callbacks: each takes the goal's units on and deletes it.
  void OnExpeditionAssembled(CZoneExpeditionGoal* goal);
  void OnEmbarkDone(CEmbarkGoal* goal);
  void OnEmbarkAborted(CEmbarkGoal* goal);
  void OnGroupTaskDone(CGroupTaskGoal* goal);
  // A ferry's unit that stays ashore joins the settlement where it stands.
  void OnPassengerLeft(CAiUnit* unit);
  void OnCommandDone(CCommandGoal* goal);
  // An expedition goal deleted by its settlement leaves the list.
  void ForgetExpedition(CZoneExpeditionGoal* goal);
  std::list<CAiBuilding*> FindTransports(int x, int y, int zone, int aiType) const;
  CAiBuilding* FindUnfinishedTransport(int x, int y, int zone, int aiType) const;
  CAiBuilding* FindStorehouse(int x, int y) const;
  CAiBuilding* FindSourceStorehouse(int x, int y) const;
  CAiRecord* FindEnemyCapital(int clan, int x, int y) const;
  const std::list<CZoneExpeditionGoal*>& ExpeditionGoals() const { return expeditionGoals_; }
  const std::list<CEmbarkGoal*>& EmbarkGoals() const { return embarkGoals_; }
  const std::list<CGroupTaskGoal*>& GroupTaskGoals() const { return groupTaskGoals_; }
  CCommandGoal* CommandGoal() const { return commandGoal_; }

  // ---- saved military state
  void WriteMilitaryGoals(platform::ByteWriter& out) const;
  void WriteCommandGoal(platform::ByteWriter& out) const;
  // Makes the saved ferry, march and command goals; their units and
  // transports come back as the world hands the clan's objects over.
  void RestoreMilitaryGoals(CAiSavedMilitary saved);
  bool HandToSavedGoal(CAiUnit* unit);
  void HandSavedTransport(CAiBuilding* record);
  // Relaunches saved expeditions and drops ferries stuck ashore.
  void FinishMilitaryRestore();
  void WalkMilitaryState(IStateVisitor& v) const;

  // ---- defence
  // The defence goal's units are stopped and filed again; the goal goes.
  void OnDefenceDone(CAgentTickGoal* goal);
  CAgentTickGoal* FindDefenceGoal(const CAiUnit* unit) const;
  const std::list<CAgentTickGoal*>& DefenceGoals() const { return defenceGoals_; }

  // The own record into / out of the side buffer.
  void WriteOwnRecord(std::vector<uint8_t>& out) const;
  bool ReadOwnRecord(platform::ByteReader& in, std::string* error);

  CAiUnit* leader = nullptr;
  int leaderMainKind = 0;
  int tickCounter = 0;
  int planCount = 0;
  int expeditionModeWord = 1;
  int sourceX = 0, sourceY = 0, targetX = 0, targetY = 0;
  int expeditionSize = 0;
  int targetClan = 0;
  uint8_t expeditionMode = 0, launched = 0, commandFinished = 0;
  uint8_t restoring = 0, running = 0;
  uint8_t rallyPending = 0, attackPending = 0;
  int rallyX = 0, rallyY = 0, attackClan = 0;
  // What the last own record read named: kept until FinishRestore.
  CAiSavedIds savedTransports;
  std::vector<int32_t> pendingUnitIds;
  std::vector<int32_t> lostSettlementIds;

 private:
  void UpdateMilitaryGoals();
  void EndMilitaryGoals();
  bool TouchesZones(const CAiBuilding* record, int zoneA, int zoneB) const;
  CCommandGoal* EnsureCommandGoal();
  void EndExpedition();
  // Units of a finished march or ferry of kinds 0, 3 and 5.
  void SettleUnits(const std::list<CAiUnit*>& units, int x, int y);
  std::list<CEmbarkGoal*> embarkGoals_;              // owned
  std::list<CGroupTaskGoal*> groupTaskGoals_;        // owned
  std::list<CZoneExpeditionGoal*> expeditionGoals_;  // owned by their settlements
  CCommandGoal* commandGoal_ = nullptr;
  std::unique_ptr<CAiSavedMilitary> savedMilitary_;  // owned
  void UpdateDefenceGoals();
  void EndDefenceGoals();
  std::list<CAgentTickGoal*> defenceGoals_;  // owned
  void ResetTargets();
  void WidenRanges(const CPlayerCtrl& enemy);
  void AddTargetsOf(const CPlayerCtrl& enemy, bool needBuildings);
};
