#pragma once
// The order family: messages holding mailbox references, each registered with
// the mailbox it names, so a queued message never acts on a participant that
// died (the drain drops it unseen once IsValid fails).

#include "behaviour/AgentMsg.h"

class CGroupTask;

// Type 10: go to a point. The agent given is named by its own mailbox.
class CMoveMsg : public COrder {
 public:
  CMoveMsg(int subCommand, int x, int y, int extra, CAgent* agent, CAgentNode* from = nullptr);
  ~CMoveMsg() override;
  // Carries sub-command and point, no reference; extra says one was held.
  std::unique_ptr<CAgentMsg> Clone() const override;
  // Every field, the reference included (registered: it stays safe queued).
  std::unique_ptr<CAgentMsg> Duplicate() override;
  bool IsValid() const override { return !hasAgent || agentNode; }
  bool Equals(const CAgentMsg& other) const override;
  void OnTargetGone(CAgentNode* node) override;
  CAgentNode* AgentNode() const { return agentNode; }

  uint8_t hasAgent = 0;
  int16_t x, y;
  uint8_t subCommand;
  uint8_t extra;

 private:
  CMoveMsg() : COrder(1, kMsgMove, nullptr), x(0), y(0), subCommand(0), extra(0) {}
  CAgentNode* agentNode = nullptr;
};

// Types 20, 21, 25, 40 and 44: one watched mailbox.
class CNodeMsg : public COrder {
 public:
  CNodeMsg(int urgent, int type, CAgentNode* node, CAgentNode* from);
  ~CNodeMsg() override;
  std::unique_ptr<CAgentMsg> Clone() const override;
  void OnTargetGone(CAgentNode* node) override { Lose(node_, node); }
  CAgentNode* Node() const { return node_; }
  uint8_t hasNode;

 private:
  CAgentNode* node_ = nullptr;
};

// Type 20: valid while the mailbox lives and has an agent.
class CMsgType20 : public CNodeMsg {
 public:
  CMsgType20(CAgentNode* node, CAgentNode* from = nullptr) : CNodeMsg(0, kMsgType20, node, from) {}
  std::unique_ptr<CAgentMsg> Clone() const override;
  bool IsValid() const override;
};

// Type 21: as type 20.
class CMsgType21 : public CNodeMsg {
 public:
  CMsgType21(CAgentNode* node, CAgentNode* from = nullptr) : CNodeMsg(0, kMsgType21, node, from) {}
  std::unique_ptr<CAgentMsg> Clone() const override;
  bool IsValid() const override;
};

// Type 25: valid when no mailbox was given or it still lives.
class CMsgType25 : public CNodeMsg {
 public:
  CMsgType25(CAgentNode* node, CAgentNode* from = nullptr) : CNodeMsg(1, kMsgType25, node, from) {}
  std::unique_ptr<CAgentMsg> Clone() const override;
  std::unique_ptr<CAgentMsg> Duplicate() override;
  bool IsValid() const override { return !hasNode || Node(); }
};

// Type 40: an enemy seen, to every order agent; valid while it lives.
class CMsgType40 : public CNodeMsg {
 public:
  explicit CMsgType40(CAgentNode* node, CAgentNode* from = nullptr) : CNodeMsg(1, kMsgType40, node, from) {}
  std::unique_ptr<CAgentMsg> Clone() const override;
  bool IsValid() const override { return Node() != nullptr; }
};

// Type 44: two values and a mailbox that must live and have an agent.
class CMsgType44 : public CNodeMsg {
 public:
  CMsgType44(CAgentNode* node, int32_t a, int32_t b, CAgentNode* from = nullptr);
  std::unique_ptr<CAgentMsg> Clone() const override;
  bool IsValid() const override;
  int32_t valueA, valueB;
};

// Type 22: an attack on `target`; the actor names its group.
class CAttackMsg : public COrder {
 public:
  CAttackMsg(CAgentNode* target, CAgentNode* actor, int urgent, float priority, CAgentNode* from = nullptr);
  ~CAttackMsg() override;
  std::unique_ptr<CAgentMsg> Clone() const override;
  bool IsValid() const override { return target_ && (!hasActor || actor_); }
  bool Equals(const CAgentMsg& other) const override;
  void OnTargetGone(CAgentNode* node) override;
  CAgentNode* Target() const { return target_; }
  CAgentNode* Actor() const { return actor_; }
  uint8_t hasActor;
  float priority;

 private:
  CAgentNode* target_ = nullptr;
  CAgentNode* actor_ = nullptr;
};

