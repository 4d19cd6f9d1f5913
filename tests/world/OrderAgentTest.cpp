// The order agents' common part: the dispatcher, hand-overs between agents,
// adoption of groups and units, and the tasks of a target that goes.
#include <gtest/gtest.h>

#include "behaviour/AgentMessages.h"
#include "behaviour/Kind37Agent.h"
#include "tests/world/OrderAgentProbe.h"

using namespace agenttest;

namespace {

// Writes down which handler the common dispatcher chose.
class CDispatchProbe : public COrderAgent {
 public:
  CDispatchProbe() : COrderAgent(kOrderAttack) {}
  // None of these overrides calls its base, so a message leaves just the handler's name in seen.
  void OnMemberGone(CAgentNode*) override { seen.push_back("gone"); }
  void OnMove(CMoveMsg&) override { seen.push_back("move"); }
  void OnGroupOffered(CMsgType38&) override { seen.push_back("offered"); }
  void OnResendRequests() override { seen.push_back("resend"); }
  void OnHandOver(CMsgType35&) override { seen.push_back("handover"); }
  std::vector<std::string> seen;
};

TEST(OrderAgent, TheCommonDispatcherHandlesItsFiveTypesAndLetsTheKindSeeAGoneMailbox) {
  auto object = MakeObject();
  CProbeGroup group("g", nullptr);
  CDispatchProbe other;
  struct Case {
    std::unique_ptr<CAgentMsg> message;
    // Expected return value; a handler may have run even where this is 0, as the gone message
    // shows.
    uint8_t used;
    // An empty string stands for a message that must reach none of the recording handlers.
    const char* handler;
  };
  std::vector<Case> cases;
  // OnMemberGone runs, yet the result stays 0, so a kind's own HandleMessage can still act on the
  // same message.
  cases.push_back({std::make_unique<CGoneMsg>(object->mailbox.get()), 0, "gone"});
  cases.push_back({std::make_unique<CMoveMsg>(0, 1, 2, 0, nullptr), 1, "move"});
  cases.push_back({std::make_unique<CPlainMsg<33, 0>>(), 1, "resend"});
  cases.push_back({std::make_unique<CMsgType35>(&other, &group), 1, "handover"});
  cases.push_back({std::make_unique<CMsgType38>(&group), 1, "offered"});
  cases.push_back({std::make_unique<CMsgType40>(object->mailbox.get()), 0, ""});
  cases.push_back({std::make_unique<CAttackMsg>(object->mailbox.get(), nullptr, 1, 0.0f), 0, ""});
  for (Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.message->type));
    // A fresh agent for each case keeps seen down to what this one message caused.
    CDispatchProbe agent;
    EXPECT_EQ(agent.HandleMessage(*c.message), c.used);
    EXPECT_EQ(agent.seen, *c.handler ? std::vector<std::string>{c.handler} : std::vector<std::string>{});
  }
}

TEST(OrderAgent, AHandOverTakesTheGroupFromItsOfferingAgentToTheReceiver) {
  Journal journal;
  CProbeClan clan(&journal);
  auto target = MakeObject();
  CAttackMsg attack(target->mailbox.get(), nullptr, 0, 0.0f);
  // Both orders go through the clan first, because the lookups below need an attack and a subdue
  // agent in the tree.
  clan.HandleMessage(attack);
  CSubdueMsg subdue(target->mailbox.get(), nullptr);
  clan.HandleMessage(subdue);
  COrderAgent* a = clan.FindOrderAgent(kOrderAttack);
  COrderAgent* b = clan.FindOrderAgent(kOrderSubdue);
  CProbeGroup* g = MakeGroup("g", &journal, 1);
  a->AddGroupAgent(g);
  CMsgType38 offer(g);
  // An offer has two ends that must agree: the agent's offered list and the group's offering
  // pointer.
  a->HandleMessage(offer);
  EXPECT_EQ(a->Offered(), (std::list<CAgent*>{g}));
  EXPECT_EQ(g->offering, a);
  // The message names the receiver and the group, and goes to the agent that offers the group now,
  // which moves both ends of the offer to b.
  CMsgType35 handOver(b, g);
  a->HandleMessage(handOver);
  EXPECT_TRUE(a->Offered().empty());
  EXPECT_EQ(b->Offered(), (std::list<CAgent*>{g}));
  EXPECT_EQ(g->offering, b);
  EXPECT_EQ(g->Parent(), a);  // only offered
  // Leaving its agent takes it out of that agent's offered list.
  clan.AddGroupAgent(g);
  // Clears the offer b took over, so that the next one is made by a, which is g's parent again by
  // then.
  b->DropOffered(g);
  a->AddGroupAgent(g);
  a->HandleMessage(offer);
  clan.AddGroupAgent(g);
  EXPECT_TRUE(a->Offered().empty());
  // Offered groups no task takes leave the list at the agent's tick.
  b->HandleMessage(offer);
  clan.Tick();
  EXPECT_TRUE(b->Offered().empty());
  // The tick clears the group's end of the offer too, not just b's list.
  EXPECT_EQ(g->offering, nullptr);
}

