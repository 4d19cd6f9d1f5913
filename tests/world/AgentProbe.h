#pragma once
// Test agents and messages that write down what reaches them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "behaviour/Agent.h"
#include "behaviour/AgentMessages.h"
#include "behaviour/AgentNode.h"
#include "world/GameObject.h"

namespace agenttest {

// A shared journal: "name:type/code" per handled message, "name~" per death.
using Journal = std::vector<std::string>;

class CProbeAgent : public CAgent {
 public:
  CProbeAgent(std::string name, Journal* journal) : name_(std::move(name)), journal_(journal) {}
  ~CProbeAgent() override {
    if (onDestroy) onDestroy();
    if (journal_) journal_->push_back(name_ + "~");
  }

  uint8_t HandleMessage(CAgentMsg& message) override {
    std::string entry = name_ + ":" + std::to_string(message.type);
    if (auto* report = dynamic_cast<CUnitReportMsg*>(&message)) entry += "/" + std::to_string(report->code);
    if (journal_) journal_->push_back(entry);
    if (message.type == kMsgGone) {
      ++goneCount;
      auto& gone = static_cast<CGoneMsg&>(message);
      if (stopListeningWhenTold) Listens().Remove(gone.node);
      if (signUpAgainWhenTold) Listens().Add(gone.node);
    }
    if (deleteSelfOnMessage) {
      delete this;
      return 1;
    }
    if (onMessage) onMessage(message);
    return 1;
  }
  void Update() override {
    if (deleteSelfOnUpdate) {
      delete this;
      return;
    }
    if (onUpdate) onUpdate();
  }

  int goneCount = 0;
  bool stopListeningWhenTold = true;
  bool signUpAgainWhenTold = false;
  bool deleteSelfOnUpdate = false;
  bool deleteSelfOnMessage = false;
  std::function<void(CAgentMsg&)> onMessage;
  std::function<void()> onUpdate;
  std::function<void()> onDestroy;

 private:
  std::string name_;
  Journal* journal_;
};

// A type-2 message told apart by its code.
inline std::unique_ptr<CAgentMsg> Report(int code, int urgent = 0) {
  auto m = std::make_unique<CUnitReportMsg>(static_cast<uint8_t>(code));
  m->urgent = static_cast<uint8_t>(urgent);
  return m;
}

// A game object with its mailbox, as the world makes them.
inline std::unique_ptr<CGameObject> MakeObject() {
  auto o = std::make_unique<CGameObject>();
  o->mailbox = std::make_unique<CAgentNode>(o.get());
  return o;
}

}  // namespace agenttest
