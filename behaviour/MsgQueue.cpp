#include "behaviour/MsgQueue.h"

#include "behaviour/AgentNode.h"

CMsgQueue::~CMsgQueue() {
  CDeathWatch::MarkAll(watches_);
  Free();
}

int CMsgQueue::Push(std::unique_ptr<CAgentMsg> message) {
  if (!message) return Count();
  if (message->urgent == 1)
    messages_.push_front(std::move(message));
  else
    messages_.push_back(std::move(message));
  return Count();
}

bool CMsgQueue::Dispatch() {
  CDeathWatch watch(watches_);
  while (!messages_.empty()) {
    std::unique_ptr<CAgentMsg> message = std::move(messages_.front());
    messages_.pop_front();
    if (message && message->IsValid()) node_->Deliver(*message);
    // The handler may have deleted the mailbox and this queue with it.
    if (watch.Dead()) break;
  }
  return true;
}

void CMsgQueue::Free() {
  // Taken out first: a dying message's destructor may touch other mailboxes.
  std::list<std::unique_ptr<CAgentMsg>> doomed;
  doomed.swap(messages_);
  doomed.clear();
}
