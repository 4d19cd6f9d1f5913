#pragma once
// The message every behaviour participant posts to a mailbox, and the base of
// the order family whose messages hold watched mailbox references.

#include <cstdint>
#include <memory>

class CAgentNode;
class CAgent;

// Message type numbers (their own numbering, not order codes).
inline constexpr int8_t kMsgGone = 1, kMsgUnitReport = 2, kMsgReport = 5, kMsgMove = 10, kMsgBlocked = 15,
                        kMsgStepDone = 16, kMsgTimer = 18, kMsgType20 = 20, kMsgType21 = 21, kMsgAttack = 22,
                        kMsgStopMoving = 24, kMsgType25 = 25, kMsgType27 = 27, kMsgType28 = 28, kMsgType31 = 31,
                        kMsgType32 = 32, kMsgType34 = 34, kMsgType35 = 35, kMsgType36 = 36, kMsgType38 = 38,
                        kMsgType39 = 39, kMsgType40 = 40, kMsgType41 = 41, kMsgType43 = 43, kMsgType44 = 44,
                        kMsgGroupTask = 45, kMsgSubdue = 46, kMsgAiGoal = 47, kMsgType48 = 48;

class CAgentMsg {
 public:
  CAgentMsg() = default;
  CAgentMsg(int urgent, int type, CAgentNode* sender);
  virtual ~CAgentMsg() = default;
  CAgentMsg(const CAgentMsg&) = delete;
  CAgentMsg& operator=(const CAgentMsg&) = delete;

  // A new message of the same class from the same payload, references
  // registered anew; null when the class cannot be copied. Never the message
  // itself: a broadcast deletes the original after posting the copies.
  virtual std::unique_ptr<CAgentMsg> Clone() const { return nullptr; }
  // False once a reference the message was built with has died.
  virtual bool IsValid() const { return true; }
  virtual bool Equals(const CAgentMsg& other) const { return urgent == other.urgent && type == other.type; }
  // A field-by-field copy marked resent; the base only marks itself resent.
  virtual std::unique_ptr<CAgentMsg> Duplicate() {
    resent = 1;
    return nullptr;
  }
  // The mailbox `node` is going away: forget every reference to it.
  virtual void OnTargetGone(CAgentNode* node) { (void)node; }

  uint8_t flag = 1;
  CAgentNode* sender = nullptr;  // not watched
  uint8_t urgent = 0;
  int8_t type = 0;
  uint8_t resent = 0;

 protected:
  // Gives a copy the sender and resent byte of this message.
  std::unique_ptr<CAgentMsg> Stamped(std::unique_ptr<CAgentMsg> copy) const;
};

// Messages that name other participants: each reference is registered with
// the mailbox it names, which clears it when it dies.
class COrder : public CAgentMsg {
 public:
  using CAgentMsg::CAgentMsg;

 protected:
  // Registers this message with `node` (when not null) and stores it.
  void Watch(CAgentNode*& slot, CAgentNode* node);
  // Unregisters and clears the reference, when set.
  void Unwatch(CAgentNode*& slot);
  // Clears the reference when it names `node` (the mailbox already dropped
  // this message from its watcher list); true when it did.
  static bool Lose(CAgentNode*& slot, CAgentNode* node);
};

// The address of an order aimed at or acting for `node`: the group of a lone
// unit (an agent without members) when that unit has a group, else `node`.
CAgentNode* GroupAddressOf(CAgentNode* node);
