// The game tick on the sample map: frame counting, pause, edge scrolling,
// the level end and what the tick asks of the bare panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "shell/panel/BarePanel.h"
#include "tests/shell/GameShellSupport.h"
#include "tests/support/Golden.h"
#include "world/GameMap.h"

namespace {

using shelltest::ShellHarness;

TEST(GameTickOnSample, FirstDueTickCountsFrameZeroAndSimulatesNothing) {
  ShellHarness h;
  ASSERT_TRUE(shelltest::StartOnMap(h));
  CGameState* s = h.State();
  const int32_t start = h.World()->FrameCounter();
  ASSERT_TRUE(h.PumpUntil([&] { return s->frameCounter >= 1; }, 5));
  EXPECT_EQ(s->frameCounter, 1u);
  EXPECT_EQ(h.World()->FrameCounter(), start) << "frame 0 only counts";
  ASSERT_TRUE(h.PumpUntil([&] { return s->frameCounter >= 3; }, 5));
  EXPECT_EQ(h.World()->FrameCounter(), start + 2);
  EXPECT_EQ(s->dragReady, 1);
}

TEST(GameTickOnSample, TwoRunsOnTheVirtualClockAreAlike) {
  // The seeds come from the virtual clock's system time: runs repeat.
  uint32_t hashes[2] = {};
  for (uint32_t& hash : hashes) {
    ShellHarness h;
    ASSERT_TRUE(shelltest::StartOnMap(h));
    ASSERT_TRUE(h.PumpUntil([&] { return h.State()->frameCounter >= 30; }, 100));
    hash = h.World()->ComputeStateHash();
  }
  EXPECT_EQ(hashes[0], hashes[1]);
}

TEST(GameTickOnSample, TimingOverlayDrawsOnTheViewAndLeavesTheWorldAlone) {
  platform::RgbImage shots[2];
  uint32_t hashes[2] = {};
  for (int overlay = 0; overlay < 2; ++overlay) {
    shelltest::HarnessOptions o;
    o.resolution = 1;
    ShellHarness h(o);
    ASSERT_TRUE(shelltest::StartOnMap(h));
    h.Move(20, 20);
    // No fog over the lines.
    h.World()->RevealWholeMap();
    h.Context().frameOverlay = overlay != 0;
    ASSERT_TRUE(h.PumpUntil([&] { return h.State()->frameCounter >= 10; }, 50));
    shots[overlay] = testsupport::CropRgb(h.System().Screenshot(), {200, 80, 600, 200});
    hashes[overlay] = h.World()->ComputeStateHash();
  }
  EXPECT_NE(shots[0].rgb, shots[1].rgb) << "the overlay's lines show";
  EXPECT_EQ(hashes[0], hashes[1]);
}

TEST(GameTickOnSample, PauseStopsFramesAndResumeGoesOn) {
  ShellHarness h;
  ASSERT_TRUE(shelltest::StartOnMap(h));
  ASSERT_TRUE(h.Pump(3));
  CGameState* s = h.State();
  h.Request(3);
  ASSERT_TRUE(h.Pump(1));
  const uint32_t frames = s->frameCounter;
  const int32_t world = h.World()->FrameCounter();
  ASSERT_TRUE(h.Pump(20));
  EXPECT_EQ(s->frameCounter, frames);
  EXPECT_EQ(h.World()->FrameCounter(), world);
  h.Request(4);
  ASSERT_TRUE(h.Pump(5));
  EXPECT_GT(s->frameCounter, frames);
  EXPECT_GT(h.World()->FrameCounter(), world);
  EXPECT_EQ(s->anchorX, kNoPoint);
}

TEST(GameTickOnSample, EdgeHeldScrollWaitsThenScrollsEveryPass) {
  shelltest::HarnessOptions o;
  o.resolution = 1;
  ShellHarness h(o);
  ASSERT_TRUE(shelltest::StartOnMap(h));
  ASSERT_TRUE(h.Pump(2));
  CGameState* s = h.State();
  CGameMap* w = h.World();
  // The pointer rests at the right edge: the step the mouse code sets.
  s->scrollDx = -48;
  s->edgeHoldX = 1;
  s->scrollStartTime = 0;
  std::vector<int> origins;
  for (int pass = 0; pass < 40; ++pass) {
    origins.push_back(w->GetViewOriginX() * 65536 + w->GetViewOriginY());
    ASSERT_TRUE(h.Pump(1, 10));
  }
  // 10 ms passes: the start is taken at the first, 250 ms pass before the first move.
  int firstMove = -1, moves = 0;
  for (size_t i = 1; i < origins.size(); ++i)
    if (origins[i] != origins[i - 1]) {
      if (firstMove < 0) firstMove = int(i);
      ++moves;
    }
  ASSERT_GE(firstMove, 0) << "the view never scrolled";
  EXPECT_GE(firstMove, 25);
  EXPECT_LE(firstMove, 28);
  EXPECT_EQ(moves, int(origins.size()) - firstMove) << "held at the edge it scrolls at every pass";
  EXPECT_EQ(s->scrollDx, -48) << "an edge-held step stays";

  // A key step acts once.
  s->edgeHoldX = 0;
  ASSERT_TRUE(h.Pump(1));
  EXPECT_EQ(s->scrollDx, 0);
  const int after = w->GetViewOriginX() * 65536 + w->GetViewOriginY();
  ASSERT_TRUE(h.Pump(5));
  EXPECT_EQ(w->GetViewOriginX() * 65536 + w->GetViewOriginY(), after);
}

TEST(GameTickOnSample, LevelEndIsPostedOnceWithoutCountingItsFrame) {
  ShellHarness h;
  ASSERT_TRUE(shelltest::StartOnMap(h));
  ASSERT_TRUE(h.Pump(3));
  CGameState* s = h.State();
  s->levelEndCode = 2;
  const uint32_t frames = s->frameCounter;
  // The pass that runs the frame posts the request; its frame is not counted.
  CGameWnd::GameTick(s);
  EXPECT_EQ(s->levelEndCode, 0);
  EXPECT_EQ(s->frameCounter, frames);
  ASSERT_TRUE(h.Pump(5));
  const auto videos = std::count_if(h.LogLines().begin(), h.LogLines().end(), [](const std::string& l) {
    return l.find("video PERDU.ZQS") != std::string::npos;
  });
  EXPECT_EQ(videos, 1) << "the defeat is shown once";
  // Back at the front end, whose stand-in starts the map again.
  ASSERT_TRUE(h.PumpUntil([&] { return h.World() != nullptr; }, 5));
  EXPECT_EQ(h.State()->levelEndCode, 0);
}

TEST(GameTickOnSample, TickReachesOnlyTheHoverPathsOfTheBarePanel) {
  shelltest::BarePanelScope bare;
  ShellHarness h;
  ASSERT_TRUE(shelltest::StartOnMap(h));
  CBarePanel::ResetCalls();
  h.Move(400, 300);
  ASSERT_TRUE(h.Pump(30));
  // With nothing selected each frame's selection step also clears the
  // panel's command, action button and selection; the interface refresh
  // asks for the clan and diplomacy windows the clans' changes go to.
  const std::set<std::string> expected = {"InfoPanelLocked", "InfoPanelObject",     "InfoPanelIdle",
                                          "InfoPanelRedraw", "InfoPanelShow",       "InfoPanelSetIdle",
                                          "AbortCommand",    "ReleaseActionButton", "SetSelection",
                                          "ClanInfoWindow",  "DiplomacyWindow",     "SetSlotFlag"};
  for (const std::string& call : CBarePanel::CallSequence()) EXPECT_TRUE(expected.count(call)) << call;
}

}  // namespace
