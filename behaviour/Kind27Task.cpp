/*
 * Supplies a target with groups until the member total reaches ten, as long as the order agent has
 * something registered and the task has a source. The satisfied test and the request for more
 * groups both go through Needed, so they go quiet together when that condition fails. Take ends
 * the path: it lists a group, lowers the task's priority and posts the order naming the target.
 */
#include <algorithm>

#include "behaviour/AgentNode.h"
#include "behaviour/ClanAgentSeams.h"
#include "behaviour/GroupTasks.h"
#include "behaviour/OrderAgentKinds.h"
#include "behaviour/OrderMsg.h"

CKind27Task::CKind27Task(COrderAgent* ownerArg, CAgentNode* targetArg, CAgentNode* sourceArg)
    : CGroupTask(ownerArg, targetArg), source(sourceArg) {}

CKind27Task::~CKind27Task() {
  const std::vector<CAgent*> all(groups.begin(), groups.end());
  for (CAgent* g : all) RemoveGroup(g);
}

CKind27Agent* CKind27Task::Agent() const { return dynamic_cast<CKind27Agent*>(owner); }

bool CKind27Task::HasRegistered() const { return Agent() && !Agent()->Registered().empty(); }

// A total of 7 leaves 3 to ask for; a total of 12 gives 0, not -2.
int CKind27Task::Needed() { return HasRegistered() && source ? std::max(0, 10 - MemberTotal()) : 0; }

int CKind27Task::Wanted() { return HasRegistered() || source ? 10 : 0; }

bool CKind27Task::IsSatisfied() { return !target || !HasRegistered() || Needed() == 0; }

CAgentNode* CKind27Task::AlternativeTarget() { return HasRegistered() ? Agent()->Registered().front() : nullptr; }

std::unique_ptr<CMsgType34> CKind27Task::MakeRequest() { return Needed() != 0 ? NewRequest() : nullptr; }

bool CKind27Task::RemoveGroup(CAgent* group) {
  // False here leaves the group listed, so whoever must empty the task has to release its groups
  // another way.
  return HasRegistered() && source ? CGroupTask::RemoveGroup(group) : false;
}

void CKind27Task::Take(CAgent* group) {
  CAgent* listed = group;
  if (group->MemberCount() == 0) {
    // A lone unit agent under the order agent would be dropped as an empty
    // group at the next tick: it gets a group of its own.
    listed = WrapUnit(group);
    if (!listed) return;
  } else if (owner) {
    owner->AddGroupAgent(group);
  }
  // Given again, the group is not counted twice.
  if (!HasGroup(listed)) groups.push_back(listed);
  // Three members lower a priority of 2.0 to 1.1. The test comes before the subtraction, so the
  // result can fall below zero.
  if (priority > 0.0f) priority -= 0.3f * static_cast<float>(listed->MemberCount());
  TakeListed(listed);
  if (listed->Mailbox() && target) {
    auto order = std::make_unique<CMsgType27>(target, 0.0f, nullptr, nullptr);
    order->sender = ClanMailbox();
    listed->Mailbox()->PostMessage(std::move(order));
  }
}
