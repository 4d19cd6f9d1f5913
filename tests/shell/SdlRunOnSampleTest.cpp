// The game on the SDL screen (dummy driver) and without any screen.
#include <gtest/gtest.h>

#include "tests/shell/InputSupport.h"
#include "tests/shell/ShellHarness.h"

namespace {

using shelltest::HarnessOptions;
using shelltest::ShellHarness;

TEST(SdlRunOnSample, RunsAHundredPassesAndEndsOnAClose) {
  HarnessOptions o;
  o.sdl = true;
  o.map = "Coast.ter";
  ShellHarness h(o);
  ASSERT_TRUE(h.Start()) << (h.Boxes().empty() ? "" : h.Boxes().front().text);
  // The front end's stand-in starts the map; a hundred frames then run.
  int passes = 0;
  while (!(h.World() && h.State()->frameCounter >= 100) && passes < 5000) {
    ASSERT_TRUE(h.Pump(1, 20));
    ++passes;
  }
  ASSERT_NE(h.World(), nullptr);
  EXPECT_GE(h.State()->frameCounter, 100u);
  // With a map running the close asks the quit question first.
  shelltest::QuitAnswer yes(h);
  h.Close();
  EXPECT_TRUE(h.PumpUntil([&] { return h.Quit(); }, 50));
  EXPECT_EQ(h.ExitCode(), 0);
}

TEST(NoScreenOnSample, TheDisplayDeviceFailureBoxEndsTheGame) {
  HarnessOptions o;
  o.noScreen = true;
  ShellHarness h(o);
  EXPECT_FALSE(h.Start());
  EXPECT_EQ(h.ExitCode(), 1);
  ASSERT_EQ(h.Boxes().size(), 1u);
  EXPECT_EQ(h.Boxes()[0].caption, "Fatal error");
  EXPECT_EQ(h.Boxes()[0].text, "DirectDraw fatal error");
}

}  // namespace
