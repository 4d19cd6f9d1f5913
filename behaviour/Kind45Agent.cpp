/*
 * Turns sightings into attack reports for the parent and group task orders into gathering tasks.
 * An order is matched to a task by target, or by point when it has no target; a new task is made
 * only if none fits, and the acting group joins last.
 */
#include "behaviour/AgentNode.h"
#include "behaviour/ClanAgentSeams.h"
#include "behaviour/GroupTasks.h"
#include "behaviour/OrderAgentKinds.h"
#include "behaviour/OrderMsg.h"

uint8_t CKind45Agent::HandleMessage(CAgentMsg& message) {
  if (COrderAgent::HandleMessage(message)) return 1;
  switch (message.type) {
    case kMsgType40:
      if (auto* seen = dynamic_cast<CMsgType40*>(&message); seen && seen->Node()) {
        // Priority 5 gives 3 and an urgent report; priority 1 gives -1, which becomes 3 and is
        // urgent too. Only a priority of exactly 2 is reported as not urgent.
        float v = GetPriority() - 2.0f;
        if (v < 0.0f) v = 3.0f;
        PostAttackToParent(seen->Node(), v != 0.0f);
      }
      break;
    case kMsgGroupTask:
      if (auto* m = dynamic_cast<CGroupTaskMsg*>(&message)) OnGroupTaskOrder(*m);
      break;
    default:
      break;
  }
  return 1;
}

void CKind45Agent::OnGroupTaskOrder(CGroupTaskMsg& message) {
  const float priority = message.weight == 0.0f ? GetPriority() : message.weight;
  CAgentNode* target = GroupAddressOf(message.Target());
  CAgent* acting = ActingGroup(message.Actor());
  if (acting && target) {
    CGroupTask* current = clanseam::GroupTask(acting);
    // The group already works on this target, so the order is dropped, its weight included.
    if (current && current->GetTarget() == target) return;
  }
  CGroupTask* task = target ? FindTaskByTarget(target) : FindTaskByPoint(message.x, message.y);
  if (task) {
    task->priority = priority;
  } else {
    // Used by a point task only, as a task with a target sets its own size.
    int32_t size = message.count == 0 ? 1000 : message.count;
    if (target)
      task = new CKind45Task(this, target);
    else
      task = new CKind45Task(this, message.x, message.y, size);
    // The agent's priority replaces the order's when the task starts waiting.
    task->priority = priority;
    AddWaitingTask(task);
    task->Recount();
  }
  if (acting && IsTask(task)) task->AddGroup(acting);
}
