#pragma once
// References a unit agent keeps beyond one message (the mailbox of a world
// action under way, the group it came from). They are watched like a
// message's references, so a participant that dies leaves them null instead
// of dangling.

#include <memory>

#include "behaviour/Agent.h"
#include "behaviour/AgentNode.h"
#include "behaviour/OrderMsg.h"

class CNodeRef {
 public:
  CNodeRef() = default;
  CNodeRef(const CNodeRef&) = delete;
  CNodeRef& operator=(const CNodeRef&) = delete;
  CNodeRef& operator=(CAgentNode* node) {
    watch_ = node ? std::make_unique<CMsgType25>(node) : nullptr;
    return *this;
  }
  CAgentNode* Get() const { return watch_ ? watch_->Node() : nullptr; }
  operator CAgentNode*() const { return Get(); }

 private:
  std::unique_ptr<CMsgType25> watch_;  // its reference clears when the mailbox dies
};

// An agent, through its mailbox: null once the agent left it or it died.
class CAgentRef {
 public:
  CAgentRef() = default;
  CAgentRef(const CAgentRef&) = delete;
  CAgentRef& operator=(const CAgentRef&) = delete;
  CAgentRef& operator=(CAgent* agent) {
    agent_ = agent;
    node_ = agent ? agent->Mailbox() : nullptr;
    return *this;
  }
  CAgent* Get() const {
    CAgentNode* node = node_.Get();
    return node && node->Agent() == agent_ ? agent_ : nullptr;
  }
  operator CAgent*() const { return Get(); }

 private:
  CAgent* agent_ = nullptr;
  CNodeRef node_;
};
