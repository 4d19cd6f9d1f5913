/*
 * Runs the order agent whose tasks pair a target with a source, and keeps the list of mailboxes
 * registered with it. Type-27 messages create or extend tasks, type-28 messages register
 * mailboxes, and reports from groups decide whether a group repeats its work, is offered again or
 * leaves its task. The agent listens to each registered mailbox, so when one goes away the tasks
 * drawing on it are removed as well.
 */
#include <algorithm>

#include "behaviour/AgentMessages.h"
#include "behaviour/AgentNode.h"
#include "behaviour/ClanAgentSeams.h"
#include "behaviour/GroupTasks.h"
#include "behaviour/OrderAgentKinds.h"
#include "behaviour/OrderMsg.h"

// Register adds one listen per entry, so one is removed per entry, even for a mailbox listed
// twice.
CKind27Agent::~CKind27Agent() {
  for (CAgentNode* node : registered_) Listens().Remove(node);
  registered_.clear();
}

uint8_t CKind27Agent::HandleMessage(CAgentMsg& message) {
  // Reports are handed over at once by their group: their sender lives. A
  // posted message's sender is not watched and is read by no case here.
  switch (message.type) {
    case kMsgGone:
      // The message's own node names who is gone; the sender stands in when that is null.
      if (auto* gone = dynamic_cast<CGoneMsg*>(&message)) OnMemberGone(gone->node ? gone->node : gone->sender);
      return 1;
    case kMsgUnitReport:
      SplitForTask(message.sender ? message.sender->Agent() : nullptr);
      return 1;
    case kMsgType27:
      if (auto* m = dynamic_cast<CMsgType27*>(&message)) OnWorkOrder(*m);
      return 1;
    case kMsgType28:
      if (auto* m = dynamic_cast<CMsgType28*>(&message); m && m->Node()) Register(m->Node());
      return 1;
    case kMsgType31:
      OnGroupDone(message);
      return 1;
    case kMsgType32:
      OnSourceExhausted(message);
      return 1;
    case kMsgType40:
      if (auto* seen = dynamic_cast<CMsgType40*>(&message); seen && seen->Node())
        PostAttackToParent(seen->Node(), GetPriority() != 0.0f);
      return 1;
    default:
      return COrderAgent::HandleMessage(message);
  }
}

void CKind27Agent::Register(CAgentNode* node) {
  registered_.push_back(node);
  Listens().Add(node);
}

// Mailboxes that are not registered are left to the base class. For a registered one the tasks
// using it as source are collected first, because RemoveTask changes the lists being walked.
void CKind27Agent::OnMemberGone(CAgentNode* node) {
  if (!node || std::find(registered_.begin(), registered_.end(), node) == registered_.end()) {
    COrderAgent::OnMemberGone(node);
    return;
  }
  for (CAgentNode* r : registered_)
    if (r == node) Listens().Remove(node);
  registered_.remove(node);
  std::vector<CGroupTask*> sourced;
  for (const std::list<CGroupTask*>* tasks : {&ActiveTasks(), &WaitingTasks()})
    for (CGroupTask* t : *tasks)
      if (auto* work = dynamic_cast<CKind27Task*>(t); work && work->source == node) sourced.push_back(t);
  for (CGroupTask* t : sourced) {
    // Removing one task may have ended another collected one, so each is looked up before it is
    // touched.
    if (!IsTask(t)) continue;
    // Both links are cleared while the task still exists: SetTarget ends the listening, and the
    // source no longer names the lost node when RemoveTask runs.
    t->SetTarget(nullptr);
    static_cast<CKind27Task*>(t)->source = nullptr;
    RemoveTask(t);
  }
  // A source may be another task's target too: that task must hear of it.
  if (FindTaskByTarget(node)) COrderAgent::OnMemberGone(node);
}

// A weight of 0 means the agent's own priority. An existing task for the same target and source is
// used only if the acting group already belongs to it; otherwise a new task is made.
void CKind27Agent::OnWorkOrder(CMsgType27& message) {
  if (!message.urgent || !message.A()) return;
  const float priority = message.weight == 0.0f ? GetPriority() : message.weight;
  CAgent* acting = ActingGroup(message.C());
  CAgentNode* target = message.A();
  CAgentNode* source = message.D();
  CKind27Task* found = nullptr;
  for (const std::list<CGroupTask*>* tasks : {&ActiveTasks(), &WaitingTasks()}) {
    for (CGroupTask* t : *tasks) {
      auto* work = dynamic_cast<CKind27Task*>(t);
      if (work && work->GetTarget() == target && work->source == source) {
        found = work;
        break;
      }
    }
    if (found) break;
  }
  if (found && acting && found->HasGroup(acting)) {
    found->priority = priority;
    found->AddGroup(acting);
    return;
  }
  // A second task for the same pair is possible.
  auto* task = new CKind27Task(this, target, source);
  task->priority = priority;
  if (source && std::find(registered_.begin(), registered_.end(), source) == registered_.end()) Register(source);
  AddWaitingTask(task);
  task->Recount();
  // Recount may have sent a request to the parent, so the task is looked up again before the group
  // is added.
  if (acting && IsTask(task)) task->AddGroup(acting);
}

// A task that still has a target sends its group out again. Without one, the group is offered anew
// and then cut loose from the task.
void CKind27Agent::OnGroupDone(CAgentMsg& message) {
  CAgent* group = message.sender ? message.sender->Agent() : nullptr;
  if (!group || !HasMember(group)) return;
  CGroupTask* task = clanseam::GroupTask(group);
  if (task && task->GetTarget()) {
    // The group carries the work out again.
    auto again = std::make_unique<CMsgType27>(task->GetTarget(), 0.0f, nullptr, nullptr);
    again->sender = Mailbox();
    if (group->Mailbox()) group->Mailbox()->PostMessage(std::move(again));
    return;
  }
  CMsgType38 offer(group);
  OnGroupOffered(offer);
  if (task) clanseam::TaskRemoveGroup(task, group);
  clanseam::SetGroupTask(group, nullptr);
}

// The task's own source comes first, then its alternative target; with neither, the group leaves
// the task. The registration is posted to the agent's own mailbox and so is handled later, not
// within this call.
void CKind27Agent::OnSourceExhausted(CAgentMsg& message) {
  CAgent* group = message.sender ? message.sender->Agent() : nullptr;
  if (!group) return;
  CGroupTask* task = clanseam::GroupTask(group);
  if (!task) return;
  auto* work = dynamic_cast<CKind27Task*>(task);
  CAgentNode* next = work && work->source ? work->source : task->AlternativeTarget();
  if (!next) {
    task->RemoveGroup(group);
    return;
  }
  auto regist = std::make_unique<CMsgType28>(next, nullptr, group->Mailbox());
  if (Mailbox()) Mailbox()->PostMessage(std::move(regist));
}
