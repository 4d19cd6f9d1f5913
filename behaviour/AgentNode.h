#pragma once
// The behaviour mailbox of a game object. Until units walk, no agent is ever
// bound: whatever is posted is dropped.

#include <cstdint>
#include <memory>
#include <vector>

class CGameObject;
class CAgent;

// A message the world posts to a mailbox.
struct CAgentMsg {
  virtual ~CAgentMsg() = default;
  uint8_t one = 1;
  class CAgentNode* sender = nullptr;
  uint8_t urgent = 0;
  int32_t type = 0;
  uint8_t resent = 0;
};

class CAgentNode {
 public:
  explicit CAgentNode(CGameObject* owner) : owner_(owner) {}
  ~CAgentNode();
  CAgentNode(const CAgentNode&) = delete;
  CAgentNode& operator=(const CAgentNode&) = delete;

  CGameObject* Owner() const { return owner_; }
  CAgent* Agent() const { return agent_; }
  // The parent agent of the bound agent (the object's group), none yet.
  CAgent* Group() const { return nullptr; }

  // Takes the message; without an agent it is dropped.
  void PostMessage(std::unique_ptr<CAgentMsg> message);
  // The objects the bound agent acts with; empty without an agent.
  std::vector<CGameObject*> GetAgentGroup() const { return {}; }
  void Shutdown();

  int DroppedCount() const { return dropped_; }

 private:
  CGameObject* owner_;
  CAgent* agent_ = nullptr;
  int dropped_ = 0;
};
