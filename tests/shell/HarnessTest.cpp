// The harness itself: the game starts on the sample set and ends on a close.
#include <gtest/gtest.h>

#include "tests/shell/ShellHarness.h"

namespace {

TEST(HarnessOnSample, StartsLoadsAndEndsOnClose) {
  shelltest::ShellHarness h;
  ASSERT_TRUE(h.Start()) << (h.Boxes().empty() ? "" : h.Boxes().front().text);
  ASSERT_NE(h.Window(), nullptr);
  EXPECT_TRUE(h.Window()->IsLoaded());
  EXPECT_NE(h.State(), nullptr);
  EXPECT_TRUE(h.Pump(3));
  h.Close();
  EXPECT_FALSE(h.Pump(5));
  EXPECT_EQ(h.ExitCode(), 0);
}

}  // namespace
