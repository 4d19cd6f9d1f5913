// Mailbox listeners, binding, shutdown, broadcast and attachments.
#include <gtest/gtest.h>

#include "behaviour/OrderMsg.h"
#include "tests/world/AgentProbe.h"

using agenttest::CProbeAgent;
using agenttest::Journal;

namespace {

// Checks the links between mailboxes and agents from both ends: who listens to a mailbox, which
// agent is bound to it, and which hub it is attached to. A listening entry stands both in the
// agent's Listens list and in the mailbox's listener list, and a bound unit's attachment both in
// the hub's list and in its own AttachedTo, so the tests end one side and look at the other. Some
// mailboxes belong to a probe agent and go with it, others to a game object and outlive their
// agent. Posted messages wait in a queue until Tick hands them to the agent.
struct ListenerCase {
  const char* name;
  bool stopListening;  // the listener's own type-1 handler drops its entry
  bool signUpAgain;    // ... or listens again at once
  int entries;         // times it listens to the mailbox
};

class GoneAnnouncementTest : public ::testing::TestWithParam<ListenerCase> {};

// Binding and shutdown used to deliver type 1 until the list emptied: forever
// when a listener did not stop listening.
TEST_P(GoneAnnouncementTest, ShutdownTellsEachEntryOnceAndEnds) {
  const ListenerCase& c = GetParam();
  Journal journal;
  CProbeAgent listener("l", &journal);
  listener.stopListeningWhenTold = c.stopListening;
  listener.signUpAgainWhenTold = c.signUpAgain;
  auto* speaker = new CProbeAgent("s", nullptr);
  for (int i = 0; i < c.entries; ++i) listener.Listens().Add(speaker->Mailbox());
  EXPECT_EQ(speaker->Mailbox()->ListenerCount(), c.entries);
  delete speaker;  // frees its own mailbox
  // SignsUpAgain adds an entry while the announcement is running, yet the count stays 1: an entry
  // made by the handler is not told again, and none may outlive the mailbox.
  EXPECT_EQ(listener.goneCount, c.entries);
  EXPECT_EQ(listener.Listens().Count(), 0);
}

// Binding second takes the mailbox away from first, so its listeners are told that the old agent
// is gone. In the SignsUpAgain row the one entry is told, dropped and made anew, and the new one
// stays with the box that second now has.
TEST_P(GoneAnnouncementTest, BindingANewAgentTellsEachEntryOnceAndEnds) {
  const ListenerCase& c = GetParam();
  CProbeAgent listener("l", nullptr);
  listener.stopListeningWhenTold = c.stopListening;
  listener.signUpAgainWhenTold = c.signUpAgain;
  CProbeAgent first("first", nullptr);
  CAgentNode* box = first.Mailbox();
  for (int i = 0; i < c.entries; ++i) listener.Listens().Add(box);
  auto* second = new CProbeAgent("second", nullptr);
  second->InitWithNode(box);
  EXPECT_EQ(listener.goneCount, c.entries);
  EXPECT_EQ(box->Agent(), second);
  EXPECT_EQ(first.Mailbox(), nullptr);
  // Only a listener that signed up again still listens.
  EXPECT_EQ(box->ListenerCount(), c.signUpAgain ? c.entries : 0);
  EXPECT_EQ(listener.Listens().Count(), c.signUpAgain ? c.entries : 0);
  // Ending the new agent ends its mailbox too, so even the renewed entry must disappear from the
  // listener.
  delete second;
  EXPECT_EQ(listener.Listens().Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Listeners, GoneAnnouncementTest,
                         ::testing::Values(ListenerCase{"Polite", true, false, 1},
                                           ListenerCase{"Stubborn", false, false, 1},
                                           ListenerCase{"StubbornTwice", false, false, 2},
                                           ListenerCase{"SignsUpAgain", true, true, 1},
                                           ListenerCase{"PoliteTwice", true, false, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// The object owns this mailbox, so deleting the agent in it leaves the listening entry in place
// and tells nobody. Only the end of the object sends the message, which makes goneCount 1.
TEST(AgentNode, AnObjectsMailboxAnnouncesNothingWhenItsAgentChanges) {
  auto object = agenttest::MakeObject();
  CProbeAgent listener("l", nullptr);
  auto* unit = new CProbeAgent("u", nullptr);
  unit->InitWithNode(object->mailbox.get());
  listener.Listens().Add(object->mailbox.get());
  object->mailbox->DeleteAgent();
  EXPECT_EQ(listener.goneCount, 0);
  EXPECT_EQ(object->mailbox->Agent(), nullptr);
  object.reset();
  EXPECT_EQ(listener.goneCount, 1);
}

// An entry left behind would let a later broadcast post to a dead agent, so both entries must go,
// not just the first.
TEST(AgentNode, ADyingListenerLeavesTheBroadcastListOfWhatItHeard) {
  CProbeAgent speaker("s", nullptr);
  {
    CProbeAgent listener("l", nullptr);
    listener.Listens().Add(speaker.Mailbox());
    listener.Listens().Add(speaker.Mailbox());
    EXPECT_EQ(speaker.Mailbox()->ListenerCount(), 2);
  }
  EXPECT_EQ(speaker.Mailbox()->ListenerCount(), 0);
}

TEST(AgentNode, ListenSetKeepsExactlyOneAndRemoveUnregisters) {
  CProbeAgent a("a", nullptr), b("b", nullptr), me("me", nullptr);
  me.Listens().Add(a.Mailbox());
  me.Listens().Add(b.Mailbox());
  // Set drops a and keeps b without adding a second entry for it, although me already listened to
  // b.
  me.Listens().Set(b.Mailbox());
  EXPECT_EQ(me.Listens().Count(), 1);
  EXPECT_EQ(me.Listens().Front(), b.Mailbox());
  EXPECT_EQ(a.Mailbox()->ListenerCount(), 0);
  EXPECT_EQ(b.Mailbox()->ListenerCount(), 1);
  EXPECT_TRUE(me.Listens().Remove(b.Mailbox()));
  EXPECT_FALSE(me.Listens().Remove(b.Mailbox()));
  EXPECT_EQ(b.Mailbox()->ListenerCount(), 0);
  CListenList orphan;  // no owner: nothing happens
  orphan.Add(a.Mailbox());
  EXPECT_EQ(orphan.Count(), 0);
  EXPECT_FALSE(orphan.Remove(a.Mailbox()));
}

TEST(AgentNode, BroadcastPostsAClonePerListenerInListOrder) {
  Journal journal;
  CProbeAgent speaker("s", nullptr);
  CProbeAgent first("l1", &journal), second("l2", &journal);
  first.Listens().Add(speaker.Mailbox());
  second.Listens().Add(speaker.Mailbox());
  speaker.Mailbox()->Broadcast(std::make_unique<CUnitReportMsg>(15));
  // Broadcast only queues: nothing reaches HandleMessage before the ticks below, and the journal's
  // order is the order of those ticks.
  EXPECT_EQ(first.Mailbox()->NormalQueue().Count(), 1);
  const CAgentMsg* got = second.Mailbox()->NormalQueue().Front();
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->sender, speaker.Mailbox());
  // A message without a copy of its own reaches nobody.
  speaker.Mailbox()->Broadcast(std::make_unique<CAgentMsg>(0, 3, nullptr));
  EXPECT_EQ(first.Mailbox()->NormalQueue().Count(), 1);
  first.Tick();
  second.Tick();
  EXPECT_EQ(journal, (Journal{"l1:2/15", "l2:2/15"}));
  // Nobody listening: the message is simply deleted.
  CProbeAgent lonely("x", nullptr);
  lonely.Mailbox()->Broadcast(std::make_unique<CUnitReportMsg>(10));
}

// With an agent bound, the mailbox stands in one hub's list at a time: AttachNode on b also takes
// it out of a's list and turns the unit's AttachedTo to b.
TEST(AgentNode, AttachingElsewhereLeavesOnlyTheNewAttachment) {
  CProbeAgent a("a", nullptr), b("b", nullptr);
  auto object = agenttest::MakeObject();
  auto* unit = new CProbeAgent("u", nullptr);
  unit->InitWithNode(object->mailbox.get());
  CAgentNode* box = object->mailbox.get();
  a.Mailbox()->AttachNode(box);
  EXPECT_EQ(unit->AttachedTo(), a.Mailbox());
  b.Mailbox()->AttachNode(box);
  EXPECT_FALSE(a.Mailbox()->IsAttached(box));
  EXPECT_TRUE(b.Mailbox()->IsAttached(box));
  EXPECT_EQ(unit->AttachedTo(), b.Mailbox());
  // Attaching again where it is moves the entry, never doubles it.
  b.Mailbox()->AttachNode(box);
  EXPECT_EQ(b.Mailbox()->AttachedCount(), 1);
  // A unit that dies leaves the list it was attached to.
  object.reset();
  EXPECT_EQ(b.Mailbox()->AttachedCount(), 0);
}

// No agent is bound here, so there is no AttachedTo to lead back to the hubs. With two attachments
// to a and one to b, clearing only one entry or one hub would not do.
TEST(AgentNode, AMailboxWithoutAgentLeavesEveryListItWasAttachedTo) {
  CProbeAgent a("a", nullptr), b("b", nullptr);
  auto object = agenttest::MakeObject();
  a.Mailbox()->AttachNode(object->mailbox.get());
  a.Mailbox()->AttachNode(object->mailbox.get());
  b.Mailbox()->AttachNode(object->mailbox.get());
  object.reset();
  EXPECT_EQ(a.Mailbox()->AttachedCount(), 0);
  EXPECT_EQ(b.Mailbox()->AttachedCount(), 0);
}

TEST(AgentNode, AUnitLeavingItsMailboxEndsItsAttachment) {
  auto first = agenttest::MakeObject(), second = agenttest::MakeObject();
  auto* hub = new CProbeAgent("hub", nullptr);
  auto* unit = new CProbeAgent("u", nullptr);
  unit->InitWithNode(first->mailbox.get());
  // The attachment is made through the first mailbox, so it ends when the unit leaves that mailbox
  // instead of following it to the second.
  hub->Mailbox()->AttachNode(first->mailbox.get());
  unit->InitWithNode(second->mailbox.get());
  EXPECT_EQ(unit->AttachedTo(), nullptr);
  EXPECT_EQ(hub->Mailbox()->AttachedCount(), 0);
  delete hub;  // must not reach the unit through a stale link
  EXPECT_EQ(unit->AttachedTo(), nullptr);
}

TEST(AgentNode, DetachAllClearsTheUnitsLinks) {
  CProbeAgent hub("hub", nullptr);
  auto o1 = agenttest::MakeObject(), o2 = agenttest::MakeObject();
  auto* u1 = new CProbeAgent("u1", nullptr);
  auto* u2 = new CProbeAgent("u2", nullptr);
  u1->InitWithNode(o1->mailbox.get());
  u2->InitWithNode(o2->mailbox.get());
  hub.Mailbox()->AttachNode(o1->mailbox.get());
  hub.Mailbox()->AttachNode(o2->mailbox.get());
  hub.Mailbox()->DetachNode(o1->mailbox.get());
  EXPECT_EQ(u1->AttachedTo(), nullptr);
  EXPECT_EQ(u2->AttachedTo(), hub.Mailbox());
  // DetachNode above cleared only u1's link; DetachAll must also clear the link held by u2, not
  // just empty the hub's list.
  hub.Mailbox()->DetachAll();
  EXPECT_EQ(u2->AttachedTo(), nullptr);
  EXPECT_EQ(hub.Mailbox()->AttachedCount(), 0);
}

// Without an agent the extent used to be asked of a null agent.
TEST(AgentNode, ExtentAndGroupWithoutAgentAreEmpty) {
  auto object = agenttest::MakeObject();
  // Starting at 9 shows that GetExtent writes zeros rather than leaving the arguments alone.
  int32_t x0 = 9, y0 = 9, x1 = 9, y1 = 9;
  object->mailbox->GetExtent(x0, y0, x1, y1);
  EXPECT_EQ((std::vector<int32_t>{x0, y0, x1, y1}), (std::vector<int32_t>{0, 0, 0, 0}));
  EXPECT_TRUE(object->mailbox->GetAgentGroup().empty());
  EXPECT_EQ(object->mailbox->Group(), nullptr);
}

// Answers group queries in a way the test can recognise: one mailbox per member, and four
// different extent values, so that a swapped or dropped one shows.
class CSquadAgent : public agenttest::CProbeAgent {
 public:
  using CProbeAgent::CProbeAgent;
  std::vector<CAgentNode*> GetGroupMailboxes() override {
    std::vector<CAgentNode*> boxes;
    for (CAgent* m : Members()) boxes.push_back(m->Mailbox());
    return boxes;
  }
  void GetExtent(int32_t& x0, int32_t& y0, int32_t& x1, int32_t& y1) override {
    x0 = 1;
    y0 = 2;
    x1 = 3;
    y1 = 4;
  }
};

TEST(AgentNode, GroupQueriesGoToTheBoundAgent) {
  CSquadAgent squad("g", nullptr);
  auto o1 = agenttest::MakeObject(), o2 = agenttest::MakeObject();
  for (auto* o : {o1.get(), o2.get()}) {
    auto* u = new CProbeAgent("u", nullptr);
    u->InitWithNode(o->mailbox.get());
    squad.AddUnitAgent(u);
  }
  // This member's mailbox has no game object behind it, so the group's object list must hold just
  // o1 and o2, in the order their units were added.
  squad.AddOtherAgent(new CProbeAgent("own-mailbox", nullptr));
  EXPECT_EQ(squad.Mailbox()->GetAgentGroup(), (std::vector<CGameObject*>{o1.get(), o2.get()}));
  EXPECT_EQ(o1->mailbox->Group(), &squad);
  int32_t x0, y0, x1, y1;
  squad.Mailbox()->GetExtent(x0, y0, x1, y1);
  EXPECT_EQ((std::vector<int32_t>{x0, y0, x1, y1}), (std::vector<int32_t>{1, 2, 3, 4}));
}

TEST(AgentNode, ShutdownIsSafeToRepeatAndTheMailboxStaysUsable) {
  Journal journal;
  auto object = agenttest::MakeObject();
  auto* unit = new CProbeAgent("u", nullptr);
  unit->InitWithNode(object->mailbox.get());
  // The unit is never ticked, so the report is still queued when Shutdown runs and must be dropped
  // along with the binding. Afterwards the journal shows just the message posted for the new
  // agent: n:5 is its name and the message type.
  object->mailbox->PostMessage(std::make_unique<CReportMsg>());
  object->mailbox->Shutdown();
  object->mailbox->Shutdown();
  EXPECT_EQ(object->mailbox->Agent(), nullptr);
  EXPECT_EQ(object->mailbox->NormalQueue().Count(), 0);
  auto* next = new CProbeAgent("n", &journal);
  next->InitWithNode(object->mailbox.get());
  object->mailbox->PostMessage(std::make_unique<CReportMsg>());
  next->Tick();
  EXPECT_EQ(journal, (Journal{"n:5"}));
}

}  // namespace
