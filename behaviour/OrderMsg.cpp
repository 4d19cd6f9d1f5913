// Messages of the order family with single references.
#include "behaviour/OrderMsg.h"

#include "behaviour/Agent.h"
#include "behaviour/AgentNode.h"

// An agent without a mailbox counts as no agent: hasAgent is 0 and the message is valid. Otherwise
// hasAgent stays 1 when the mailbox dies, and IsValid then fails on the missing reference.
CMoveMsg::CMoveMsg(int sub, int px, int py, int extraByte, CAgent* agent, CAgentNode* from)
    : COrder(1, kMsgMove, from),
      x(static_cast<int16_t>(px)),
      y(static_cast<int16_t>(py)),
      subCommand(static_cast<uint8_t>(sub)),
      extra(static_cast<uint8_t>(extraByte)) {
  CAgentNode* node = agent ? agent->Mailbox() : nullptr;
  hasAgent = node ? 1 : 0;
  Watch(agentNode, node);
}

CMoveMsg::~CMoveMsg() { Unwatch(agentNode); }

// The copy is built without an agent, so its hasAgent is 0 and it stays valid even after the
// original's agent has died. The original's own extra value is not carried over.
std::unique_ptr<CAgentMsg> CMoveMsg::Clone() const {
  return Stamped(std::make_unique<CMoveMsg>(subCommand, x, y, hasAgent ? 1 : 0, nullptr));
}

std::unique_ptr<CAgentMsg> CMoveMsg::Duplicate() {
  std::unique_ptr<CMoveMsg> copy(new CMoveMsg());
  copy->flag = flag;
  copy->sender = sender;
  copy->urgent = urgent;
  copy->type = type;
  // CUnitAgent::OnMove returns at once on a resent message, so a unit does not take a duplicate as
  // an order.
  copy->resent = 1;
  // Copied, not worked out again from agentNode: a duplicate made after the agent died must stay
  // invalid like its original.
  copy->hasAgent = hasAgent;
  copy->x = x;
  copy->y = y;
  copy->subCommand = subCommand;
  copy->extra = extra;
  copy->Watch(copy->agentNode, agentNode);
  return copy;
}

// Once the base comparison agrees, extra and the agent reference are ignored: two moves with the
// same sub-command and point are equal even when they name different agents.
bool CMoveMsg::Equals(const CAgentMsg& other) const {
  if (!CAgentMsg::Equals(other)) return false;
  const auto* o = dynamic_cast<const CMoveMsg*>(&other);
  return o && o->subCommand == subCommand && o->x == x && o->y == y;
}

void CMoveMsg::OnTargetGone(CAgentNode* node) { Lose(agentNode, node); }

CNodeMsg::CNodeMsg(int urgentByte, int typeCode, CAgentNode* node, CAgentNode* from)
    : COrder(urgentByte, typeCode, from), hasNode(node ? 1 : 0) {
  Watch(node_, node);
}

CNodeMsg::~CNodeMsg() { Unwatch(node_); }

std::unique_ptr<CAgentMsg> CNodeMsg::Clone() const {
  auto copy = std::make_unique<CNodeMsg>(urgent, type, node_, nullptr);
  copy->hasNode = hasNode;
  return Stamped(std::move(copy));
}

namespace {
// A living mailbox may have no agent bound to it, so both are tested.
bool LivesWithAgent(const CAgentNode* node) { return node && node->Agent(); }
}  // namespace

std::unique_ptr<CAgentMsg> CMsgType20::Clone() const {
  auto copy = std::make_unique<CMsgType20>(Node());
  copy->hasNode = hasNode;
  return Stamped(std::move(copy));
}
bool CMsgType20::IsValid() const { return LivesWithAgent(Node()); }

std::unique_ptr<CAgentMsg> CMsgType21::Clone() const {
  auto copy = std::make_unique<CMsgType21>(Node());
  copy->hasNode = hasNode;
  return Stamped(std::move(copy));
}
bool CMsgType21::IsValid() const { return LivesWithAgent(Node()); }

std::unique_ptr<CAgentMsg> CMsgType25::Clone() const {
  auto copy = std::make_unique<CMsgType25>(Node());
  // The constructor derives hasNode from the pointer, which is null once the mailbox has died.
  // Restoring the old 1 keeps such a copy from passing as a message that was given no mailbox.
  copy->hasNode = hasNode;
  return Stamped(std::move(copy));
}

std::unique_ptr<CAgentMsg> CMsgType25::Duplicate() {
  auto copy = Clone();
  copy->flag = flag;
  copy->type = type;
  copy->urgent = urgent;
  // Makes CUnitAgent::OnDropTarget clear the unit's map orders but keep its target.
  copy->resent = 1;
  return copy;
}

std::unique_ptr<CAgentMsg> CMsgType40::Clone() const {
  auto copy = std::make_unique<CMsgType40>(Node());
  copy->hasNode = hasNode;
  return Stamped(std::move(copy));
}

CMsgType44::CMsgType44(CAgentNode* node, int32_t a, int32_t b, CAgentNode* from)
    : CNodeMsg(1, kMsgType44, node, from), valueA(a), valueB(b) {}

std::unique_ptr<CAgentMsg> CMsgType44::Clone() const {
  auto copy = std::make_unique<CMsgType44>(Node(), valueA, valueB);
  copy->hasNode = hasNode;
  return Stamped(std::move(copy));
}

bool CMsgType44::IsValid() const { return LivesWithAgent(Node()); }

CMsgType28::CMsgType28(CAgentNode* node, CAgentNode* second, CAgentNode* from)
    : COrder(1, kMsgType28, from), hasSecond(second ? 1 : 0) {
  Watch(node_, node);
  Watch(second_, second);
}

CMsgType28::~CMsgType28() {
  Unwatch(node_);
  Unwatch(second_);
}

std::unique_ptr<CAgentMsg> CMsgType28::Clone() const {
  auto copy = std::make_unique<CMsgType28>(node_, second_);
  copy->hasSecond = hasSecond;
  copy->field1 = field1;
  copy->field2 = field2;
  return Stamped(std::move(copy));
}

// Losing either reference ends the message: IsValid wants node_, and second_ too when hasSecond is
// 1.
void CMsgType28::OnTargetGone(CAgentNode* node) {
  if (!Lose(node_, node)) Lose(second_, node);
}

CMsgType48::CMsgType48(int32_t kindArg, CAgentNode* target) : COrder(1, kMsgType48, nullptr), kind(kindArg) {
  Watch(target_, target);
}

CMsgType48::~CMsgType48() { Unwatch(target_); }

std::unique_ptr<CAgentMsg> CMsgType48::Clone() const { return Stamped(std::make_unique<CMsgType48>(kind, target_)); }
