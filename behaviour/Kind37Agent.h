#pragma once
// The clan's holding agent: keeps the groups that have no order of another
// kind, merges groups that were refused a join and moves its groups as a body.

#include "behaviour/OrderAgent.h"

class CKind37Agent : public COrderAgent {
 public:
  CKind37Agent();

  // Merges the groups whose join was refused; runs no tasks.
  void Update() override;
  // Types 10, 34 and 38 and enemies sighted (40) on top of the common ones.
  uint8_t HandleMessage(CAgentMsg& message) override;
  // A move naming a mailbox goes to its agent; one without moves every group
  // by the message's offsets from their average origin.
  void OnMove(CMoveMsg& message) override;
  // The group drops its target and joins at once.
  void OnGroupOffered(CMsgType38& message) override;
};
