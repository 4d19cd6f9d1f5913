// The clan agent: order routing and the priorities of the agents it makes,
// the factory, adoption, the request and candidate lists.
#include <gtest/gtest.h>

#include <functional>

#include "behaviour/AgentMessages.h"
#include "behaviour/Kind37Agent.h"
#include "behaviour/OrderAgentKinds.h"
#include "tests/world/OrderAgentProbe.h"

using namespace agenttest;

namespace {

// Sends one order to the clan agent, the way computer players and the world do.
using Send = std::function<void(CClanAgent&, CAgentNode* target)>;

void Attack(CClanAgent& c, CAgentNode* t, int urgent) {
  CAttackMsg m(t, nullptr, urgent, 0.0f);
  c.HandleMessage(m);
}

TEST(ClanAgent, RoutingMakesEachOrderAgentOnceWithTheRoutesPriority) {
  struct Case {
    const char* what;
    Send send;
    int32_t kind;
    float priority;     // after the first order
    float afterSecond;  // after a second one, the agent's priority set to 2.0 between
    int lastOrder;
  };
  const Case cases[] = {
      {"urgent attack", [](CClanAgent& c, CAgentNode* t) { Attack(c, t, 1); }, kOrderAttack, 8.0f, 2.0f, 0},
      {"attack without target", [](CClanAgent& c, CAgentNode*) { Attack(c, nullptr, 1); }, kOrderAttack, 15.0f, 2.0f,
       kMsgAttack},
      {"plain attack", [](CClanAgent& c, CAgentNode* t) { Attack(c, t, 0); }, kOrderAttack, 0.0f, 2.0f, 0},
      {"march",
       [](CClanAgent& c, CAgentNode* t) {
         CGroupTaskMsg m(t, nullptr, 0, 4.0f);
         c.HandleMessage(m);
       },
       kOrderKind45, 3.0f, 2.0f, 0},
      {"subdue",
       [](CClanAgent& c, CAgentNode* t) {
         CSubdueMsg m(t, nullptr);
         c.HandleMessage(m);
       },
       kOrderSubdue, 20.0f, 20.0f, kMsgSubdue},
      {"goal",
       [](CClanAgent& c, CAgentNode*) {
         CAiGoalMsg m;
         c.HandleMessage(m);
       },
       kOrderAttack, 10.0f, 10.0f, kMsgAiGoal},
      {"work",
       [](CClanAgent& c, CAgentNode* t) {
         CMsgType27 m(t, 1.0f, nullptr, nullptr);
         m.urgent = 0;
         c.HandleMessage(m);
       },
       kOrderKind27, 15.0f, 2.0f, kMsgType27},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Journal journal;
    CProbeClan clan(&journal);
    auto target = MakeObject();
    k.send(clan, target->mailbox.get());
    COrderAgent* agent = clan.FindOrderAgent(k.kind);
    ASSERT_NE(agent, nullptr);
    EXPECT_EQ(agent->GetPriority(), k.priority);
    EXPECT_EQ(clan.GetLastOrderType(), k.lastOrder);
    agent->SetPriority(2.0f);
    k.send(clan, target->mailbox.get());
    EXPECT_EQ(clan.FindOrderAgent(k.kind), agent);
    EXPECT_EQ(agent->GetPriority(), k.afterSecond);
    EXPECT_EQ(clan.made, 1);
  }
}

TEST(ClanAgent, OrdersReachTheirAgentAtOnceOrThroughItsMailbox) {
  Journal journal;
  CProbeClan clan(&journal);
  auto target = MakeObject();
  Attack(clan, target->mailbox.get(), 1);  // handed at once
  Attack(clan, target->mailbox.get(), 0);  // the attack agent acts only on urgent ones
  CGroupTaskMsg march(target->mailbox.get(), nullptr, 0, 4.0f);
  clan.HandleMessage(march);  // handed at once
  CSubdueMsg subdue(target->mailbox.get(), nullptr);
  clan.HandleMessage(subdue);  // posted
  EXPECT_EQ(journal, (Journal{"order22:22", "order45:45"}));
  clan.Tick();
  EXPECT_EQ(journal, (Journal{"order22:22", "order45:45", "order46:46"}));
  // A target the clan itself listens to first is not attacked.
  journal.clear();
  clan.Listens().Add(target->mailbox.get());
  Attack(clan, target->mailbox.get(), 1);
  EXPECT_TRUE(journal.empty());
}

TEST(ClanAgent, AWorkOrderWithoutBothMailboxesRegistersItsTargetAndMarchesOnIt) {
  Journal journal;
  CProbeClan clan(&journal);
  auto target = MakeObject();
  CMsgType27 work(target->mailbox.get(), 1.0f, nullptr, nullptr);  // urgent, no C and D
  clan.HandleMessage(work);
  EXPECT_EQ(journal, (Journal{"order45:45"}));  // the march on the target, at once
  EXPECT_EQ(clan.FindOrderAgent(kOrderKind45)->GetPriority(), 3.0f);
  clan.Tick();
  EXPECT_EQ(journal, (Journal{"order45:45", "order27:28"}));  // the registration, posted
}

TEST(ClanAgent, TheFactoryMakesTheFourOrderKindsAtTheirPriorities) {
  CClanAgent clan;
  ASSERT_EQ(clan.MemberCount(), 1);
  const std::pair<int32_t, float> kinds[] = {
      {kOrderAttack, 0.0f}, {kOrderKind27, 0.0f}, {kOrderKind45, 1.0f}, {kOrderSubdue, 20.0f}};
  for (auto [kind, priority] : kinds) {
    COrderAgent* made = clan.MakeOrderAgent(kind);
    ASSERT_NE(made, nullptr) << kind;
    EXPECT_TRUE(made->IsKind(kind));
    EXPECT_EQ(made->GetPriority(), priority) << kind;
    EXPECT_EQ(made->SpareValue(), 20);
    EXPECT_EQ(clan.FindOrderAgent(kind), made);
  }
  EXPECT_NE(dynamic_cast<CKind27Agent*>(clan.FindOrderAgent(kOrderKind27)), nullptr);
  // The holding agent is never the factory's; unknown kinds make nothing.
  EXPECT_EQ(clan.MakeOrderAgent(kOrderHold), nullptr);
  EXPECT_EQ(clan.MakeOrderAgent(5), nullptr);
  EXPECT_EQ(clan.MemberCount(), 5);
  EXPECT_EQ(clan.FindOrderAgent(kOrderHold)->GetPriority(), 1.0f);
  EXPECT_EQ(clan.FindOrderAgent(kOrderHold)->SpareValue(), 20);
}

TEST(ClanAgent, UnitsAndGroupsJoinTheHoldingAgentMadeAgainAtTheFront) {
  Journal journal;
  CProbeClan clan(&journal, 1);
  auto target = MakeObject();
  Attack(clan, target->mailbox.get(), 1);
  delete clan.FindOrderAgent(kOrderHold);
  ASSERT_EQ(clan.MemberCount(), 1);
  // A lone unit gets a group of its own under the holding agent.
  auto* lone = new CProbeAgent("lone", &journal);
  clan.AddUnitAgent(lone);
  ASSERT_EQ(clan.MemberCount(), 2);
  COrderAgent* hold = clan.FindOrderAgent(kOrderHold);
  EXPECT_EQ(clan.Members().front(), hold);
  ASSERT_EQ(hold->MemberCount(), 1);
  EXPECT_EQ(lone->Parent()->Parent(), hold);
  // A unit of a group from outside the tree brings its group along.
  CProbeGroup* g = MakeGroup("g", &journal, 2);
  clan.AddUnitAgent(g->Members().front());
  EXPECT_EQ(g->Parent(), hold);
  // A group of the tree's attack agent stays there when a unit of it is added.
  COrderAgent* attack = clan.FindOrderAgent(kOrderAttack);
  attack->AddGroupAgent(g);
  clan.AddUnitAgent(g->Members().front());
  EXPECT_EQ(g->Parent(), attack);
  EXPECT_EQ(g->GetPriority(), attack->GetPriority());
  // Ticks keep every unit: groups stand two levels down, units three.
  clan.Tick();
  clan.Tick();
  EXPECT_EQ(clan.CountUnits(), 3);
  clan.AddGroupAgent(g);
  EXPECT_EQ(g->Parent(), hold);
  EXPECT_EQ(attack->MemberCount(), 0);
}

TEST(ClanAgent, ResetLeavesANewHoldingAgentAlone) {
  Journal journal;
  CProbeClan clan(&journal);
  auto target = MakeObject();
  Attack(clan, target->mailbox.get(), 1);
  clan.AddGroupAgent(MakeGroup("g", &journal, 1));
  clan.ResetOrderAgents();
  ASSERT_EQ(clan.MemberCount(), 1);
  EXPECT_EQ(clan.FindOrderAgent(kOrderHold)->MemberCount(), 0);
  EXPECT_EQ(clan.CountUnits(), 0);
}

TEST(ClanAgent, AMoveNamingAUnitGoesToItsGroupOutOfItsTaskAndOneWithoutToTheHoldingAgent) {
  Journal journal;
  CProbeClan clan(&journal);
  CProbeGroup* g = MakeGroup("g", &journal, 2, 10, 20);
  clan.AddGroupAgent(g);
  CGroupTask task(clan.FindOrderAgent(kOrderHold));
  g->task = &task;
  CMoveMsg named(1, 40, 50, 0, g->Members().front());
  clan.HandleMessage(named);
  EXPECT_EQ(g->task, nullptr);
  ASSERT_EQ(g->Mailbox()->UrgentQueue().Count(), 1);
  EXPECT_EQ(g->Mailbox()->UrgentQueue().Front()->sender, clan.Mailbox());
  // Without an agent the holding agent moves its groups by the offsets.
  CMoveMsg relative(0, 3, 4, 0, nullptr);
  clan.HandleMessage(relative);
  journal.clear();
  clan.Tick();
  // Both are urgent: the later one is handled first.
  EXPECT_EQ(journal, (Journal{"g:10@13,24", "g:10@40,50"}));
}

// Requests of tasks whose order agents have the priorities given.
struct Requests {
  explicit Requests(std::initializer_list<float> priorities) {
    for (float p : priorities) {
      agents.push_back(std::make_unique<CProbeOrderAgent>(kOrderKind45, nullptr));
      agents.back()->SetPriority(p);
      tasks.push_back(std::make_unique<CGroupTask>(agents.back().get()));
    }
  }
  void Ask(CClanAgent& clan, size_t i, float value) {
    CMsgType34 request(tasks[i].get(), value);
    clan.HandleMessage(request);
  }
  static std::vector<float> Values(const CClanAgent& clan) {
    std::vector<float> v;
    for (const auto& r : clan.Requests()) v.push_back(r->value);
    return v;
  }
  std::vector<std::unique_ptr<CProbeOrderAgent>> agents;
  std::vector<std::unique_ptr<CGroupTask>> tasks;
};

TEST(ClanAgent, RequestsStandInRisingRequesterPriorityAndATasksNewRequestReplacesItsOld) {
  Requests r{5.0f, 1.0f, 5.0f, 3.0f};
  CClanAgent clan;
  for (size_t i = 0; i < 4; ++i) r.Ask(clan, i, static_cast<float>(i));
  EXPECT_EQ(Requests::Values(clan), (std::vector<float>{1, 3, 0, 2}));  // equal priorities in arrival order
  r.Ask(clan, 0, 9.0f);
  EXPECT_EQ(Requests::Values(clan), (std::vector<float>{1, 3, 2, 9}));
  CMsgType41 drop(r.tasks[3].get());
  clan.HandleMessage(drop);
  EXPECT_EQ(Requests::Values(clan), (std::vector<float>{1, 2, 9}));
  // A request whose task ended goes at the next tick.
  r.tasks[1].reset();
  clan.Tick();
  EXPECT_EQ(Requests::Values(clan), (std::vector<float>{2, 9}));
}

TEST(ClanAgent, OfferedCandidatesStandInRisingWeightedScoreEqualOnesInArrivalOrder) {
  Journal journal;
  CProbeClan clan(&journal);
  Attack(clan, MakeObject()->mailbox.get(), 0);
  COrderAgent* offering = clan.FindOrderAgent(kOrderAttack);
  offering->SetPriority(2.0f);
  CProbeGroup a("a", nullptr), b("b", nullptr), c("c", nullptr), d("d", nullptr);
  CMsgType36 first;
  first.Insert(&a, 1.6f);  // 3
  first.Insert(&b, 2.2f);  // 4
  first.sender = offering->Mailbox();
  clan.HandleMessage(first);
  CMsgType36 second;
  second.Insert(&c, 0.4f);  // 0
  second.Insert(&d, 1.9f);  // 3, after a
  second.sender = offering->Mailbox();
  clan.HandleMessage(second);
  std::vector<CAgent*> order;
  std::vector<float> weighted;
  for (const auto& k : clan.Candidates()) {
    order.push_back(k.group);
    weighted.push_back(k.weighted);
  }
  EXPECT_EQ(order, (std::vector<CAgent*>{&c, &a, &d, &b}));
  EXPECT_EQ(weighted, (std::vector<float>{0, 3, 3, 4}));
  EXPECT_TRUE(second.candidates.empty());
}

TEST(ClanAgent, GroupsGoToTheHighestBidderServedFromTheLowestRequesterUp) {
  struct CNeedyTask : CGroupTask {
    using CGroupTask::CGroupTask;
    bool IsSatisfied() override { return !needy; }
    int Needed() override { return needy ? 1 : 0; }
    bool needy = true;
  };
  struct Case {
    const char* what;
    float low, high;  // the values of the two requests
    bool highNeedy;
    int32_t winner;
  };
  const Case cases[] = {
      {"the later, greater request takes the group", 5.0f, 7.0f, true, kOrderSubdue},
      {"a smaller later request leaves it", 5.0f, 4.0f, true, kOrderKind45},
      {"a satisfied task takes nothing", 5.0f, 9.0f, false, kOrderKind45},
      {"no request above the group's own bid", 2.0f, 2.5f, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Journal journal;
    CProbeClan clan(&journal, 2);
    auto target = MakeObject();
    Attack(clan, target->mailbox.get(), 0);
    CGroupTaskMsg march(target->mailbox.get(), nullptr, 0, 4.0f);
    clan.HandleMessage(march);
    CSubdueMsg subdue(target->mailbox.get(), nullptr);
    clan.HandleMessage(subdue);
    auto* attack = static_cast<CProbeOrderAgent*>(clan.FindOrderAgent(kOrderAttack));
    COrderAgent* low = clan.FindOrderAgent(kOrderKind45);   // priority 3
    COrderAgent* high = clan.FindOrderAgent(kOrderSubdue);  // priority 20
    attack->SetPriority(2.0f);
    CProbeGroup* g = MakeGroup("g", &journal, 1);
    attack->AddGroupAgent(g);
    attack->offer = {{g, 1.0f}};
    CNeedyTask lowTask(low), highTask(high);
    highTask.needy = c.highNeedy;
    // Sent highest first: the list serves the lower requester first all the same.
    CMsgType34 second(&highTask, c.high), first(&lowTask, c.low);
    clan.HandleMessage(second);
    clan.HandleMessage(first);
    clan.Update();
    for (COrderAgent* agent : {low, high})
      EXPECT_EQ(agent->Offered().size(), agent->Kind() == c.winner ? 1u : 0u) << agent->Kind();
    EXPECT_EQ(g->Parent(), attack);  // offered only, until a task takes it
    EXPECT_TRUE(clan.Candidates().empty());
  }
}

TEST(ClanAgent, TasksAreDroppedByKindAndTarget) {
  Journal journal;
  CProbeClan clan(&journal);
  auto target = MakeObject();
  auto other = MakeObject();
  Attack(clan, target->mailbox.get(), 0);
  CGroupTaskMsg march(target->mailbox.get(), nullptr, 0, 4.0f);
  clan.HandleMessage(march);
  COrderAgent* attack = clan.FindOrderAgent(kOrderAttack);
  COrderAgent* marching = clan.FindOrderAgent(kOrderKind45);
  auto task = [&](COrderAgent* owner, CAgentNode* aim) {
    auto* t = new CGroupTask(owner);
    t->target = aim;
    owner->AddWaitingTask(t);
    return t;
  };
  task(attack, target->mailbox.get());
  CGroupTask* onOther = task(attack, other->mailbox.get());
  CMsgType48 drop(kOrderAttack, target->mailbox.get());
  clan.HandleMessage(drop);
  EXPECT_EQ(attack->WaitingTasks(), (std::list<CGroupTask*>{onOther}));
  // The march task of the first group whose task has a target.
  CGroupTask* pointTask = task(marching, nullptr);
  CGroupTask* aimed = task(marching, other->mailbox.get());
  CProbeGroup* idle = MakeGroup("idle", &journal, 1);
  CProbeGroup* busy = MakeGroup("busy", &journal, 1);
  marching->AddGroupAgent(idle);
  marching->AddGroupAgent(busy);
  idle->task = pointTask;
  busy->task = aimed;
  clan.DropKind45Task();
  EXPECT_EQ(marching->WaitingTasks(), (std::list<CGroupTask*>{pointTask}));
  EXPECT_EQ(busy->task, nullptr);
  EXPECT_EQ(idle->task, pointTask);
}

TEST(ClanAgent, TargetAndIdleReportWithoutPlanner) {
  struct Record : CAgentFallback {
    void HandleFallbackMessage(CAgentMsg& m) override { types.push_back(m.type); }
    std::vector<int> types;
  };
  Journal journal;
  CProbeClan clan(&journal, 1);
  clan.SetTarget(100, 200);
  EXPECT_EQ(clan.GetTargetX(), 100);
  EXPECT_EQ(clan.GetTargetY(), 200);
  EXPECT_EQ(clan.GetTargetRadius(), 0);
  EXPECT_TRUE(clan.IsNearTarget(-5000, 9000));
  // An idle tree tells the record of its first group's first unit.
  auto object = MakeObject();
  auto* record = new Record;
  object->mailbox->SetFallback(record);
  auto* unit = new CProbeAgent("u", &journal);
  clan.AddUnitAgent(unit);
  unit->InitWithNode(object->mailbox.get());
  clan.Tick();
  EXPECT_EQ(record->types, (std::vector<int>{kMsgType39}));
  // A further order agent with a group keeps the tree busy.
  Attack(clan, MakeObject()->mailbox.get(), 0);
  clan.FindOrderAgent(kOrderAttack)->AddGroupAgent(MakeGroup("g", &journal, 1));
  clan.Tick();
  EXPECT_EQ(record->types.size(), 1u);
  delete unit;
}

}  // namespace

namespace {

// A computer clan whose world answers every scan with the objects given.
class CScanClan : public CProbeClan {
 public:
  using CProbeClan::CProbeClan;
  std::vector<CGameObject*> seen;
  std::vector<std::array<int32_t, 5>> asked;
  int scans = 0;

