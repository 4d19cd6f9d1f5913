// Copies, equality and group addressing of messages.
#include <gtest/gtest.h>

#include "behaviour/GroupTask.h"
#include "behaviour/OrderAgent.h"
#include "behaviour/OrderMsg.h"
#include "tests/world/AgentProbe.h"

using agenttest::CProbeAgent;

namespace {

// Copies messages with Clone and Duplicate, compares them with Equals, and checks which mailbox a
// message stores as its actor. A copy comes back as a base pointer, so the tests cast it to its
// own type before reading the fields. Messages can register with the mailboxes they hold, and
// WatcherCount shows whether a copy did so and let go when destroyed. The copies that Duplicate
// makes here are marked resent, whereas the clone of a move takes the mark over from the original.
TEST(AgentMsgCopy, AMoveCloneHoldsNoAgentAndSaysInItsExtraByteThatOneWasHeld) {
  CProbeAgent group("g", nullptr);
  CProbeAgent sender("s", nullptr);
  for (CAgent* agent : {static_cast<CAgent*>(&group), static_cast<CAgent*>(nullptr)}) {
    CMoveMsg move(2, -7, 300, 9, agent, sender.Mailbox());
    move.resent = 1;
    auto copy = move.Clone();
    auto* m = dynamic_cast<CMoveMsg*>(copy.get());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->subCommand, 2);
    EXPECT_EQ(m->x, -7);
    EXPECT_EQ(m->y, 300);
    // The extra value given as 9 is lost in a clone: it becomes 1 in the round with the group and
    // 0 in the round without an agent.
    EXPECT_EQ(m->extra, agent ? 1 : 0);
    EXPECT_EQ(m->AgentNode(), nullptr);
    EXPECT_EQ(m->hasAgent, 0);
    EXPECT_EQ(m->sender, sender.Mailbox());
    EXPECT_EQ(m->resent, 1);
    EXPECT_EQ(m->urgent, 1);
  }
  // Both rounds' moves and clones are gone by now, so each reference taken on the group must have
  // been given back.
  EXPECT_EQ(group.Mailbox()->WatcherCount(), 0);
}

// Unlike Clone, Duplicate leaves the agent reference in place, so original and copy count as two
// watchers, and destroying the copy takes away just its own. The mark goes on the copy; the
// original's resent stays 0.
TEST(AgentMsgCopy, AMoveDuplicateKeepsEveryFieldAndIsWatchedToo) {
  CProbeAgent group("g", nullptr);
  CMoveMsg move(1, 4, 5, 3, &group);
  auto copy = move.Duplicate();
  auto* m = dynamic_cast<CMoveMsg*>(copy.get());
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->AgentNode(), group.Mailbox());
  EXPECT_EQ(m->extra, 3);
  EXPECT_EQ(m->resent, 1);
  EXPECT_EQ(move.resent, 0);
  EXPECT_EQ(group.Mailbox()->WatcherCount(), 2);
  copy.reset();
  EXPECT_EQ(group.Mailbox()->WatcherCount(), 1);
}

struct PointCase {
  int32_t count;
  float weight;
};

class PointFormCloneTest : public ::testing::TestWithParam<PointCase> {};

// The position form used to come back with its weight as count and 4.0 as weight.
TEST_P(PointFormCloneTest, KeepsCountAndWeight) {
  auto march = CGroupTaskMsg::InitAt(120, 80, nullptr, GetParam().count, GetParam().weight);
  auto copy = march->Clone();
  auto* m = dynamic_cast<CGroupTaskMsg*>(copy.get());
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->IsPositionForm());
  EXPECT_EQ(m->x, 120);
  EXPECT_EQ(m->y, 80);
  EXPECT_EQ(m->count, GetParam().count);
  EXPECT_EQ(m->weight, GetParam().weight);
  EXPECT_EQ(m->Target(), nullptr);
  EXPECT_TRUE(m->IsValid());
}

// The second row tells a count of 20 from a weight of 4 put in its place; the third, with weight
// 2.5, also shows up a copy that falls back to 4.0. Count 0 must come through as it is.
INSTANTIATE_TEST_SUITE_P(Values, PointFormCloneTest,
                         ::testing::Values(PointCase{0, 4.0f}, PointCase{20, 4.0f}, PointCase{7, 2.5f}));

