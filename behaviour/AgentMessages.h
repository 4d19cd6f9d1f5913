#pragma once
// Messages without mailbox references: reports of the world and the agents,
// and the agents and tasks order agents hand one another at once.

#include <vector>

#include "behaviour/AgentMsg.h"

class CGroupTask;

// A message class whose payload is its base fields only.
template <int8_t Type, uint8_t Urgent>
class CPlainMsg : public CAgentMsg {
 public:
  explicit CPlainMsg(CAgentNode* from = nullptr) : CAgentMsg(Urgent, Type, from) {}
  std::unique_ptr<CAgentMsg> Clone() const override { return Stamped(std::make_unique<CPlainMsg>(sender)); }
};

using CReportMsg = CPlainMsg<kMsgReport, 0>;          // the object arrived
using CBlockedMsg = CPlainMsg<kMsgBlocked, 0>;        // the object's path is blocked
using CStepDoneMsg = CPlainMsg<kMsgStepDone, 0>;      // the object finished a path step
using CTimerMsg = CPlainMsg<kMsgTimer, 0>;            // the object's timer ran out
using CStopMovingMsg = CPlainMsg<kMsgStopMoving, 0>;  // the world stopped the object
using CMsgType31 = CPlainMsg<kMsgType31, 0>;          // order done
using CMsgType32 = CPlainMsg<kMsgType32, 0>;          // work source exhausted
using CMsgType39 = CPlainMsg<kMsgType39, 0>;          // for the computer player's unit record
using CMsgType43 = CPlainMsg<kMsgType43, 1>;          // to a group
using CAiGoalMsg = CPlainMsg<kMsgAiGoal, 1>;          // a computer player's goal

// Type 1: the mailbox `node` goes away or changed agent. Delivered at once,
// never queued, so its reference is not watched.
class CGoneMsg : public CAgentMsg {
 public:
  explicit CGoneMsg(CAgentNode* node = nullptr, CAgentNode* from = nullptr);
  std::unique_ptr<CAgentMsg> Clone() const override;
  std::unique_ptr<CAgentMsg> Duplicate() override;
  CAgentNode* node;
};

// Type 2: a unit's report code (10, 15, 17) or a group's (0), to the parent.
class CUnitReportMsg : public CAgentMsg {
 public:
  explicit CUnitReportMsg(uint8_t code = 0, CAgentNode* from = nullptr);
  std::unique_ptr<CAgentMsg> Clone() const override;
  uint8_t code;
};

// Type 35: hands a group agent and an agent straight to an order agent. The
// agents' mailboxes are watched, so a posted one goes stale safely.
class CMsgType35 : public COrder {
 public:
  CMsgType35(CAgent* agent, CAgent* group);
  ~CMsgType35() override;
  std::unique_ptr<CAgentMsg> Clone() const override;
  // Both agents still live on the mailboxes they had.
  bool IsValid() const override;
  void OnTargetGone(CAgentNode* node) override;
  CAgent* group;
  CAgent* agent;

 private:
  CAgentNode* groupNode_ = nullptr;
  CAgentNode* agentNode_ = nullptr;
};

// Type 36: an order agent's answer to a request: candidate groups, rising score.
class CMsgType36 : public CAgentMsg {
 public:
  struct Candidate {
    CAgent* group;
    float score;
  };
  CMsgType36();
  std::unique_ptr<CAgentMsg> Clone() const override;
  // Keeps the list in rising score; an equal score goes after those present.
  void Insert(CAgent* group, float score);
  std::vector<Candidate> candidates;
  int32_t value = 0;
};

// Type 38: hands a group agent straight to an order agent (watched as 35).
class CMsgType38 : public COrder {
 public:
  explicit CMsgType38(CAgent* group);
  ~CMsgType38() override;
  std::unique_ptr<CAgentMsg> Clone() const override;
  bool IsValid() const override;
  void OnTargetGone(CAgentNode* node) override { Lose(groupNode_, node); }
  CAgent* group;
  void* second = nullptr;

 private:
  CAgentNode* groupNode_ = nullptr;
};

// Type 41: the clan drops the requests of this task. Handed at once.
class CMsgType41 : public CAgentMsg {
 public:
  explicit CMsgType41(CGroupTask* task);
  std::unique_ptr<CAgentMsg> Clone() const override;
  CGroupTask* task;
};
