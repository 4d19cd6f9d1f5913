/*
 * Turns subdue orders into tasks, one per target, and puts the acting group on them. The common
 * dispatcher runs first and the cases here see only what it leaves; a sighted enemy goes to the
 * parent as an urgent attack.
 */
#include "behaviour/AgentMessages.h"
#include "behaviour/AgentNode.h"
#include "behaviour/ClanAgentSeams.h"
#include "behaviour/GroupTasks.h"
#include "behaviour/OrderAgentKinds.h"
#include "behaviour/OrderMsg.h"

uint8_t CSubdueOrderAgent::HandleMessage(CAgentMsg& message) {
  if (COrderAgent::HandleMessage(message)) return 1;
  switch (message.type) {
    case kMsgUnitReport:
      SplitForTask(message.sender ? message.sender->Agent() : nullptr);
      break;
    case kMsgType40:
      if (auto* seen = dynamic_cast<CMsgType40*>(&message); seen && seen->Node())
        PostAttackToParent(seen->Node(), true);
      break;
    case kMsgSubdue:
      if (auto* m = dynamic_cast<CSubdueMsg*>(&message)) OnSubdueOrder(*m);
      break;
    default:
      break;
  }
  return 1;
}

void CSubdueOrderAgent::OnSubdueOrder(CSubdueMsg& message) {
  CAgentNode* target = GroupAddressOf(message.Target());
  CAgent* acting = ActingGroup(message.Actor());
  // A group already working on this target keeps its task, and no priority changes.
  if (acting) {
    CGroupTask* current = clanseam::GroupTask(acting);
    if (current && current->GetTarget() == target) return;
  }
  if (!target) return;
  CGroupTask* task = FindTaskByTarget(target);
  if (task) {
    task->priority = 15.0f;
  } else {
    task = new CSubdueTask(this, target, 1000);
    task->priority = 20.0f;
    AddWaitingTask(task);
    task->Recount();
  }
  // The pointer is looked up in the lists before use, since the task may have left them by now.
  if (acting && IsTask(task)) task->AddGroup(acting);
}
