#pragma once
// The root of a clan's agent tree. It routes orders to the order agent of
// their kind (made on demand), brokers groups between order agents (tasks
// ask for groups, order agents offer candidates, the clan awards them) and,
// for computer clans, watches the surroundings of its groups for enemies.

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "behaviour/Agent.h"

class CAiSettlement;
class CAttackMsg;
class CGameObject;
class CGroupTask;
class CGroupTaskMsg;
class CMoveMsg;
class CMsgType34;
class CMsgType36;
class CMsgType40;
class COrderAgent;
class CPlayerCtrl;

class CClanAgent : public CAgent {
 public:
  // A group offered for the request being served.
  struct Candidate {
    CAgent* group;
    float score;
    float weighted;  // the offering agent's priority times the score, truncated
  };

  // With the default holding agent (priority 1.0) as its only member.
  explicit CClanAgent(CWorldAccess* world = nullptr, int32_t mode = 0);
  ~CClanAgent() override;

  void SetWorld(CWorldAccess* world) { world_ = world; }
  // 0 only routes; otherwise requests are served every tick; 1 also scans
  // for enemies and reports idleness.
  void SetMode(int32_t mode) { mode_ = mode; }
  int32_t Mode() const { return mode_; }
  void SetController(CPlayerCtrl* controller) { controller_ = controller; }
  CPlayerCtrl* Controller() const { return controller_; }
  void SetPlayerAi(CAiSettlement* planner);
  CAiSettlement* PlayerAi() const { return planner_; }
  void SetTarget(int32_t x, int32_t y) {
    targetX_ = x;
    targetY_ = y;
  }
  int32_t GetTargetX();
  int32_t GetTargetY();
  int32_t GetTargetRadius();
  bool IsNearTarget(int32_t x, int32_t y);
  int GetLastOrderType() const;
  const CAgentMsg* LastOrder() const { return lastOrder_.get(); }
  // The message being handled, or null (its type steers the holding agent).
  const CAgentMsg* Handling() const { return handling_; }

  // The first member order agent of the kind, or null.
  COrderAgent* FindOrderAgent(int32_t kind);
  // Makes the agent of an order kind and adds it; null for a kind not made.
  COrderAgent* MakeOrderAgent(int32_t kind);
  // Every member goes; a new default holding agent stands alone.
  void ResetOrderAgents();
  void DropKind45Task();
  int SumMemberCounts();
  // True when the object stores none of the goods kinds 0 to 10.
  bool HoldsNoGoods(CAgentNode* object);

  bool AddUnitAgent(CAgent* unit) override;
  bool AddGroupAgent(CAgent* group) override;
  bool AddMemberAgent(CAgent* agent) override;
  bool AddOtherAgent(CAgent* agent) override;
  int CountUnits() override;
  void Update() override;
  void Revalidate() override;
  // Always true; types not routed are ignored.
  uint8_t HandleMessage(CAgentMsg& message) override;
  void WalkState(IStateVisitor& v) const override;

  // Type 45 (also called by computer players); the caller keeps the message.
  void RouteOrder(CGroupTaskMsg& message);
  // Type 22 (also called by computer players); the caller keeps the message.
  void RouteUrgentOrder(CAttackMsg& message);
  // Awards offered groups to the stored requests, lowest requester first.
  void ServeRequests();

  // Rising requester priority, equal ones in arrival order.
  const std::list<std::unique_ptr<CMsgType34>>& Requests() const { return requests_; }
  // Rising weighted score, equal ones in arrival order.
  const std::list<Candidate>& Candidates() const { return candidates_; }

  // Calls that wait for computer players (the planner's parts).
  static int StubCalls(std::string_view name);
  static void ResetStubCalls();

 protected:
  CWorldAccess* OwnWorld() override { return world_; }
  // The agent of an order kind (22, 27, 45 or 46); null for another.
  virtual COrderAgent* NewOrderAgent(int32_t kind);
  // The objects the world finds for the enemy scan's query records (origin
  // x, y, range, 1, clan per group), in the world's order.
  virtual std::vector<CGameObject*> CollectSeen(const std::vector<std::array<int32_t, 5>>& records);

 private:
  // The priority is set only on an agent made here.
  COrderAgent* FindOrMake(int32_t kind, std::optional<float> priorityWhenNew);
  // The default holding agent, made at the front when missing.
  COrderAgent* HoldingAgent();
  void OnMove(CMoveMsg& message);
  void OnKind27(CAgentMsg& message);
  void OnKind28(CAgentMsg& message);
  void OnSubdue(CAgentMsg& message);
  void OnRequest(CMsgType34& message);
  void OnCandidates(CMsgType36& message, COrderAgent* from);
  void DropRequestsOf(const CGroupTask* task);
  void DropInvalidRequests();
  void ReplaceLastOrder(const CAgentMsg& message);
  void ScanForEnemies();
  void ReactToSighting(CGameObject* object);
  // A type-40 message naming `node`, a copy to every order agent.
  void ReportEnemy(CAgentNode* node);
  bool IsFighter(CGameObject* object);
  void CheckIdle();

  std::list<std::unique_ptr<CMsgType34>> requests_;  // see Requests()
  std::list<Candidate> candidates_;                  // see Candidates()
  CAiSettlement* planner_ = nullptr;
  int32_t targetX_ = 0, targetY_ = 0;
  CPlayerCtrl* controller_ = nullptr;
  std::unique_ptr<CAgentMsg> lastOrder_;
  int32_t mode_ = 0;
  CWorldAccess* world_ = nullptr;
  const CAgentMsg* handling_ = nullptr;
  // The mailbox of the parent the enemy scan reported last; watched, so it
  // reads null once that parent is gone.
  std::unique_ptr<CMsgType40> lastReported_;
};
