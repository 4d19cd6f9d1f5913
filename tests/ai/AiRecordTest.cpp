/*
 * Checks how AI records are held and weighed: a record occupies the mailbox node it is made on,
 * roles and weights set its priorities, and cost tables built from a null argument leave a
 * building without weight. Records made on a node are allocated with new because the node deletes
 * the one it holds at Shutdown; those made with a null node live on the stack.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ai/AiRecord.h"
#include "ai/AiTables.h"
#include "behaviour/AgentNode.h"

TEST(AiRecord, ARecordLivesInItsMailboxAndLeavesIt) {
  CAgentNode node(nullptr);
  auto* unit = new CAiUnit(&node);
  EXPECT_EQ(AiRecordOf(&node), unit);
  EXPECT_EQ(AiUnitOf(&node), unit);
  EXPECT_EQ(AiBuildingOf(&node), nullptr);
  EXPECT_EQ(unit->weightA, 0.0f);
  EXPECT_FLOAT_EQ(unit->weightB, 1.2f);
  // A second record takes the place of the first.
  auto* building = new CAiBuilding(&node, 0, 5);
  EXPECT_EQ(AiBuildingOf(&node), building);
  delete building;
  // The node is empty now: the unit that was replaced does not come back.
  EXPECT_EQ(AiRecordOf(&node), nullptr);
  new CAiUnit(&node);
  node.Shutdown();  // the mailbox deletes the record it holds
  EXPECT_EQ(AiRecordOf(&node), nullptr);
}

TEST(AiRecord, RoleWeightsAndSlotPriorities) {
  CAiUnit unit(nullptr);
  const struct {
    int role;
    float b;
  } roles[] = {{8, 2.4f}, {3, 1.8f}, {1, 1.2f}, {0, 1.2f}};
  for (const auto& r : roles) {
    unit.SetRole(r.role);
    EXPECT_FLOAT_EQ(unit.weightB, r.b) << r.role;
  }
  CAiBuilding b(nullptr, 0, 1);
  b.SetWeights(2.0f, 3.0f);
  b.SetSlotNeed(4, 0.5f);
  // The two weights multiply: 2 * 3 = 6.
  EXPECT_FLOAT_EQ(b.GetWeight(), 6.0f);
  EXPECT_FLOAT_EQ(b.GetSlotPriority(4), 1.0f);
  EXPECT_FLOAT_EQ(b.GetSlotPriority(11), 0.0f) << "slot out of range";
  b.required[2] = 7;
  b.stock[2] = 3;
  // Need is required less stock, 7 - 3 = 4, and stops at 0 when the stock of 9 exceeds the 7
  // required.
  EXPECT_EQ(b.GetNeed(2), 4);
  b.stock[2] = 9;
  EXPECT_EQ(b.GetNeed(2), 0);
}

TEST(AiRecord, NeedFactorsFromTheCostTables) {
  // No cost tables filled: race 0 of a type no race builds has no cost.
  AiTable_BuildCostTables(nullptr);
  CAiBuilding b(nullptr, 0, 1);
  b.level = 3;
  b.ApplyCosts();
  EXPECT_EQ(b.weightB, 0.0f) << "no first cost";
  EXPECT_EQ(AiTable_KindFactor(1, 0), 0.0f) << "an AI type no race builds averages to 0";
  EXPECT_EQ(AiTable_CostOf(9, 40, 0), -1);
}
