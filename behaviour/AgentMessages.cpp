#include "behaviour/AgentMessages.h"

#include <algorithm>

CGoneMsg::CGoneMsg(CAgentNode* gone, CAgentNode* from) : CAgentMsg(0, kMsgGone, from), node(gone) {}

std::unique_ptr<CAgentMsg> CGoneMsg::Clone() const { return Stamped(std::make_unique<CGoneMsg>(node)); }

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

CMsgType35::CMsgType35(CAgent* agentArg, CAgent* groupArg)
    : CAgentMsg(1, kMsgType35, nullptr), group(groupArg), agent(agentArg) {}

std::unique_ptr<CAgentMsg> CMsgType35::Clone() const { return Stamped(std::make_unique<CMsgType35>(agent, group)); }

CMsgType36::CMsgType36() : CAgentMsg(0, kMsgType36, nullptr) {}

std::unique_ptr<CAgentMsg> CMsgType36::Clone() const {
  auto copy = std::make_unique<CMsgType36>();
  copy->candidates = candidates;
  copy->value = value;
  return Stamped(std::move(copy));
}

void CMsgType36::Insert(CAgent* group, float score) {
  auto at = std::upper_bound(candidates.begin(), candidates.end(), score,
                             [](float s, const Candidate& c) { return s < c.score; });
  candidates.insert(at, Candidate{group, score});
}

CMsgType38::CMsgType38(CAgent* groupArg) : CAgentMsg(1, kMsgType38, nullptr), group(groupArg) {}

std::unique_ptr<CAgentMsg> CMsgType38::Clone() const {
  auto copy = std::make_unique<CMsgType38>(group);
  copy->second = second;
  return Stamped(std::move(copy));
}

CMsgType41::CMsgType41(CGroupTask* taskArg) : CAgentMsg(0, kMsgType41, nullptr), task(taskArg) {}

std::unique_ptr<CAgentMsg> CMsgType41::Clone() const { return Stamped(std::make_unique<CMsgType41>(task)); }
