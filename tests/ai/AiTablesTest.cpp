/*
 * Compares three AI tables entry by entry with expected values, writing the category masks as
 * lists of category numbers, and then checks that an index outside a table falls back to entry 0.
 */
#include <gtest/gtest.h>

#include "ai/AiTables.h"

TEST(AiTables, LinkedCategories) {
  const int linked[26] = {-1, 1, 8, -1, 2, -1, 9, -1, 3, 10, -1, 4, 11, -1, 5, 12, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  for (int c = 0; c < 26; ++c) EXPECT_EQ(AiTable_LinkedCategory(c), linked[c]) << c;
}

TEST(AiTables, CategoryFactors) {
  const int factor[13] = {0, 1, 1, 1, 1, 1, 3, 3, 1, 1, 1, 1, 1};
  for (int v = 0; v < 13; ++v) EXPECT_EQ(AiTable_CategoryFactor(v), factor[v]) << v;
}

// Each mask as the list of its categories.
TEST(AiTables, CategoryMasks) {
  // Category c is bit c, so {2, 6} gives 0x4 | 0x40 = 0x44.
  auto maskOf = [](std::initializer_list<int> categories) {
    uint32_t m = 0;
    for (int c : categories) m |= 1u << c;
    return m;
  };
  const uint32_t fighters = maskOf({1, 4, 8, 11, 14, 17, 18, 19, 20});
  const uint32_t workers = maskOf({2, 6, 9, 12, 15});
  const uint32_t leaders = maskOf({21, 22, 23, 24, 25});
  EXPECT_EQ(AiTable_CategoryMask(0), fighters);
  EXPECT_EQ(AiTable_CategoryMask(1), workers);
  EXPECT_EQ(AiTable_CategoryMask(2), leaders);
  EXPECT_EQ(AiTable_CategoryMask(3), fighters | workers);
  EXPECT_EQ(AiTable_CategoryMask(4), fighters | workers | leaders);
  // These seven belong to none of the three groups; with the 9 + 5 + 5 listed above they make up
  // all 26 categories.
  for (int c : {0, 3, 5, 7, 10, 13, 16}) EXPECT_EQ(AiTable_CategoryMask(4) & (1u << c), 0u) << c;
}

TEST(AiTables, IndexOutsideReadsTheFirstEntry) {
  // The fallback value differs by table: -1 here, 0 for the factors, the fighters for the masks.
  EXPECT_EQ(AiTable_LinkedCategory(26), -1);
  EXPECT_EQ(AiTable_LinkedCategory(-1), -1);
  EXPECT_EQ(AiTable_CategoryFactor(13), 0);
  EXPECT_EQ(AiTable_CategoryMask(5), AiTable_CategoryMask(0));
}
