/*
 * Builds and copies the messages agents exchange. Clone makes a new message from the payload and
 * passes it through Stamped, which carries over the sender and the resent mark. The orders that
 * name agents watch those agents' mailboxes from constructor to destructor, and each copy sets up
 * its own watches. Once a named agent has left its mailbox, such an order is invalid and its Clone
 * answers null.
 */
#include "behaviour/AgentMessages.h"

#include <algorithm>

#include "behaviour/Agent.h"
#include "behaviour/AgentNode.h"

CGoneMsg::CGoneMsg(CAgentNode* gone, CAgentNode* from) : CAgentMsg(0, kMsgGone, from), node(gone) {}

std::unique_ptr<CAgentMsg> CGoneMsg::Clone() const { return Stamped(std::make_unique<CGoneMsg>(node)); }

// Unlike Clone, this carries flag, urgent and type across and marks the copy as resent whatever
// the original held.
std::unique_ptr<CAgentMsg> CGoneMsg::Duplicate() {
  auto copy = std::make_unique<CGoneMsg>(node, sender);
  copy->flag = flag;
  copy->urgent = urgent;
  copy->type = type;
  copy->resent = 1;
  return copy;
}

CUnitReportMsg::CUnitReportMsg(uint8_t reportCode, CAgentNode* from)
    : CAgentMsg(0, kMsgUnitReport, from), code(reportCode) {}

std::unique_ptr<CAgentMsg> CUnitReportMsg::Clone() const { return Stamped(std::make_unique<CUnitReportMsg>(code)); }

namespace {
CAgentNode* NodeOf(const CAgent* agent) { return agent ? agent->Mailbox() : nullptr; }
// The agent still lives on the mailbox it had (null stays null).
bool StillOn(const CAgent* agent, const CAgentNode* node) { return !agent || (node && node->Agent() == agent); }
}  // namespace

CMsgType35::CMsgType35(CAgent* agentArg, CAgent* groupArg)
    : COrder(1, kMsgType35, nullptr), group(groupArg), agent(agentArg) {
  Watch(groupNode_, NodeOf(groupArg));
  Watch(agentNode_, NodeOf(agentArg));
}

CMsgType35::~CMsgType35() {
  Unwatch(groupNode_);
  Unwatch(agentNode_);
}

std::unique_ptr<CAgentMsg> CMsgType35::Clone() const {
  // Must come before the copy: the constructor reads each agent's mailbox through its pointer,
  // which may no longer be alive.
  if (!IsValid()) return nullptr;
  return Stamped(std::make_unique<CMsgType35>(agent, group));
}

// Compares the agent pointers without following them, so it also works after an agent is gone. A
// lost mailbox leaves a null slot beside a set agent, which fails; an agent given as null passes.
bool CMsgType35::IsValid() const { return StillOn(group, groupNode_) && StillOn(agent, agentNode_); }

void CMsgType35::OnTargetGone(CAgentNode* node) {
  if (!Lose(groupNode_, node)) Lose(agentNode_, node);
}

CMsgType36::CMsgType36() : CAgentMsg(0, kMsgType36, nullptr) {}

std::unique_ptr<CAgentMsg> CMsgType36::Clone() const {
  auto copy = std::make_unique<CMsgType36>();
  copy->candidates = candidates;
  copy->value = value;
  return Stamped(std::move(copy));
}

void CMsgType36::Insert(CAgent* group, float score) {
  // Finds the first score above the new one: adding 2 to 1, 2, 3 puts it at index 2, before the 3.
  auto at = std::upper_bound(candidates.begin(), candidates.end(), score,
                             [](float s, const Candidate& c) { return s < c.score; });
  candidates.insert(at, Candidate{group, score});
}

CMsgType38::CMsgType38(CAgent* groupArg) : COrder(1, kMsgType38, nullptr), group(groupArg) {
  Watch(groupNode_, NodeOf(groupArg));
}

CMsgType38::~CMsgType38() { Unwatch(groupNode_); }

std::unique_ptr<CAgentMsg> CMsgType38::Clone() const {
  if (!IsValid()) return nullptr;
  auto copy = std::make_unique<CMsgType38>(group);
  // The constructor takes the group alone, so this field is carried over by hand.
  copy->second = second;
  return Stamped(std::move(copy));
}

bool CMsgType38::IsValid() const { return StillOn(group, groupNode_); }

CMsgType41::CMsgType41(CGroupTask* taskArg) : CAgentMsg(0, kMsgType41, nullptr), task(taskArg) {}

std::unique_ptr<CAgentMsg> CMsgType41::Clone() const { return Stamped(std::make_unique<CMsgType41>(task)); }
