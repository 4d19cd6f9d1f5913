/*
 * Pins single entries of the fixed AI tables and the answers the lookups give for arguments
 * outside them.
 */
#include <gtest/gtest.h>

#include "ai/AiTables.h"

TEST(AiTablesLookup, FixedTablesAndTheirClamps) {
  const struct {
    int category, race;
  } races[] = {{0, -1}, {1, 0},  {3, 0},  {21, 0}, {7, 1},  {22, 1}, {10, 2},
               {13, 3}, {24, 3}, {16, 4}, {18, 5}, {20, 6}, {26, -1}};
  for (const auto& r : races) EXPECT_EQ(AiTable_RaceOfCategory(r.category), r.race) << r.category;
  EXPECT_EQ(AiTable_VariantMask(0, 7), 0x3A09204u);
  EXPECT_EQ(AiTable_VariantMask(1, 9), 0x168A0u);
  EXPECT_EQ(AiTable_VariantMask(6, 0), 0x180000u);
  // The index is 13 times the first argument plus the second, so (7, 0) gives 91. That is already
  // outside the variant table but still inside the worker table, which ends before 92.
  EXPECT_EQ(AiTable_VariantMask(7, 0), 0xAu) << "index 91 reads entry 0";
  EXPECT_EQ(AiTable_WorkerMask(7, 0), 0x3FFFFFFu) << "index 91 of the worker table";
  EXPECT_EQ(AiTable_WorkerMask(7, 1), 0x3FFFFFEu) << "index 92 reads entry 0";
  EXPECT_EQ(AiTable_WorkerMask(1, 11), 0x400040u);
  EXPECT_EQ(AiTable_GatherMask(2), 0x1F6DAAu);
  EXPECT_EQ(AiTable_GatherMask(5), 0x168AAu);
  EXPECT_EQ(AiTable_KindOfSlot(5), 11);
  EXPECT_EQ(AiTable_KindOfSlot(6), 1);
  EXPECT_EQ(AiTable_Mother(4, 0), 1u << 7);
  EXPECT_EQ(AiTable_Father(21, 0), 1u << 1);
  EXPECT_EQ(AiTable_Mother(5, 3), 0x35248Cu);
  EXPECT_EQ(AiTable_Father(30, 2), 1u) << "row 0";
  EXPECT_EQ(AiTable_LowestBit(0x8), 3);
  // An empty mask gives 25, which is also a category number, so a caller must test for 0
  // beforehand.
  EXPECT_EQ(AiTable_LowestBit(0), 25);
}