// Type 27: work on A (with C acting, D the source); the receiving group fills
// the two further fields.
class CMsgType27 : public COrder {
 public:
  CMsgType27(CAgentNode* a, float weight, CAgentNode* c, CAgentNode* d);
  ~CMsgType27() override;
  std::unique_ptr<CAgentMsg> Clone() const override;
  bool IsValid() const override { return a_ && (!hasC || c_) && (!hasD || d_); }
  void OnTargetGone(CAgentNode* node) override;
  CAgentNode* A() const { return a_; }
  CAgentNode* C() const { return c_; }
  CAgentNode* D() const { return d_; }
  uint8_t hasC, hasD;
  float weight;
  int32_t field1 = 0, field2 = 0;

 private:
  CAgentNode* c_ = nullptr;
  CAgentNode* a_ = nullptr;
  CAgentNode* d_ = nullptr;
};

// Type 28: register a mailbox as a work source; the second reference is
// watched as well, so a queued message cannot outlive it.
class CMsgType28 : public COrder {
 public:
  CMsgType28(CAgentNode* node, CAgentNode* second, CAgentNode* from = nullptr);
  ~CMsgType28() override;
  std::unique_ptr<CAgentMsg> Clone() const override;
  bool IsValid() const override { return node_ && (!hasSecond || second_); }
  void OnTargetGone(CAgentNode* node) override;
  CAgentNode* Node() const { return node_; }
  CAgentNode* Second() const { return second_; }
  uint8_t hasSecond;
  int32_t field1 = 0, field2 = 0;

 private:
  CAgentNode* node_ = nullptr;
  CAgentNode* second_ = nullptr;
};

// Type 34: a group task asks its clan for units.
class CMsgType34 : public COrder {
 public:
  CMsgType34(CGroupTask* task, float value, CAgentNode* from = nullptr);
  ~CMsgType34() override;
  // Becomes its task's pending request.
  std::unique_ptr<CAgentMsg> Clone() const override;
  bool IsValid() const override { return task_ != nullptr; }
  void OnTargetGone(CAgentNode* node) override;
  CGroupTask* Task() const { return task_; }
  CAgentNode* Requester() const { return requester_; }
  CAgentNode* Target() const { return target_; }
  // Lets go of the task (and its pending link when it names this message).
  void ForgetTask();
  float value;
  int32_t x = 0, y = 0;

 private:
  friend class CGroupTask;
  CAgentNode* requester_ = nullptr;
  CAgentNode* target_ = nullptr;
  CGroupTask* task_;
};

// Type 45: march on a target, or to a point (position form, InitAt).
class CGroupTaskMsg : public COrder {
 public:
  CGroupTaskMsg(CAgentNode* target, CAgentNode* actor, int32_t count, float weight);
  ~CGroupTaskMsg() override;
  static std::unique_ptr<CGroupTaskMsg> InitAt(int32_t x, int32_t y, CAgentNode* actor, int32_t count, float weight);
  std::unique_ptr<CAgentMsg> Clone() const override;
  bool IsValid() const override { return (!hasTarget || target_) && (!hasActor || actor_); }
  void OnTargetGone(CAgentNode* node) override;
  CAgentNode* Target() const { return target_; }
  CAgentNode* Actor() const { return actor_; }
  bool IsPositionForm() const { return positionForm_; }
  int32_t x = 0, y = 0;
  int32_t count;
  uint8_t hasActor = 0, hasTarget = 0;
  float weight;

 private:
  CGroupTaskMsg();
  CAgentNode* target_ = nullptr;
  CAgentNode* actor_ = nullptr;
  bool positionForm_ = false;
};

// Type 46: subdue a target; the actor names its group.
class CSubdueMsg : public COrder {
 public:
  CSubdueMsg(CAgentNode* target, CAgentNode* actor);
  ~CSubdueMsg() override;
  std::unique_ptr<CAgentMsg> Clone() const override;
  bool IsValid() const override { return hasTarget && hasActor ? actor_ != nullptr : target_ != nullptr; }
  void OnTargetGone(CAgentNode* node) override;
  CAgentNode* Target() const { return target_; }
  CAgentNode* Actor() const { return actor_; }
  uint8_t hasTarget, hasActor;

 private:
  CAgentNode* actor_ = nullptr;
  CAgentNode* target_ = nullptr;
};

// Type 48: drop the task of order kind `kind` aimed at `target` (watched, so
// it is cleared when the target dies).
class CMsgType48 : public COrder {
 public:
  CMsgType48(int32_t kind, CAgentNode* target);
  ~CMsgType48() override;
  std::unique_ptr<CAgentMsg> Clone() const override;
  bool IsValid() const override { return target_ != nullptr; }
  void OnTargetGone(CAgentNode* node) override { Lose(target_, node); }
  CAgentNode* Target() const { return target_; }
  int32_t kind;

 private:
  CAgentNode* target_ = nullptr;
};
