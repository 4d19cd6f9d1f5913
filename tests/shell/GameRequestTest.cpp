// Requests of the main window on the sample map: display modes, the jump
// home, the level end by the world's codes, the fatal end and the quit.
#include <gtest/gtest.h>

#include <algorithm>

#include "shell/ShellGlobals.h"
#include "shell/game/SystemTime.h"
#include "tests/shell/GameShellSupport.h"
#include "world/GameMap.h"

namespace {

using shelltest::HarnessOptions;
using shelltest::ShellHarness;

int CountLog(const ShellHarness& h, const std::string& text) {
  return int(std::count_if(h.LogLines().begin(), h.LogLines().end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

TEST(GameRequestOnSample, DisplayModesSetTheScreenTheViewAndTheSurfaces) {
  HarnessOptions o;
  o.resolution = 0;
  ShellHarness h(o);
  ASSERT_TRUE(shelltest::StartOnMap(h));
  struct Case {
    int argument;
    int resolution;  // the option while the request runs
    int width, height, modeIndex;
  };
  const Case cases[] = {
      {1, 0, 800, 600, 1},   // 800 x 600
      {2, 0, 1024, 768, 2},  // 1024 x 768
      {-1, 0, 640, 480, 0},  // the Resolution option
      {3, 1, 800, 600, 1},   // the same, with the full redraw
      {-1, 5, 800, 600, 1},  // another Resolution keeps the last size
      {4, 2, 800, 600, 1},   // back to the desktop, nothing else
  };
  for (const Case& c : cases) {
    h.State()->options.resolution = c.resolution;
    h.Request(0, c.argument);
    ASSERT_TRUE(h.Pump(2));
    const ShellContext& shell = h.Context();
    EXPECT_EQ(shell.screenWidth, c.width) << c.argument;
    EXPECT_EQ(shell.screenHeight, c.height) << c.argument;
    EXPECT_EQ(shell.modeIndex, c.modeIndex) << c.argument;
    if (c.argument != 4) EXPECT_EQ(h.System().ScreenSize().width, c.width) << c.argument;
    if (c.argument == -1) EXPECT_EQ(h.World()->Display().width, c.width) << "surfaces made again";
  }
  EXPECT_GT(h.State()->frameCounter, 5u) << "the game runs on";
}

TEST(GameRequestOnSample, JumpHomeCentresTheViewOnTheClanAlike) {
  ShellHarness h;
  ASSERT_TRUE(shelltest::StartOnMap(h));
  CGameMap* w = h.World();
  const int clan = w->LocalPlayerClan();
  ASSERT_NE(w->GetClan(clan), nullptr);
  // The sample clans have no home building: one of the clan's members stands in.
  ClanListNode* member = w->GetClan(clan)->allMembers.Head();
  ASSERT_NE(member, nullptr);
  if (!w->GetClan(clan)->home) w->GetClan(clan)->home = member->object;
  w->ScrollBy(200, 120);
  h.Request(17, clan);
  ASSERT_TRUE(h.Pump(1));
  int x1 = 0, y1 = 0;
  w->GetViewCentre(&x1, &y1);
  w->ScrollBy(-300, 50);
  h.Request(17, clan);
  ASSERT_TRUE(h.Pump(1));
  int x2 = 0, y2 = 0;
  w->GetViewCentre(&x2, &y2);
  EXPECT_EQ(x1, x2);
  EXPECT_EQ(y1, y2);
}

TEST(GameRequestOnSample, WorldCodesEndTheLevelForTheLocalClanOnly) {
  ShellHarness h;
  ASSERT_TRUE(shelltest::StartOnMap(h));
  ASSERT_TRUE(h.Pump(2));
  CGameMap* w = h.World();
  const int local = w->LocalPlayerClan();
  ASSERT_GE(local, 0);
  const int other = local == 0 ? 1 : 0;
  // A row above the clan count is walked too.
  ASSERT_LT(w->ClanCount(), 19);
  w->MarkChange(19, 49);
  h.Window()->RefreshInterface();
  EXPECT_EQ(h.State()->levelEndCode, 3);
  EXPECT_EQ(w->ChangeCell(19, 49), CGameMap::kChangeCells);
  h.State()->levelEndCode = 0;
  // A victory of another clan changes nothing.
  w->MarkChange(other, 46);
  h.Window()->RefreshInterface();
  EXPECT_EQ(h.State()->levelEndCode, 0);
  EXPECT_EQ(w->ChangedRows(), 0u);
  EXPECT_EQ(w->ChangeCell(other, 46), CGameMap::kChangeCells);
  // Defeat and victory in one frame: the later entry wins.
  w->MarkChange(local, 46);
  w->MarkChange(local, 45);
  h.Window()->RefreshInterface();
  EXPECT_EQ(h.State()->levelEndCode, 1);
  ASSERT_TRUE(h.Pump(3));
  EXPECT_EQ(CountLog(h, "video VICTOIRE.ZQS"), 1);
  EXPECT_EQ(CountLog(h, "video PERDU.ZQS"), 0);
}

TEST(GameRequestOnSample, FatalEndShowsTheBoxAndTheStandInEnds) {
  ShellHarness h;
  ASSERT_TRUE(shelltest::StartOnMap(h));
  h.Request(10, 3);
  ASSERT_TRUE(h.PumpUntil([&] { return h.Quit(); }, 20));
  EXPECT_EQ(h.ExitCode(), 1);
  ASSERT_FALSE(h.Boxes().empty());
  EXPECT_EQ(h.Boxes().front().caption, "Fatal error");
}

TEST(GameRequestOnSample, QuitEndsWithZeroAndOtherCodesDoNothing) {
  ShellHarness h;
  ASSERT_TRUE(shelltest::StartOnMap(h));
  for (uint32_t code : {6u, 7u, 11u, 21u, 0xFFFFFFFFu}) h.Request(code, 1);
  ASSERT_TRUE(h.Pump(3));
  EXPECT_NE(h.World(), nullptr);
  EXPECT_EQ(h.State()->paused, 0);
  h.Request(18);
  ASSERT_TRUE(h.PumpUntil([&] { return h.Quit(); }, 10));
  EXPECT_EQ(h.ExitCode(), 0);
}

TEST(GameSeed, SystemTimeFieldsMakeTheSeed) {
  struct Case {
    SystemTimeFields t;
    uint32_t seed;
  };
  const Case cases[] = {
      {{1, 2, 3, 4}, 24},               // (3 + 2 + 1) x 4
      {{23, 59, 59, 999}, 141 * 999u},  // the largest
      {{12, 30, 0, 0}, 0},              // a whole second: zero (the generator replaces it)
  };
  for (const Case& c : cases) EXPECT_EQ(SystemTimeSeed(c.t), c.seed);
}

TEST(GameSeed, UnderTheVirtualClockTheTimeIsItsMilliseconds) {
  platform::ManualClock clock(3723004);  // 1 h 2 min 3 s 4 ms
  platform::Clock* previous = platform::InstallClock(&clock);
  const SystemTimeFields t = CurrentSystemTime();
  platform::InstallClock(previous);
  EXPECT_EQ(t.hour, 1);
  EXPECT_EQ(t.minute, 2);
  EXPECT_EQ(t.second, 3);
  EXPECT_EQ(t.milliseconds, 4);
}

}  // namespace
