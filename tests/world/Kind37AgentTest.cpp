// The holding agent: relative moves of all its groups, moves passed to a
// named group, merging groups that were refused a join, enemies sighted.
#include <gtest/gtest.h>

#include <functional>

#include "behaviour/AgentMessages.h"
#include "behaviour/Kind37Agent.h"
#include "tests/world/OrderAgentProbe.h"

using namespace agenttest;

namespace {

// A relative move goes to the average of the group origins plus the offsets, so all the groups
// converge on one point. For origins 10,20 and 31,40 the sums are 41 and 60, the averages 20 (from
// 20.5) and 30, and with offsets 5 and -6 the target is 25,24. A journal entry reads group name,
// message code, then target.
TEST(Kind37Agent, ARelativeMoveSendsEveryGroupToTheAverageOriginPlusTheOffsets) {
  struct Case {
    const char* what;
    std::vector<std::pair<int16_t, int16_t>> origins;
    int dx, dy;
    Journal expected;
  };
  // With no groups nothing may be sent, nor an average taken over zero. The three origins sum to 5
  // on each axis, and 5 / 3 must give 1: rounding to the nearest would give 2.
  const Case cases[] = {
      {"no groups", {}, 5, 5, {}},
      {"two groups", {{10, 20}, {31, 40}}, 5, -6, {"g0:10@25,24", "g1:10@25,24"}},
      {"truncated average", {{1, 1}, {2, 2}, {2, 2}}, 0, 0, {"g0:10@1,1", "g1:10@1,1", "g2:10@1,1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Journal journal;
    CClanAgent clan;
    COrderAgent* hold = clan.FindOrderAgent(kOrderHold);
    for (size_t i = 0; i < c.origins.size(); ++i)
      hold->AddGroupAgent(MakeGroup("g" + std::to_string(i), &journal, 1, c.origins[i].first, c.origins[i].second));
    CMoveMsg move(0, c.dx, c.dy, 0, nullptr);
    hold->HandleMessage(move);
    // The moves wait in the groups' urgent queues, so the journal stays empty until each queue is
    // dispatched.
    for (CAgent* g : hold->Members()) g->Mailbox()->UrgentQueue().Dispatch();
    EXPECT_EQ(journal, c.expected);
  }
}

TEST(Kind37Agent, AMoveNamingAGroupReachesThatGroupAtOnce) {
  Journal journal;
  CClanAgent clan;
  COrderAgent* hold = clan.FindOrderAgent(kOrderHold);
  CProbeGroup* a = MakeGroup("a", &journal, 1, 1, 1);
  CProbeGroup* b = MakeGroup("b", &journal, 1, 9, 9);
  hold->AddGroupAgent(a);
  hold->AddGroupAgent(b);
  // Naming b makes 60,70 the target itself. Added to the groups' average origin of 5,5 it would
  // have become 65,75.
  CMoveMsg move(1, 60, 70, 0, b);
  hold->HandleMessage(move);
  EXPECT_EQ(journal, (Journal{"b:10@60,70"}));
  // No queue was dispatched in this test: b got its move during HandleMessage, and nothing may be
  // left waiting for a.
  EXPECT_EQ(a->Mailbox()->UrgentQueue().Count(), 0);
}

TEST(Kind37Agent, GroupsRefusedAJoinMergeIntoTheFirstThatCanTakeThem) {
  Journal journal;
  CClanAgent clan;
  COrderAgent* hold = clan.FindOrderAgent(kOrderHold);
  std::vector<CProbeGroup*> g;
  for (int i = 0; i < 5; ++i) {
    g.push_back(MakeGroup("g" + std::to_string(i), &journal, 1));
    hold->AddGroupAgent(g.back());
  }
  // g1 refuses the others; g2, g3 and g4 were refused, g0 was not.
  for (int i : {1, 2, 3, 4}) g[i]->joinRefused = 1;
  // g1 comes first among the refused groups but takes nobody, so g2 is the receiver and ends with
  // 1 + 2 = 3 members. g0 was not refused and stays out of the merge.
  g[1]->refuseMerge = true;
  hold->Update();
  EXPECT_EQ(g[0]->MemberCount(), 1);
  EXPECT_EQ(g[1]->MemberCount(), 1);
  EXPECT_EQ(g[2]->MemberCount(), 3);
  EXPECT_EQ(g[3]->MemberCount(), 0);
  EXPECT_EQ(g[4]->MemberCount(), 0);
  // The mark is cleared on g1 as well, although it merged with nobody.
  for (CProbeGroup* group : g) EXPECT_EQ(group->joinRefused, 0);
  // The emptied groups end at the next tick.
  clan.Tick();
  // g0, g1 and g2 remain, holding 1 + 1 + 3 = 5 units, so the merge loses none.
  EXPECT_EQ(hold->MemberCount(), 3);
  EXPECT_EQ(clan.CountUnits(), 5);
}

TEST(Kind37Agent, AnOfferedGroupDropsItsTargetAndJoins) {
  Journal journal;
  CClanAgent clan;
  COrderAgent* hold = clan.FindOrderAgent(kOrderHold);
  CProbeGroup* g = MakeGroup("g", &journal, 1);
  g->task = nullptr;
  // The group is not added by hand here: the offer alone makes the agent its parent, and it must
  // not stay in the offered list afterwards.
  CMsgType38 offer(g);
  EXPECT_EQ(hold->HandleMessage(offer), 1);
  EXPECT_EQ(journal, (Journal{"g:25"}));
  EXPECT_EQ(g->Parent(), hold);
  EXPECT_TRUE(hold->Offered().empty());
}

TEST(Kind37Agent, AnEnemySightedBecomesAnUrgentAttackOnTheClanUnlessItRoutesWork) {
  Journal journal;
  CProbeClan clan(&journal);
  COrderAgent* hold = clan.FindOrderAgent(kOrderHold);
  auto enemy = MakeObject();
  CMsgType40 seen(enemy->mailbox.get());
  EXPECT_EQ(hold->HandleMessage(seen), 1);
  // The holding agent does not attack by itself. It posts the attack to its clan, and the order is
  // routed only when the clan ticks.
  ASSERT_EQ(clan.Mailbox()->UrgentQueue().Count(), 1);
  auto* attack = dynamic_cast<const CAttackMsg*>(clan.Mailbox()->UrgentQueue().Front());
  ASSERT_NE(attack, nullptr);
  EXPECT_EQ(attack->Target(), enemy->mailbox.get());
  EXPECT_EQ(attack->urgent, 1);
  clan.Tick();  // the clan routes it to a new attack agent
  EXPECT_EQ(journal, (Journal{"order22:22"}));
  EXPECT_EQ(clan.FindOrderAgent(kOrderAttack)->GetPriority(), 8.0f);
}

TEST(Kind37Agent, NoAttackIsAskedForWhileTheClanHandlesAWorkOrder) {
  struct Case {
    const char* what;
    std::function<void(CClanAgent&, CAgentNode*)> send;
    int posted;
  };
  const Case cases[] = {
      {"march",
       [](CClanAgent& c, CAgentNode* t) {
         CGroupTaskMsg m(t, nullptr, 0, 4.0f);
         c.HandleMessage(m);
       },
       1},
      {"work",
       [](CClanAgent& c, CAgentNode* t) {
         CMsgType27 m(t, 1.0f, nullptr, nullptr);  // urgent without helpers: marches on the target
         c.HandleMessage(m);
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Journal journal;
    CProbeClan clan(&journal);
    auto target = MakeObject();
    auto enemy = MakeObject();
    // A first march makes the clan create its marching agent, which must exist before the hook
    // below can be set on it.
    CGroupTaskMsg first(target->mailbox.get(), nullptr, 0, 4.0f);
    clan.HandleMessage(first);
    // The marching agent reports an enemy to the holding agent as it is handed the order.
    auto* marching = static_cast<CProbeOrderAgent*>(clan.FindOrderAgent(kOrderKind45));
    COrderAgent* hold = clan.FindOrderAgent(kOrderHold);
    // The hook runs inside the clan's own HandleMessage, so the sighting arrives while the clan is
    // still busy with the order under test. A report sent after that call would not exercise the
    // rule.
    marching->onMessage = [&](CAgentMsg&) {
      CMsgType40 seen(enemy->mailbox.get());
      hold->HandleMessage(seen);
    };
    c.send(clan, target->mailbox.get());
    // The clan has not ticked, so the attack posted during a march is still queued, and a work
    // order leaves the queue empty.
    EXPECT_EQ(clan.Mailbox()->UrgentQueue().Count(), c.posted);
  }
}

}  // namespace