TEST(OrderAgent, AGroupJoinsOutOfItsTaskAtTheAgentsPriorityAndUnitsFillGroupsInOrder) {
  Journal journal;
  CProbeOrderAgent agent(kOrderKind45, &journal);
  agent.SetPriority(6.0f);
  CGroupTask task(&agent);
  CProbeGroup* g1 = MakeGroup("g1", &journal, 1);
  // Set directly, without the task's own group list, so that joining the agent has a pointer to
  // clear.
  g1->task = &task;
  CProbeGroup* old = MakeGroup("old", &journal, 0);
  old->AddMemberAgent(g1);
  agent.AddGroupAgent(g1);
  EXPECT_EQ(g1->Parent(), &agent);
  EXPECT_EQ(g1->task, nullptr);
  EXPECT_EQ(g1->GetPriority(), 6.0f);
  EXPECT_EQ(old->MemberCount(), 0);
  // The old group never got a parent, so the test deletes it, once g1 has moved out.
  delete old;
  // A unit goes to the first group that takes it, taken from its parent.
  auto* stray = new CProbeAgent("stray", &journal);
  CProbeGroup* from = MakeGroup("from", &journal, 0);
  from->AddUnitAgent(stray);
  agent.AddUnitAgent(stray);
  EXPECT_EQ(stray->Parent(), g1);
  EXPECT_EQ(from->MemberCount(), 0);
  delete from;
  // Without a group a new one is made for it.
  clanseam::SetGroupMaker([]() -> CAgent* { return new CGroupStandIn; });
  CProbeOrderAgent empty(kOrderKind45, &journal);
  auto* unit = new CProbeAgent("u", &journal);
  empty.AddUnitAgent(unit);
  // The maker is set by a free function and not on the agent, so it is cleared here to keep it
  // from reaching other tests.
  clanseam::SetGroupMaker(nullptr);
  ASSERT_EQ(empty.MemberCount(), 1);
  EXPECT_EQ(unit->Parent(), empty.Members().front());
  EXPECT_EQ(empty.CountUnits(), 1);
  // The unit g1 was made with plus the stray: 1 + 1 = 2.
  EXPECT_EQ(agent.CountUnits(), 2);
  // Only groups join an order agent.
  CProbeAgent other("other", &journal);
  EXPECT_FALSE(agent.AddMemberAgent(&other));
  EXPECT_FALSE(agent.AddOtherAgent(&other));
  // A refused agent must be left without a parent, since this one lives on the stack.
  EXPECT_EQ(other.Parent(), nullptr);
}

TEST(OrderAgent, AMoveOfOneOfItsGroupsHandsTheGroupToTheHoldingAgentWhichPassesTheMoveOn) {
  Journal journal;
  CProbeClan clan(&journal);
  auto target = MakeObject();
  CAttackMsg attack(target->mailbox.get(), nullptr, 0, 0.0f);
  clan.HandleMessage(attack);
  COrderAgent* a = clan.FindOrderAgent(kOrderAttack);
  CProbeGroup* g = MakeGroup("g", &journal, 1, 7, 7);
  a->AddGroupAgent(g);
  // With the holding agent gone, the move has to bring a new one into the clan before g can change
  // parent.
  delete clan.FindOrderAgent(kOrderHold);
  journal.clear();
  CMoveMsg move(1, 300, 400, 0, g);
  a->HandleMessage(move);
  COrderAgent* hold = clan.FindOrderAgent(kOrderHold);
  ASSERT_NE(hold, nullptr);
  EXPECT_EQ(g->Parent(), hold);
  // The first entry is the attack agent receiving the move itself; g has not been sent the move
  // yet, only type 25.
  EXPECT_EQ(journal, (Journal{"order22:10", "g:25"}));  // told to drop its target
  journal.clear();
  clan.Tick();
  // The move reaches g during the tick, with its point unchanged.
  EXPECT_EQ(journal, (Journal{"g:10@300,400"}));
}

TEST(OrderAgent, TasksOfAGoneTargetFollowItsFirstMemberOrEnd) {
  Journal journal;
  std::unique_ptr<CProbeGroup> target(MakeGroup("t", &journal, 1));  // outlives the agent's tasks
  CProbeOrderAgent agent(kOrderAttack, &journal);
  auto lone = MakeObject();
  auto* onLone = new CGroupTask(&agent);
  onLone->target = lone->mailbox.get();
  auto* onGroup = new CGroupTask(&agent);
  onGroup->target = target->Mailbox();
  agent.AddWaitingTask(onLone);
  agent.AddWaitingTask(onGroup);
  // The targets were written straight into the tasks, so the lone object's mailbox is registered
  // by hand.
  agent.Listens().Add(lone->mailbox.get());
  // The message is sent while the group still has its member, because the task takes its new
  // target from there.
  CGoneMsg groupGone(target->Mailbox());
  agent.HandleMessage(groupGone);
  EXPECT_EQ(onGroup->target, target->Members().front()->Mailbox());
  CGoneMsg loneGone(lone->mailbox.get());
  // This target has no members to follow, so its task ends and leaves the waiting list.
  agent.HandleMessage(loneGone);
  EXPECT_EQ(agent.WaitingTasks(), (std::list<CGroupTask*>{onGroup}));
  // Only the followed member is listened to, so its death reaches the agent.
  EXPECT_EQ(agent.Listens().Count(), 1);
  EXPECT_TRUE(agent.Listens().Contains(target->Members().front()->Mailbox()));
  // Lookup by target must find the task under the member's mailbox, the one it was moved to.
  EXPECT_EQ(agent.FindTaskByTarget(target->Members().front()->Mailbox()), onGroup);
}

}  // namespace
