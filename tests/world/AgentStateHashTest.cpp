// The state walk of agent trees: equal trees hash alike, and a change of any
// walked field of the clan or an order agent changes the hash.
#include <gtest/gtest.h>

#include <functional>

#include "behaviour/AgentMessages.h"
#include "tests/world/OrderAgentProbe.h"
#include "world/StateWalk.h"

using namespace agenttest;

namespace {

uint32_t Hash(const CAgent& root) {
  CStateHasher h;
  WalkAgentTree(h, root);
  return h.Result();
}

// A tree with an attack agent, two groups and a request.
struct Tree {
  Tree() : clan(nullptr, 1), task(&order) {
    CAttackMsg attack(target->mailbox.get(), nullptr, 0, 0.0f);
    clan.HandleMessage(attack);
    clan.FindOrderAgent(kOrderHold)->AddGroupAgent(MakeGroup("a", nullptr, 2));
    clan.FindOrderAgent(kOrderAttack)->AddGroupAgent(MakeGroup("b", nullptr, 1));
    order.SetPriority(4.0f);
    CMsgType34 request(&task, 3.0f);
    clan.HandleMessage(request);
  }
  std::unique_ptr<CGameObject> target = MakeObject();
  CProbeClan clan{nullptr};
  CProbeOrderAgent order{kOrderKind45, nullptr};
  CGroupTask task;
};

TEST(AgentStateHash, EqualTreesHashAlikeAndEachWalkedChangeShows) {
  const std::function<void(Tree&)> changes[] = {
      [](Tree& t) { t.clan.SetMode(2); },
      [](Tree& t) { t.clan.SetTarget(1, 0); },
      [](Tree& t) { t.clan.FindOrderAgent(kOrderAttack)->SetPriority(9.0f); },
      [](Tree& t) { t.clan.FindOrderAgent(kOrderHold)->SetState(1); },
      [](Tree& t) { t.order.SetPriority(5.0f); },  // the request's requester
      [](Tree& t) {
        CAiGoalMsg goal;
        t.clan.HandleMessage(goal);  // last order and the attack agent's priority
      },
      [](Tree& t) {
        CMsgType38 offer(t.clan.FindOrderAgent(kOrderHold)->Members().front());
        t.clan.FindOrderAgent(kOrderAttack)->HandleMessage(offer);
      },
      [](Tree& t) {  // a group moves between order agents
        t.clan.FindOrderAgent(kOrderAttack)->AddGroupAgent(t.clan.FindOrderAgent(kOrderHold)->Members().front());
      },
      [](Tree& t) { t.clan.FindOrderAgent(kOrderHold)->Listens().Add(t.target->mailbox.get()); },
  };
  Tree a, b;
  ASSERT_EQ(Hash(a.clan), Hash(b.clan));
  for (size_t i = 0; i < std::size(changes); ++i) {
    SCOPED_TRACE(i);
    Tree changed;
    changes[i](changed);
    EXPECT_NE(Hash(changed.clan), Hash(a.clan));
  }
}

TEST(AgentStateHash, TheTasksOfOrderAgentsAreWalked) {
  auto withTask = [](Tree& t) {
    COrderAgent* attack = t.clan.FindOrderAgent(kOrderAttack);
    auto* task = new CGroupTask(attack);
    attack->AddWaitingTask(task);
    return task;
  };
  Tree plain, a, b;
  withTask(a);
  withTask(b);
  EXPECT_NE(Hash(a.clan), Hash(plain.clan));
  EXPECT_EQ(Hash(a.clan), Hash(b.clan));
  const std::function<void(CGroupTask&)> changes[] = {
      [](CGroupTask& t) { t.weight = 0.5f; },
      [](CGroupTask& t) { t.assigned = 3; },
      [](CGroupTask& t) { t.reserved = 2; },
  };
  for (size_t i = 0; i < std::size(changes); ++i) {
    SCOPED_TRACE(i);
    Tree changed;
    changes[i](*withTask(changed));
    EXPECT_NE(Hash(changed.clan), Hash(a.clan));
  }
}

}  // namespace
