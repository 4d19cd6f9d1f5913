#include "behaviour/AgentNode.h"

CAgentNode::~CAgentNode() { Shutdown(); }

void CAgentNode::PostMessage(std::unique_ptr<CAgentMsg> message) {
  if (message) ++dropped_;
}

void CAgentNode::Shutdown() { agent_ = nullptr; }
