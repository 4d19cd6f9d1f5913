// The quarter-degree tables.
#include <gtest/gtest.h>

#include "data/CosSinTables.h"

namespace {

// There are 1440 steps to a turn and 4096 stands for 1.0: step 240 is 240 / 4 = 60 degrees, cosine
// 2048. Steps outside one turn wrap, so -360 acts as 1080.
TEST(CosSinTables, QuarterDegreeStepsScaledAndTruncated) {
  BuildCosSinTables();
  struct Case {
    int step;
    int cos;
    int sin;
  };
  const Case cases[] = {
      {0, 4096, 0},      {360, 0, 4096},   {720, -4096, 0}, {240, 2048, 3547},  // 60 degrees: 3547.6 truncated
      {180, 2896, 2896},                                                        // 2896.3 both
      {1440, 4096, 0},   {-360, 0, -4096},                                      // wrapped
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cos4096(c.step), c.cos) << c.step;
    EXPECT_EQ(Sin4096(c.step), c.sin) << c.step;
  }
  const int16_t before = Cos4096(100);
  // Building again must leave the entries unchanged.
  BuildCosSinTables();
  EXPECT_EQ(Cos4096(100), before);
}

}  // namespace
