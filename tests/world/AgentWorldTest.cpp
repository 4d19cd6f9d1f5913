// The world's side of mailboxes: objects die, and what names them hears of it.
#include <gtest/gtest.h>

#include "behaviour/OrderMsg.h"
#include "tests/world/AgentProbe.h"
#include "tests/world/WorldFixture.h"

using agenttest::CProbeAgent;
using agenttest::Journal;

// Ties mailboxes to real objects of a world and checks what follows when one is deleted. The
// hunter holds two attack orders and listens to the victim's mailbox, so the deletion must reach
// both its queue and its list of listens. The order against the bystander shows that only the
// victim's order is dropped.
TEST_F(WorldTest, DeletingAnObjectDropsTheOrdersQueuedAgainstIt) {
  CGameObject* victim = world->CreateObject(8, 8, 531, 0, 1);
  CGameObject* bystander = world->CreateObject(12, 8, 531, 0, 1);
  ASSERT_NE(victim, nullptr);
  ASSERT_NE(bystander, nullptr);
  ASSERT_NE(victim->mailbox, nullptr);
  Journal journal;
  CProbeAgent hunter("hunter", &journal);
  hunter.Listens().Add(victim->mailbox.get());
  hunter.Mailbox()->PostMessage(std::make_unique<CAttackMsg>(victim->mailbox.get(), nullptr, 0, 1.0f));
  hunter.Mailbox()->PostMessage(std::make_unique<CAttackMsg>(bystander->mailbox.get(), nullptr, 0, 1.0f));
  world->MarkObjectRemoved(victim);
  world->DeleteObject(victim, 1);
  EXPECT_EQ(hunter.goneCount, 1);
  EXPECT_EQ(hunter.Listens().Count(), 0);
  // Whatever the deletion itself wrote to the journal is cleared, so the entry below can come only
  // from the tick.
  journal.clear();
  hunter.Tick();
  EXPECT_EQ(journal, (Journal{"hunter:22"}));
}

// DeleteObject must delete the agent bound to the object's mailbox, and exactly once; the test
// never deletes it.
TEST_F(WorldTest, AnObjectsAgentDiesWithTheObject) {
  CGameObject* unit = world->CreateObject(8, 8, 531, 0, 1);
  ASSERT_NE(unit, nullptr);
  Journal journal;
  auto* agent = new CProbeAgent("unit", &journal);
  agent->InitWithNode(unit->mailbox.get());
  world->MarkObjectRemoved(unit);
  world->DeleteObject(unit, 1);
  EXPECT_EQ(journal, (Journal{"unit~"}));
}