// The messages and their clones must stay alive to the end, because the last check counts them: a
// is held by march, work, source and one clone of each, which makes 6.
TEST(AgentMsgCopy, TargetFormAndWorkOrdersCopyTheirPayload) {
  auto oa = agenttest::MakeObject(), ob = agenttest::MakeObject(), oc = agenttest::MakeObject();
  CAgentNode *a = oa->mailbox.get(), *b = ob->mailbox.get(), *c = oc->mailbox.get();

  CGroupTaskMsg march(a, b, 6, 3.0f);
  auto m45 = march.Clone();
  auto* g = static_cast<CGroupTaskMsg*>(m45.get());
  EXPECT_EQ(g->Target(), a);
  EXPECT_EQ(g->Actor(), b);
  EXPECT_EQ(g->count, 6);
  EXPECT_EQ(g->weight, 3.0f);
  EXPECT_FALSE(g->IsPositionForm());

  CMsgType27 work(a, 2.0f, b, c);
  work.field1 = 11;
  work.field2 = 22;
  auto m27 = work.Clone();
  auto* w = static_cast<CMsgType27*>(m27.get());
  EXPECT_EQ(w->A(), a);
  EXPECT_EQ(w->C(), b);
  EXPECT_EQ(w->D(), c);
  EXPECT_EQ(w->weight, 2.0f);
  EXPECT_EQ(w->field1, 11);
  EXPECT_EQ(w->field2, 22);

  CMsgType28 source(a, c);
  source.field1 = 5;
  source.field2 = 6;
  auto m28 = source.Clone();
  auto* s = static_cast<CMsgType28*>(m28.get());
  EXPECT_EQ(s->Node(), a);
  EXPECT_EQ(s->Second(), c);
  EXPECT_EQ(s->field1, 5);
  EXPECT_EQ(s->field2, 6);
  // Every copy registered its own references.
  EXPECT_EQ(a->WatcherCount(), 6);
}

// Destroying ob takes its mailbox with it, which makes the attack invalid. The clone is made after
// that and must not come out valid just because the lost participant is now absent.
TEST(AgentMsgCopy, ACopyOfAnOrderWhoseParticipantDiedStaysInvalid) {
  auto oa = agenttest::MakeObject(), ob = agenttest::MakeObject();
  CAttackMsg attack(oa->mailbox.get(), ob->mailbox.get(), 0, 1.0f);
  ob.reset();
  ASSERT_FALSE(attack.IsValid());
  EXPECT_FALSE(attack.Clone()->IsValid());
}

TEST(AgentMsgCopy, DuplicatesOfTypes1And25AreMarkedResent) {
  auto oa = agenttest::MakeObject();
  CGoneMsg gone(oa->mailbox.get(), oa->mailbox.get());
  auto g = gone.Duplicate();
  EXPECT_EQ(static_cast<CGoneMsg*>(g.get())->node, oa->mailbox.get());
  EXPECT_EQ(g->sender, oa->mailbox.get());
  EXPECT_EQ(g->resent, 1);

  CMsgType25 drop(oa->mailbox.get());
  drop.urgent = 0;
  auto d = drop.Duplicate();
  EXPECT_EQ(d->resent, 1);
  EXPECT_EQ(d->urgent, 0);
  // Four live messages name this mailbox, yet the count is 2, so naming a mailbox does not by
  // itself register a watcher.
  EXPECT_EQ(oa->mailbox->WatcherCount(), 2);

  // Without a copy of its own a message only marks itself.
  CReportMsg report;
  EXPECT_NE(report.Clone(), nullptr);
  CAgentMsg plain(0, 3, nullptr);
  EXPECT_EQ(plain.Duplicate(), nullptr);
  EXPECT_EQ(plain.resent, 1);
  EXPECT_EQ(plain.Clone(), nullptr);
}

TEST(AgentMsgCopy, ARequestCloneBecomesItsTasksPendingRequest) {
  COrderAgent owner(kOrderAttack);
  CGroupTask task(&owner);
  auto request = std::make_unique<CMsgType34>(&task, 1.5f);
  request->x = 3;
  request->y = 4;
  auto clone = request->Clone();
  EXPECT_EQ(task.pendingRequest, clone.get());
  auto* c = static_cast<CMsgType34*>(clone.get());
  EXPECT_EQ(c->value, 1.5f);
  EXPECT_EQ(c->x, 3);
  EXPECT_EQ(c->Task(), &task);
  // Cloning already moved the task's pending slot to the clone, so the end of the original must
  // leave it alone; the end of the clone then sets it to null.
  request.reset();
  EXPECT_EQ(task.pendingRequest, clone.get());
  clone.reset();
  EXPECT_EQ(task.pendingRequest, nullptr);
}

