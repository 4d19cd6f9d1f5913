/*
 * Holds what messages share: stamping copies, and keeping an order's mailbox slots in step with
 * the mailboxes' watcher lists.
 */
#include "behaviour/AgentMsg.h"

#include "behaviour/Agent.h"
#include "behaviour/AgentNode.h"

CAgentMsg::CAgentMsg(int urgentByte, int typeCode, CAgentNode* from)
    : sender(from), urgent(static_cast<uint8_t>(urgentByte)), type(static_cast<int8_t>(typeCode)) {}

std::unique_ptr<CAgentMsg> CAgentMsg::Stamped(std::unique_ptr<CAgentMsg> copy) const {
  if (copy) {
    copy->sender = sender;
    copy->resent = resent;
  }
  return copy;
}

void COrder::Watch(CAgentNode*& slot, CAgentNode* node) {
  slot = node;
  if (node) node->AddWatcher(this);
}

void COrder::Unwatch(CAgentNode*& slot) {
  if (slot) slot->RemoveWatcher(this);
  slot = nullptr;
}

// Clears the slot without calling RemoveWatcher, unlike Unwatch; false means this slot did not
// hold the node, so the caller can try another.
bool COrder::Lose(CAgentNode*& slot, CAgentNode* node) {
  if (!slot || slot != node) return false;
  slot = nullptr;
  return true;
}

CAgentNode* GroupAddressOf(CAgentNode* node) {
  if (!node) return nullptr;
  CAgent* agent = node->Agent();
  // A lone agent without a group keeps its own address.
  if (!agent || agent->MemberCount() != 0 || !agent->Parent()) return node;
  return agent->Parent()->Mailbox() ? agent->Parent()->Mailbox() : node;
}
