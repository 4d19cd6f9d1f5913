#pragma once
// One of a mailbox's two message queues. Urgent messages (byte 1) go to the
// front, others to the back: the urgent queue is last-in first-out, the
// normal queue first-in first-out.

#include <list>
#include <memory>

#include "behaviour/AgentMsg.h"
#include "behaviour/DeathWatch.h"

class CMsgQueue {
 public:
  explicit CMsgQueue(CAgentNode* node) : node_(node) {}
  ~CMsgQueue();
  CMsgQueue(const CMsgQueue&) = delete;
  CMsgQueue& operator=(const CMsgQueue&) = delete;

  // Takes the message; returns the new count.
  int Push(std::unique_ptr<CAgentMsg> message);
  // Hands every still-valid message to the mailbox's agent, front first,
  // including those posted meanwhile; stops when the queue itself goes away.
  bool Dispatch();
  // Deletes every queued message unhandled.
  void Free();

  int Count() const { return static_cast<int>(messages_.size()); }
  const CAgentMsg* Front() const { return messages_.empty() ? nullptr : messages_.front().get(); }
  const std::list<std::unique_ptr<CAgentMsg>>& Messages() const { return messages_; }

 private:
  CAgentNode* node_;
  std::list<std::unique_ptr<CAgentMsg>> messages_;
  CDeathWatch* watches_ = nullptr;
};
