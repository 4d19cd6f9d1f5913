/*
 * Keeps groups up to a wanted size on one target: the shortfall decides whether units are
 * requested, and a group taken is ordered to subdue the target.
 */
#include <algorithm>

#include "behaviour/AgentNode.h"
#include "behaviour/ClanAgentSeams.h"
#include "behaviour/GroupTasks.h"
#include "behaviour/OrderMsg.h"
#include "world/StateWalk.h"

CSubdueTask::CSubdueTask(COrderAgent* ownerArg, CAgentNode* targetArg, int32_t sizeArg)
    : CGroupTask(ownerArg, targetArg), size(sizeArg == 0 ? 1000 : sizeArg) {}

// With size 1000 and a member total of 300, 700 are still needed; a surplus gives 0, and
// MakeRequest then returns null.
int CSubdueTask::Needed() { return std::max(0, size - MemberTotal()); }

std::unique_ptr<CMsgType34> CSubdueTask::MakeRequest() { return Needed() != 0 ? NewRequest() : nullptr; }

void CSubdueTask::Take(CAgent* group) {
  clanseam::SetOfferedTask(group, nullptr);
  CAgent* listed = TakeToSize(group);
  if (!listed) return;
  if (!HasGroup(listed)) groups.push_back(listed);
  TakeListed(listed);
  if (target && listed->Mailbox()) {
    auto order = std::make_unique<CSubdueMsg>(target, nullptr);
    order->sender = ClanMailbox();
    listed->Mailbox()->PostMessage(std::move(order));
  }
}

void CSubdueTask::WalkState(IStateVisitor& v) const {
  CGroupTask::WalkState(v);
  v.I32("size", size);
}
