#pragma once
// The order agents the clan agent's factory makes: attack (22), work (27),
// gather (45) and subdue (46). Each runs the common dispatcher and its own
// cases, and makes the tasks of its kind.

#include <list>

#include "behaviour/OrderAgent.h"

class CAttackMsg;
class CGroupTaskMsg;
class CMsgType27;
class CSubdueMsg;

class CAttackOrderAgent : public COrderAgent {
 public:
  CAttackOrderAgent() : COrderAgent(kOrderAttack) {}
  // 22, 33, 34 and 40 after the common types.
  uint8_t HandleMessage(CAgentMsg& message) override;
  // An urgent attack makes or re-activates the task of its target.
  void OnAttackOrder(CAttackMsg& message);
};

class CKind27Agent : public COrderAgent {
 public:
  CKind27Agent() : COrderAgent(kOrderKind27) {}
  ~CKind27Agent() override;
  // 1, 2, 27, 28, 31, 32 and 40 first; the common types after.
  uint8_t HandleMessage(CAgentMsg& message) override;
  // A registered mailbox gone ends the tasks it was the source of.
  void OnMemberGone(CAgentNode* node) override;

  // Appends and listens.
  void Register(CAgentNode* node);
  // Mailboxes the agent listens to as work sources; in registering order.
  const std::list<CAgentNode*>& Registered() const { return registered_; }

 private:
  void OnWorkOrder(CMsgType27& message);
  void OnGroupDone(CAgentMsg& message);
  void OnSourceExhausted(CAgentMsg& message);

  std::list<CAgentNode*> registered_;
};

class CKind45Agent : public COrderAgent {
 public:
  CKind45Agent() : COrderAgent(kOrderKind45) { SetPriority(1.0f); }
  // 38, 40 and 45 after the common types.
  uint8_t HandleMessage(CAgentMsg& message) override;
  void OnGroupTaskOrder(CGroupTaskMsg& message);
};

class CSubdueOrderAgent : public COrderAgent {
 public:
  CSubdueOrderAgent() : COrderAgent(kOrderSubdue) { SetPriority(20.0f); }
  // 2, 40 and 46 after the common types.
  uint8_t HandleMessage(CAgentMsg& message) override;
  void OnSubdueOrder(CSubdueMsg& message);
};
