#pragma once
// Stand-ins for the order agents and groups of a clan tree, writing down what
// reaches them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "behaviour/ClanAgent.h"
#include "behaviour/ClanAgentSeams.h"
#include "behaviour/GroupTask.h"
#include "behaviour/OrderAgent.h"
#include "behaviour/OrderMsg.h"
#include "tests/world/AgentProbe.h"

namespace agenttest {

// An order agent of any kind: records the types it is handed, then lets the
// common dispatcher act; it may offer groups when asked for some.
class CProbeOrderAgent : public COrderAgent {
 public:
  CProbeOrderAgent(int32_t kind, Journal* journal) : COrderAgent(kind), journal_(journal) {}
  uint8_t HandleMessage(CAgentMsg& message) override {
    if (journal_) journal_->push_back("order" + std::to_string(Kind()) + ":" + std::to_string(message.type));
    if (onMessage) onMessage(message);
    COrderAgent::HandleMessage(message);
    return 1;
  }
  std::unique_ptr<CMsgType36> SelectGroupsFor(CMsgType34&) override {
    if (offer.empty()) return nullptr;
    auto answer = std::make_unique<CMsgType36>();
    for (const auto& c : offer) answer->Insert(c.group, c.score);
    return answer;
  }
  std::vector<CMsgType36::Candidate> offer;
  std::function<void(CAgentMsg&)> onMessage;

 private:
  Journal* journal_;
};

// A group: records messages ("name:type", a move as "name:10@x,y"); a merge
// takes the other group's units.
class CProbeGroup : public CGroupStandIn {
 public:
  CProbeGroup(std::string name, Journal* journal) : name_(std::move(name)), journal_(journal) {}
  uint8_t HandleMessage(CAgentMsg& message) override {
    std::string entry = name_ + ":" + std::to_string(message.type);
    if (auto* move = dynamic_cast<CMoveMsg*>(&message))
      entry += "@" + std::to_string(move->x) + "," + std::to_string(move->y);
    if (journal_) journal_->push_back(entry);
    return 1;
  }
  bool CanTakeGroup(CAgent* other) override { return !refuseMerge && CGroupStandIn::CanTakeGroup(other); }
  bool AddGroupAgent(CAgent* other) override {
    while (!other->Members().empty()) Adopt(other->Members().front());
    return true;
  }
  int CountUnits() override { return MemberCount(); }
  bool refuseMerge = false;

 private:
  std::string name_;
  Journal* journal_;
};

// A clan whose factory makes probe order agents of the four kinds.
class CProbeClan : public CClanAgent {
 public:
  explicit CProbeClan(Journal* journal, int32_t mode = 0) : CClanAgent(nullptr, mode), journal_(journal) {}
  int made = 0;

 protected:
  COrderAgent* NewOrderAgent(int32_t kind) override {
    if (kind != kOrderAttack && kind != kOrderKind27 && kind != kOrderKind45 && kind != kOrderSubdue) return nullptr;
    ++made;
    return new CProbeOrderAgent(kind, journal_);
  }

 private:
  Journal* journal_;
};

// A group of `units` probe units with the origin given.
inline CProbeGroup* MakeGroup(const std::string& name, Journal* journal, int units, int16_t x = 0, int16_t y = 0) {
  auto* g = new CProbeGroup(name, journal);
  g->originX = x;
  g->originY = y;
  for (int i = 0; i < units; ++i) g->AddUnitAgent(new CProbeAgent(name + "u" + std::to_string(i), journal));
  return g;
}

}  // namespace agenttest
