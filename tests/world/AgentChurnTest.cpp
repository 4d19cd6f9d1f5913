// Long fixed sequences of births, deaths, listening, posting and ticking:
// under the sanitizers any dangling reference shows, and the two sides of
// every listening entry must agree throughout.
#include <gtest/gtest.h>

#include <algorithm>

#include "behaviour/OrderMsg.h"
#include "tests/world/AgentProbe.h"

using agenttest::CProbeAgent;

namespace {

// A computer player's record of a unit: it sets and clears itself.
class CRecord : public CAgentFallback {
 public:
  CRecord(CAgentNode* node, int* seen) : node_(node), seen_(seen) { node->SetFallback(this); }
  ~CRecord() override { node_->SetFallback(nullptr); }
  void HandleFallbackMessage(CAgentMsg&) override { ++*seen_; }

 private:
  CAgentNode* node_;
  int* seen_;
};

class Churn {
 public:
  explicit Churn(uint32_t seed) : state_(seed ? seed : 1) {
    for (auto& o : objects_) o = agenttest::MakeObject();
  }
  ~Churn() {
    while (!agents_.empty()) delete agents_.front();
    for (auto& o : objects_) o.reset();
  }

  void Step() {
    switch (Next(12)) {
      case 0: {
        CAgent* a = Spawn();
        if (CAgent* p = AnyAgent(); p && Next(2)) p->AddMemberAgent(a);
        break;
      }
      case 1: {
        // A new unit, or one that moves to another object.
        auto& o = objects_[Next(kObjects)];
        CAgent* a = Next(2) ? AnyAgent() : Spawn();
        if (o && a && !o->mailbox->Agent()) a->InitWithNode(o->mailbox.get());
        break;
      }
      case 2:
        if (CAgent* a = AnyAgent()) delete a;
        break;
      case 3: {
        auto& o = objects_[Next(kObjects)];
        if (o)
          o.reset();
        else
          o = agenttest::MakeObject();
        break;
      }
      case 4:
        if (CAgent* a = AnyAgent(); a && AnyBox()) a->Listens().Add(AnyBox());
        break;
      case 5:
        if (CAgent* a = AnyAgent(); a && a->Listens().Count()) a->Listens().Remove(a->Listens().Front());
        break;
      case 6:
        if (CAgentNode* to = AnyBox()) to->PostMessage(AnyMessage());
        break;
      case 7:
        if (CAgent* a = AnyAgent()) a->GetRoot()->Tick();
        break;
      case 8:
        if (CAgentNode* from = AnyBox()) from->Broadcast(AnyMessage());
        break;
      case 9: {
        auto& o = objects_[Next(kObjects)];
        if (o && !o->mailbox->Fallback()) new CRecord(o->mailbox.get(), &fallbackSeen_);
        break;
      }
      case 10: {
        // A unit passes an order on to its listeners marked resent.
        CMoveMsg move(2, 1, 1, 1, AnyAgent());
        if (CAgentNode* from = AnyBox()) from->Broadcast(move.Duplicate());
        break;
      }
      default: {
        CAgentNode* hub = AnyBox();
        auto& o = objects_[Next(kObjects)];
        if (hub && o) hub->AttachNode(o->mailbox.get());
        break;
      }
    }
  }

  int FallbackSeen() const { return fallbackSeen_; }

  // How many messages of `type` reached an agent.
  int Handled(int type) const {
    const std::string tail = ":" + std::to_string(type);
    return static_cast<int>(std::count_if(journal_.begin(), journal_.end(), [&](const std::string& e) {
      return e.size() >= tail.size() &&
             (e.compare(e.size() - tail.size(), tail.size(), tail) == 0 || e.find(tail + "/") != std::string::npos);
    }));
  }

  // Each listening entry stands once in the broadcast list it names.
  void CheckListening() const {
    int listening = 0, listeners = 0;
    for (CAgent* a : agents_) {
      listening += a->Listens().Count();
      if (a->Mailbox() && !a->Mailbox()->Owner()) listeners += a->Mailbox()->ListenerCount();
    }
    for (const auto& o : objects_)
      if (o) listeners += o->mailbox->ListenerCount();
    ASSERT_EQ(listening, listeners);
  }

 private:
  static constexpr int kObjects = 6;

  uint32_t Next(uint32_t n) {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_ % n;
  }
  CProbeAgent* Spawn() {
    auto* a = new CProbeAgent("a", &journal_);
    a->onDestroy = [this, a] { std::erase(agents_, a); };
    // Agents drop their listening when told, or not, as it falls.
    a->stopListeningWhenTold = Next(2) != 0;
    a->signUpAgainWhenTold = Next(8) == 0;
    a->deleteSelfOnUpdate = Next(8) == 0;
    a->deleteSelfOnMessage = Next(16) == 0;
    agents_.push_back(a);
    return a;
  }
  CAgent* AnyAgent() { return agents_.empty() ? nullptr : agents_[Next(static_cast<uint32_t>(agents_.size()))]; }
  CAgentNode* AnyBox() {
    if (Next(2)) {
      auto& o = objects_[Next(kObjects)];
      if (o) return o->mailbox.get();
    }
    CAgent* a = AnyAgent();
    return a ? a->Mailbox() : nullptr;
  }
  std::unique_ptr<CAgentMsg> AnyMessage() {
    switch (Next(6)) {
      case 0:
        return std::make_unique<CAttackMsg>(AnyBox(), AnyBox(), static_cast<int>(Next(2)), 1.0f);
      case 1:
        return std::make_unique<CMoveMsg>(1, 3, 4, 0, AnyAgent());
      case 2:
        return std::make_unique<CMsgType27>(AnyBox(), 1.0f, AnyBox(), AnyBox());
      case 3:
        return CGroupTaskMsg::InitAt(1, 2, AnyBox(), 4, 4.0f);
      case 4:
        return std::make_unique<CMsgType28>(AnyBox(), AnyBox());
      default:
        return agenttest::Report(static_cast<int>(Next(20)), static_cast<int>(Next(2)));
    }
  }

  uint32_t state_;
  int fallbackSeen_ = 0;
  agenttest::Journal journal_;  // before the objects: their agents write here
  std::unique_ptr<CGameObject> objects_[kObjects];
  std::vector<CAgent*> agents_;  // live, birth order
};

TEST(AgentChurn, ManyLivesLeaveNoDanglingReference) {
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    Churn churn(seed);
    for (int i = 0; i < 3000; ++i) {
      churn.Step();
      ASSERT_NO_FATAL_FAILURE(churn.CheckListening()) << "seed " << seed << " step " << i;
    }
    // The run did exercise deaths, orders and reports.
    EXPECT_GT(churn.Handled(kMsgGone), 0) << seed;
    EXPECT_GT(churn.Handled(kMsgAttack), 0) << seed;
    EXPECT_GT(churn.Handled(kMsgUnitReport), 0) << seed;
    EXPECT_GT(churn.FallbackSeen(), 0) << seed;
  }
}

}  // namespace
