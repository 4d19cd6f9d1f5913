// Agent trees: tick order, self-deletion, adoption and destruction.
#include <gtest/gtest.h>

#include "tests/world/AgentProbe.h"

using agenttest::CProbeAgent;
using agenttest::Journal;
using agenttest::Report;

namespace {

// clan -> order -> group -> units u1, u2, as the behaviour layer builds them.
struct Tree {
  // Each Add call hands the member over to its parent, so the clan ends up owning the whole tree.
  // The journal passed in must outlive the Tree, since the probes still write to it while they are
  // being deleted.
  explicit Tree(Journal* j)
      : clan(new CProbeAgent("clan", j)),
        order(new CProbeAgent("order", j)),
        group(new CProbeAgent("group", j)),
        u1(new CProbeAgent("u1", j)),
        u2(new CProbeAgent("u2", j)) {
    clan->AddOtherAgent(order);
    order->AddGroupAgent(group);
    group->AddUnitAgent(u1);
    group->AddUnitAgent(u2);
  }
  // Deleting the root takes the remaining members along. Tests that delete a unit themselves rely
  // on a dying agent leaving its parent's list, otherwise it would be deleted here a second time.
  ~Tree() { delete clan; }
  CProbeAgent *clan, *order, *group, *u1, *u2;
};

// The posting order is the reverse of the expected one, from u1 up to the clan, so the result can
// come only from the walk down the tree. Within one mailbox the urgent report goes first: 5 before
// 4 at the clan, 2 before 1 at u1. The second unit has no messages and shows its turn through
// onUpdate.
TEST(AgentTree, ATickHandlesAParentsMessagesBeforeItsMembersUrgentFirstInEach) {
  Journal journal;
  Tree t(&journal);
  t.u1->Mailbox()->PostMessage(Report(1));
  t.u1->Mailbox()->PostMessage(Report(2, 1));
  t.group->Mailbox()->PostMessage(Report(3));
  t.clan->Mailbox()->PostMessage(Report(4));
  t.clan->Mailbox()->PostMessage(Report(5, 1));
  t.u2->onUpdate = [&] { journal.push_back("u2 update"); };
  t.clan->Tick();
  EXPECT_EQ(journal, (Journal{"clan:2/5", "clan:2/4", "group:2/3", "u1:2/2", "u1:2/1", "u2 update"}));
}

TEST(AgentTree, AnEmptyGroupEndsAtItsNextTickWithItsMessagesUnhandled) {
  Journal journal;
  Tree t(&journal);
  delete t.u1;
  delete t.u2;
  // The two units noted their deaths above; clearing leaves only what the tick itself causes.
  journal.clear();
  t.group->Mailbox()->PostMessage(Report(7));
  t.clan->Tick();
  // The group ends before it drains its mailbox, so report 7 leaves no entry.
  EXPECT_EQ(journal, (Journal{"group~"}));
  EXPECT_EQ(t.order->MemberCount(), 0);
  // One level higher an agent without members stays.
  t.clan->Tick();
  // The order agent has had no members since the first tick, yet the clan still holds it after the
  // second.
  EXPECT_EQ(t.clan->MemberCount(), 1);
}

// The middle one of three units goes away while the group is walking its member list. The walk has
// to survive losing the member it stands on and still reach u3.
TEST(AgentTree, AnAgentDeletingItselfInItsTickLeavesItsSiblingsTicking) {
  Journal journal;
  Tree t(&journal);
  auto* u3 = new CProbeAgent("u3", &journal);
  t.group->AddUnitAgent(u3);
  for (CProbeAgent* u : {t.u1, u3}) u->onUpdate = [&journal] { journal.push_back("tick"); };
  t.u2->deleteSelfOnUpdate = true;
  t.clan->Tick();
  EXPECT_EQ(journal, (Journal{"tick", "u2~", "tick"}));
  EXPECT_EQ(t.group->MemberCount(), 2);
}

// Here the member that vanishes is the one after the current one. A walk that fetched its next
// member before ticking u1 would step onto the freed u2, so this guards the way the loop advances.
TEST(AgentTree, AMemberDeletingTheNextMemberIsNotTickedAfterwards) {
  Journal journal;
  Tree t(&journal);
  auto* u3 = new CProbeAgent("u3", &journal);
  t.group->AddUnitAgent(u3);
  // The pointer to u2 is copied into the lambda, so the call does not depend on the tree's own
  // field.
  t.u1->onUpdate = [u2 = t.u2] { delete u2; };
  u3->onUpdate = [&journal] { journal.push_back("u3 tick"); };
  t.u2->onUpdate = [&journal] { journal.push_back("u2 tick"); };
  t.clan->Tick();
  EXPECT_EQ(journal, (Journal{"u2~", "u3 tick"}));
}

// The agent dies while its mailbox is being drained, with report 2 still waiting. The drain must
// notice this and touch neither the agent nor the queue again; the tick then goes on to u2.
TEST(AgentTree, AnAgentDeletedByItsOwnMessageStopsDraining) {
  Journal journal;
  Tree t(&journal);
  t.u1->deleteSelfOnMessage = true;
  t.u1->Mailbox()->PostMessage(Report(1));
  t.u1->Mailbox()->PostMessage(Report(2));
  t.u2->onUpdate = [&journal] { journal.push_back("u2 tick"); };
  t.clan->Tick();
  EXPECT_EQ(journal, (Journal{"u1:2/1", "u1~", "u2 tick"}));
}

TEST(AgentTree, DeletingTheRootDeletesTheTreeAndObjectMailboxesStay) {
  Journal journal;
  auto object = agenttest::MakeObject();
  auto* clan = new CProbeAgent("clan", &journal);
  auto* group = new CProbeAgent("group", &journal);
  auto* unit = new CProbeAgent("unit", &journal);
  // The unit now uses the object's mailbox, which belongs to the object and not to the tree. That
  // is why the mailbox can still be asked for its agent after the tree is gone.
  unit->InitWithNode(object->mailbox.get());
  clan->AddGroupAgent(group);
  group->AddUnitAgent(unit);
  EXPECT_EQ(unit->GetRoot(), clan);
  EXPECT_EQ(unit->GetWorld(), nullptr);
  delete clan;
  // (each probe notes its death before the base part runs)
  EXPECT_EQ(journal, (Journal{"clan~", "group~", "unit~"}));
  // The surviving mailbox must have forgotten its agent, or it would point at freed memory.
  EXPECT_EQ(object->mailbox->Agent(), nullptr);
}

TEST(AgentTree, AdoptionMovesAnAgentBetweenParentsAndToTheBack) {
  CProbeAgent a("a", nullptr), b("b", nullptr);
  auto* x = new CProbeAgent("x", nullptr);
  auto* y = new CProbeAgent("y", nullptr);
  a.AddMemberAgent(x);
  a.AddMemberAgent(y);
  a.AddMemberAgent(x);  // already a member: to the back
  EXPECT_EQ(a.Members(), (std::list<CAgent*>{y, x}));
  // Adoption takes x out of its old parent's list as well. If it stayed in both lists, a and b
  // would each delete it at the end of the test.
  b.AddUnitAgent(x);
  EXPECT_EQ(a.Members(), (std::list<CAgent*>{y}));
  EXPECT_EQ(x->Parent(), &b);
  // An agent cannot take its own ancestor: the tree would loop.
  x->AddGroupAgent(&b);
  // The refused call changes neither side: x gains no member and b gains no parent.
  EXPECT_EQ(x->MemberCount(), 0);
  EXPECT_EQ(b.Parent(), nullptr);
}

// An agent without a parent may be taken by anyone. One that has a parent may be taken only within
// its own tree, so inB, which hangs under rootB, is refused by inA and by rootA alike, while rootA
// may take inA, already its member.
TEST(AgentTree, TakingUnitsNeedsNoParentOrTheSameRoot) {
  CProbeAgent rootA("ra", nullptr), rootB("rb", nullptr);
  auto* inA = new CProbeAgent("ia", nullptr);
  auto* inB = new CProbeAgent("ib", nullptr);
  rootA.AddMemberAgent(inA);
  rootB.AddMemberAgent(inB);
  CProbeAgent free("f", nullptr);
  EXPECT_TRUE(inA->CanTakeUnit(&free));
  EXPECT_TRUE(rootA.CanTakeGroup(inA));
  EXPECT_FALSE(inA->CanTakeUnit(inB));
  EXPECT_FALSE(rootA.CanTakeGroup(inB));
}

TEST(AgentTree, SwapAndReplaceKeepTheListShape) {
  CProbeAgent p("p", nullptr);
  auto* a = new CProbeAgent("a", nullptr);
  auto* b = new CProbeAgent("b", nullptr);
  auto* c = new CProbeAgent("c", nullptr);
  p.AddMemberAgent(a);
  p.AddMemberAgent(b);
  CProbeAgent stranger("s", nullptr);
  // Swapping with an agent that is not in the list must leave the list as it was.
  p.SwapMembers(a, &stranger);
  EXPECT_EQ(p.Members(), (std::list<CAgent*>{a, b}));
  p.SwapMembers(a, b);
  EXPECT_EQ(p.Members(), (std::list<CAgent*>{b, a}));
  // c takes the place of b at the front, and the list keeps its length. The test sets c's parent
  // itself in the next step. b leaves without a parent, so nobody else deletes it and the test has
  // to.
  p.ReplaceMember(b, c);
  c->SetParent(&p);
  EXPECT_EQ(p.Members(), (std::list<CAgent*>{c, a}));
  EXPECT_EQ(b->Parent(), nullptr);
  delete b;
}

TEST(AgentTree, AUnitOnAnObjectsMailboxGivesUpItsOwn) {
  auto object = agenttest::MakeObject();
  CProbeAgent listener("l", nullptr);
  auto* unit = new CProbeAgent("u", nullptr);
  CAgentNode* own = unit->Mailbox();
  // Listening is set up in both directions: one agent hears the unit's own mailbox, and the unit
  // hears that agent's mailbox. Moving the unit must end the first link and carry the second over.
  listener.Listens().Add(own);
  unit->Listens().Add(listener.Mailbox());
  unit->InitWithNode(object->mailbox.get());
  EXPECT_EQ(unit->Mailbox(), object->mailbox.get());
  EXPECT_EQ(object->mailbox->Agent(), unit);
  EXPECT_EQ(listener.goneCount, 1);  // the own mailbox went away
  // What the unit listened to now hears it under its new address.
  EXPECT_EQ(listener.Mailbox()->ListenerCount(), 1);
  delete unit;
  // The object's mailbox lives on after the unit, so its entry as a listener has to be removed by
  // the unit's death and not by the mailbox's.
  EXPECT_EQ(listener.Mailbox()->ListenerCount(), 0);
  EXPECT_EQ(object->mailbox->Agent(), nullptr);
}

}  // namespace