TEST(AgentMsgCopy, EqualityLooksAtPointAndTarget) {
  auto oa = agenttest::MakeObject(), ob = agenttest::MakeObject();
  struct Case {
    std::unique_ptr<CAgentMsg> left, right;
    bool equal;
  };
  // Moves are equal when subcommand and point match, so extra 0 against 7 makes no difference.
  // Attacks compare target and third argument but not actor or weight: 1.0 against 9.0 with
  // another actor is still equal. Two type-20 messages are equal even for different mailboxes.
  Case cases[] = {
      {std::make_unique<CMoveMsg>(1, 2, 3, 0, nullptr), std::make_unique<CMoveMsg>(1, 2, 3, 7, nullptr), true},
      {std::make_unique<CMoveMsg>(1, 2, 3, 0, nullptr), std::make_unique<CMoveMsg>(2, 2, 3, 0, nullptr), false},
      {std::make_unique<CMoveMsg>(1, 2, 3, 0, nullptr), std::make_unique<CMoveMsg>(1, 2, 4, 0, nullptr), false},
      {std::make_unique<CAttackMsg>(oa->mailbox.get(), nullptr, 0, 1.0f),
       std::make_unique<CAttackMsg>(oa->mailbox.get(), ob->mailbox.get(), 0, 9.0f), true},
      {std::make_unique<CAttackMsg>(oa->mailbox.get(), nullptr, 0, 1.0f),
       std::make_unique<CAttackMsg>(ob->mailbox.get(), nullptr, 0, 1.0f), false},
      {std::make_unique<CAttackMsg>(oa->mailbox.get(), nullptr, 0, 1.0f),
       std::make_unique<CAttackMsg>(oa->mailbox.get(), nullptr, 1, 1.0f), false},
      {std::make_unique<CMsgType20>(oa->mailbox.get()), std::make_unique<CMsgType20>(ob->mailbox.get()), true},
  };
  for (const Case& c : cases) EXPECT_EQ(c.left->Equals(*c.right), c.equal) << int(c.left->type);
}

// Orders aimed at or acting for a lone unit address its group.
TEST(AgentMsgCopy, ActorsAreAddressedThroughTheirGroup) {
  auto unitObject = agenttest::MakeObject(), lonerObject = agenttest::MakeObject();
  auto target = agenttest::MakeObject();
  CProbeAgent group("g", nullptr);
  auto* unit = new CProbeAgent("u", nullptr);
  unit->InitWithNode(unitObject->mailbox.get());
  // The unit must be bound to its object and added to the group before the messages below are
  // built, or its mailbox could not lead to the group's.
  group.AddUnitAgent(unit);
  auto* loner = new CProbeAgent("l", nullptr);  // no group: keeps its own address
  loner->InitWithNode(lonerObject->mailbox.get());
  CAgentNode* t = target->mailbox.get();

  EXPECT_EQ(CAttackMsg(t, unitObject->mailbox.get(), 0, 1.0f).Actor(), group.Mailbox());
  EXPECT_EQ(CAttackMsg(t, group.Mailbox(), 0, 1.0f).Actor(), group.Mailbox());
  EXPECT_EQ(CAttackMsg(t, lonerObject->mailbox.get(), 0, 1.0f).Actor(), lonerObject->mailbox.get());
  EXPECT_EQ(CSubdueMsg(t, unitObject->mailbox.get()).Actor(), group.Mailbox());
  EXPECT_EQ(CMsgType27(t, 1.0f, unitObject->mailbox.get(), nullptr).C(), group.Mailbox());
  EXPECT_EQ(CGroupTaskMsg(t, unitObject->mailbox.get(), 1, 4.0f).Actor(), group.Mailbox());
  // The position form keeps the actor as given.
  EXPECT_EQ(CGroupTaskMsg::InitAt(1, 2, unitObject->mailbox.get(), 1, 4.0f)->Actor(), unitObject->mailbox.get());
  delete loner;
}

TEST(AgentMsgCopy, CandidatesStayInRisingScoreAndOfferOrder) {
  CProbeAgent a("a", nullptr), b("b", nullptr), c("c", nullptr), d("d", nullptr);
  CMsgType36 answer;
  answer.Insert(&a, 2.0f);
  answer.Insert(&b, 1.0f);
  answer.Insert(&c, 2.0f);
  answer.Insert(&d, 0.5f);
  std::vector<CAgent*> order;
  for (const auto& cand : answer.candidates) order.push_back(cand.group);
  EXPECT_EQ(order, (std::vector<CAgent*>{&d, &b, &a, &c}));
}

}  // namespace
