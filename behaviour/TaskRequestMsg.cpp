// A group task's request for units, and the task's link to it.
#include "behaviour/Agent.h"
#include "behaviour/AgentNode.h"
#include "behaviour/GroupTask.h"
#include "behaviour/OrderAgent.h"
#include "behaviour/OrderMsg.h"

void CMsgType34::ForgetTask() {
  if (!task_) return;
  std::erase(task_->requests_, this);
  if (task_->pendingRequest == this) task_->pendingRequest = nullptr;
  task_ = nullptr;
}

CMsgType34::CMsgType34(CGroupTask* task, float valueArg, CAgentNode* from)
    : COrder(0, kMsgType34, from), value(valueArg), task_(task) {
  if (!task) return;
  task->requests_.push_back(this);
  if (task->owner && task->owner->Mailbox()) Watch(requester_, task->owner->Mailbox());
  task->pendingRequest = this;
  if (CAgentNode* target = task->GetTarget()) Watch(target_, target);
}

CMsgType34::~CMsgType34() {
  Unwatch(requester_);
  Unwatch(target_);
  ForgetTask();
}

std::unique_ptr<CAgentMsg> CMsgType34::Clone() const {
  auto copy = std::make_unique<CMsgType34>(task_, value);
  copy->x = x;
  copy->y = y;
  return Stamped(std::move(copy));
}

void CMsgType34::OnTargetGone(CAgentNode* node) {
  if (!node) return;
  if (node == requester_) {
    // A task that died first has already cut its link, so a set one is safe.
    if (target_) target_->RemoveWatcher(this);
    ForgetTask();
  } else if (node == target_) {
    if (requester_) requester_->RemoveWatcher(this);
    if (task_) task_->pendingRequest = nullptr;
    ForgetTask();
  } else {
    return;
  }
  requester_ = target_ = nullptr;
}