 protected:
  std::vector<CGameObject*> CollectSeen(const std::vector<std::array<int32_t, 5>>& records) override {
    ++scans;
    asked = records;
    return seen;
  }
};

TEST(ClanAgent, TheEnemyScanAsksAboutEveryGroupOfEveryOrderAgent) {
  Journal journal;
  CScanClan clan(&journal, 1);
  clan.Update();
  EXPECT_EQ(clan.scans, 0);  // no groups, no question
  auto object = MakeObject();
  object->sightRadius = 10;
  object->clan = 3;
  CProbeGroup* g = MakeGroup("g", &journal, 0, 40, 50);
  auto* unit = new CProbeAgent("u", &journal);
  unit->InitWithNode(object->mailbox.get());
  g->AddUnitAgent(unit);
  clan.AddGroupAgent(g);
  Attack(clan, MakeObject()->mailbox.get(), 0);
  clan.FindOrderAgent(kOrderAttack)->AddGroupAgent(MakeGroup("h", &journal, 1, 7, 8));
  clan.Update();
  EXPECT_EQ(clan.scans, 1);
  EXPECT_EQ(clan.asked, (std::vector<std::array<int32_t, 5>>{{40, 50, 6, 1, 3}, {7, 8, 0, 1, 255}}));
  // Only a computer clan (mode 1) scans.
  clan.SetMode(2);
  clan.Update();
  EXPECT_EQ(clan.scans, 1);
}

TEST(ClanAgent, AnEnemyGroupSeenIsReportedOnceToEveryOrderAgentAndBuildingsAreAttackedOnAGoal) {
  Journal journal;
  CScanClan clan(&journal, 1);
  clan.AddGroupAgent(MakeGroup("own", &journal, 1));
  CAiGoalMsg goal;
  clan.HandleMessage(goal);  // makes the attack agent too
  COrderAgent* hold = clan.FindOrderAgent(kOrderHold);
  COrderAgent* attack = clan.FindOrderAgent(kOrderAttack);
  // An enemy unit of a group of another tree, seen twice, and an enemy building.
  auto enemy = MakeObject();
  enemy->type = 3;
  auto* enemyUnit = new CProbeAgent("e", &journal);
  enemyUnit->InitWithNode(enemy->mailbox.get());
  std::unique_ptr<CProbeGroup> enemyGroup(MakeGroup("eg", &journal, 0));
  enemyGroup->AddUnitAgent(enemyUnit);
  auto hall = MakeObject();
  hall->type = 120;
  clan.seen = {enemy.get(), enemy.get(), hall.get()};
  clan.Update();
  for (COrderAgent* agent : {hold, attack}) {
    ASSERT_EQ(agent->Mailbox()->UrgentQueue().Count(), 1) << agent->Kind();
    auto* report = dynamic_cast<const CMsgType40*>(agent->Mailbox()->UrgentQueue().Front());
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->Node(), enemyGroup->Mailbox());
    EXPECT_EQ(report->sender, clan.Mailbox());
  }
  ASSERT_EQ(clan.Mailbox()->UrgentQueue().Count(), 1);
  auto* order = dynamic_cast<const CAttackMsg*>(clan.Mailbox()->UrgentQueue().Front());
  ASSERT_NE(order, nullptr);
  EXPECT_EQ(order->Target(), hall->mailbox.get());
  // The unit moves to a new group and its old one ends: the new one is reported.
  auto* other = MakeGroup("eg2", &journal, 0);
  other->AddUnitAgent(enemyUnit);
  enemyGroup.reset();
  clan.seen = {enemy.get()};
  clan.Update();
  EXPECT_EQ(hold->Mailbox()->UrgentQueue().Count(), 2);
  delete other;
}

}  // namespace