namespace {

TEST(AgentTree, BindingAnAgentElsewhereUnbindsItFromItsOldMailbox) {
  auto first = agenttest::MakeObject(), second = agenttest::MakeObject();
  auto* unit = new CProbeAgent("u", nullptr);
  unit->InitWithNode(first->mailbox.get());
  // Binding from the mailbox's side has to update three things together: the old mailbox forgets
  // the unit, the new one names it, and the unit's own Mailbox() follows.
  second->mailbox->BindAgent(unit);
  EXPECT_EQ(first->mailbox->Agent(), nullptr);
  EXPECT_EQ(second->mailbox->Agent(), unit);
  EXPECT_EQ(unit->Mailbox(), second->mailbox.get());
  // An object's death deletes the agent bound to its mailbox. Had the first mailbox kept its
  // pointer, the unit would die here while the second one still named it.
  first.reset();  // must not delete the unit
  EXPECT_EQ(second->mailbox->Agent(), unit);
}

}  // namespace

namespace {

// The member's mailbox tells its listener, a parent that then ends: the
// agent being deleted must already be out of that parent's list.
TEST(AgentTree, AParentEndingWhileAMemberDiesDoesNotDeleteItAgain) {
  Journal journal;
  auto* top = new CProbeAgent("top", &journal);
  auto* middle = new CProbeAgent("middle", &journal);
  auto* leaf = new CProbeAgent("leaf", &journal);
  top->AddMemberAgent(middle);
  middle->AddMemberAgent(leaf);
  top->Listens().Add(leaf->Mailbox());
  top->deleteSelfOnMessage = true;
  // Deleting middle deletes leaf, whose mailbox tells top, and top deletes itself on that message.
  // All three are then gone, so the test has nothing left to delete. If top still listed middle at
  // that moment, middle would be deleted twice.
  delete middle;
  EXPECT_EQ(journal, (Journal{"middle~", "leaf~", "top:1", "top~"}));
}

}  // namespace
