/*
 * Turns attack orders, and type 40 messages that carry a node, into attack tasks. The base class
 * sees each message first; what it leaves goes by type, and both kinds end in OnAttackOrder. That
 * method reuses the task already aimed at the target or makes a new one, then adds the acting
 * group to it.
 */
#include "behaviour/AgentNode.h"
#include "behaviour/ClanAgent.h"
#include "behaviour/ClanAgentSeams.h"
#include "behaviour/GroupTasks.h"
#include "behaviour/OrderAgentKinds.h"
#include "behaviour/OrderMsg.h"

uint8_t CAttackOrderAgent::HandleMessage(CAgentMsg& message) {
  if (COrderAgent::HandleMessage(message)) return 1;
  switch (message.type) {
    case kMsgAttack:
      if (auto* m = dynamic_cast<CAttackMsg*>(&message)) OnAttackOrder(*m);
      break;
    case 33:
      OnResendRequests();
      break;
    case kMsgType40:
      if (auto* seen = dynamic_cast<CMsgType40*>(&message); seen && seen->Node()) {
        CAttackMsg attack(seen->Node(), nullptr, GetPriority() != 0.0f ? 1 : 0, 0.0f);
        OnAttackOrder(attack);
      }
      break;
    default:  // 34 and the rest: nothing
      break;
  }
  return 1;
}

void CAttackOrderAgent::OnAttackOrder(CAttackMsg& message) {
  if (!message.urgent || !message.Target()) return;
  float priority = message.priority;
  // 0 and 1 stand for no priority of the order's own and take this agent's; an order with 4 keeps
  // its 4.
  if (priority == 0.0f || priority == 1.0f) priority = GetPriority();
  CAgentNode* target = message.Target();
  // A lone unit is attacked as its group in clans that split and merge.
  CAgent* aimed = target->Agent();
  CClanAgent* clan = Clan();
  if (aimed && aimed->MemberCount() == 0 && clan && clan->Mode() != 0) target = GroupAddressOf(target);
  CAgent* acting = ActingGroup(message.Actor());
  if (acting) {
    CGroupTask* current = clanseam::GroupTask(acting);
    // A group already on this target ends the call here, before its task could be moved to the
    // waiting ones.
    if (current && current->GetTarget() == target) return;
  }
  CGroupTask* task = FindTaskByTarget(target);
  if (task) {
    MoveToWaiting(task);
  } else {
    task = new CAttackTask(this, target);
    AddWaitingTask(task);
    task->priority = priority;
    task->Recount();
  }
  if (acting && IsTask(task)) task->AddGroup(acting);
}
