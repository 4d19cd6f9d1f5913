// The main window's commands: scroll keys, centring, zoom, the letter keys,
// target mode through the order buttons, the debug keys and the close.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/window/Keys.h"
#include "shell/panel/BarePanel.h"
#include "tests/shell/InputSupport.h"

namespace {

using shelltest::ShellHarness;
namespace vk = platform::vk;
constexpr int kWorker = 1;

// The defaulted comparison covers both coordinates, so a scroll along one axis alone already makes
// two origins unequal.
struct ViewOrigin {
  int x, y;
  bool operator==(const ViewOrigin&) const = default;
};
ViewOrigin OriginOf(CGameMap& w) { return {w.GetViewOriginX(), w.GetViewOriginY()}; }

// A press is followed for 60 separate passes, counting the passes in which the origin changed. A
// key that repeats, or a step spread over several passes, gives a count above one; a key that is
// ignored gives zero.
TEST(InputCommandsOnSample, OneArrowPressScrollsOneStep) {
  ShellHarness h(shelltest::InputOptions());
  ASSERT_TRUE(shelltest::StartForInput(h));
  CGameMap& w = *h.World();
  // Away from the map's edges, so no limit holds the step back.
  w.JumpViewTo(w.GetMapWidth() / 2, w.GetMapHeight() / 2);
  // The pointer is parked and five passes run before the first origin is read, so nothing the jump
  // or the move sets off is counted as a key's step.
  h.Move(400, 300);
  h.Pump(5);
  // Two arrows and the numpad's 9. The view isn't put back between keys, so the starting origin is
  // read again for each.
  for (const uint32_t key : {vk::kLeft, vk::kDown, vk::kNumpad0 + 9}) {
    const ViewOrigin before = OriginOf(w);
    h.Key(key);
    int moves = 0;
    ViewOrigin last = before;
    for (int pass = 0; pass < 60; ++pass) {
      ASSERT_TRUE(h.Pump(1));
      // Compared with the previous pass, not with the start: against `before`, a step in the first
      // pass would be counted 60 times.
      if (!(OriginOf(w) == last)) ++moves;
      last = OriginOf(w);
    }
    EXPECT_EQ(moves, 1) << "key " << key;
    EXPECT_FALSE(last == before) << "key " << key;
    // Both pending scroll amounts must be back at zero, or the next key would start with a
    // leftover.
    EXPECT_EQ(h.State()->scrollDx, 0);
    EXPECT_EQ(h.State()->scrollDy, 0);
  }
}

TEST(InputCommandsOnSample, CtrlUCentresOnTheFirstSelected) {
  ShellHarness h(shelltest::InputOptions());
  ASSERT_TRUE(shelltest::StartForInput(h));
  CGameMap& w = *h.World();
  CGameObject* worker = shelltest::ClanObject(w, kWorker);
  ASSERT_NE(worker, nullptr);
  const auto p = shelltest::PointOn(h, worker);
  ASSERT_TRUE(p.has_value());
  h.Click(p->x, p->y);
  h.Pump(2);
  ASSERT_TRUE(shelltest::IsSelected(w, worker));
  // Sends the view to the worker's mirror image across the map's middle: on a map 100 cells wide,
  // a worker at x 20 puts the view at 80. The key then has a real distance to bring it back.
  w.JumpViewTo(w.GetMapWidth() - worker->x, w.GetMapHeight() - worker->y);
  h.Pump(2);
  shelltest::KeyWithMods(h, 'U', {.ctrl = true});
  h.Pump(2);
  int cx = 0, cy = 0;
  w.GetViewCentre(&cx, &cy);
  // Up to four cells off on each axis still counts as centred.
  EXPECT_LE(std::abs(cx - worker->x), 4);
  EXPECT_LE(std::abs(cy - worker->y), 4);
}

TEST(InputCommandsOnSample, PlusAndMinusZoomWithinTheWorldsRange) {
  ShellHarness h(shelltest::InputOptions());
  ASSERT_TRUE(shelltest::StartForInput(h));
  CGameMap& w = *h.World();
  CGameState& s = *h.State();
  const int lo = w.GetZoomMin(), hi = w.GetZoomMax();
  // With an empty range neither loop below would run and the test would prove nothing, so it stops
  // here.
  ASSERT_LT(lo, hi);
  // Farther ('-') to the maximum, then once more: nothing reloads.
  for (int z = s.zoom; z < hi; ++z) {
    // The key goes in together with the character it types.
    h.Key(vk::kOemMinus, {}, "-");
    h.Pump(2);
    // The shell's zoom and the world's own level are separate fields and must change together.
    EXPECT_EQ(s.zoom, z + 1);
    EXPECT_EQ(w.zoomLevel, z + 1);
  }
  // Taken at the far limit, this count serves twice: for the press that must load nothing, and as
  // the base for the loads on the way down.
  const int loads = w.SpellSpriteLoads();
  h.Key(vk::kOemMinus, {}, "-");
  h.Pump(2);
  EXPECT_EQ(s.zoom, hi);
  EXPECT_EQ(w.SpellSpriteLoads(), loads) << "no reload at the limit";
  // Closer ('+') down to the minimum and clamped there.
  for (int z = hi; z > lo; --z) {
    h.Key(vk::kOemPlus, {}, "+");
    h.Pump(2);
    EXPECT_EQ(s.zoom, z - 1);
    EXPECT_EQ(w.zoomLevel, z - 1);
  }
  // One load per step: with a range of 0 to 3, the way down takes three presses and must add three
  // loads. The refused press at the maximum adds none.
  EXPECT_EQ(w.SpellSpriteLoads() - loads, hi - lo);
  h.Key(vk::kOemPlus, {}, "+");
  h.Pump(2);
  EXPECT_EQ(s.zoom, lo);
}

TEST(InputCommandsOnSample, LetterKeysSendTheirActionKeyNeverTheGroupButton) {
  // Declared before the harness, so it is in force while the harness starts and outlives it on the
  // way out.
  shelltest::BarePanelScope bare;
  ShellHarness h(shelltest::InputOptions());
  ASSERT_TRUE(shelltest::StartForInput(h));
  // Cleared after the start, so calls made while the game comes up don't count.
  CBarePanel::ResetCalls();
  h.Key('A');
  h.Key('X');
  h.Pump(2);
  // The two totals work together: had A pressed its group button as well, the second would be 2.
  EXPECT_EQ(CBarePanel::Calls("PressActionKey"), 1);
  EXPECT_EQ(CBarePanel::Calls("PressGroupButton"), 1) << "X has only its group button";
}

TEST(InputCommandsOnSample, DebugSeasonKeyStepsTheSeasonClockInSinglePlayer) {
  ShellHarness h(shelltest::InputOptions());
  ASSERT_TRUE(shelltest::StartForInput(h));
  h.Command(6);  // paused: no frame steps the clock meanwhile
  h.Pump(1);
  CGameMap::ResetStubCalls();
  const int season = h.World()->GetSeason();
  // The index is that of the season about to begin: 1 when the current one is 0, otherwise 0.
  // `season` keeps the old value, so the same expression still finds that counter after the
  // switch.
  const int begun = h.World()->MapCounters()[season == 0 ? 1 : 0];
  shelltest::KeyWithMods(h, 'S', {.shift = true, .ctrl = true, .alt = true});
  h.Pump(1);
  // The countdown ran out at once: the other season began, for its length.
  EXPECT_NE(h.World()->GetSeason(), season);
  EXPECT_EQ(h.World()->MapCounters()[season == 0 ? 1 : 0], begun + 1);
  // Entry 2 is the running countdown, and it must have been refilled from the new season's entry:
  // starting in season 0, it equals entry 1.
  EXPECT_EQ(h.World()->SeasonClock()[2], h.World()->SeasonClock()[season == 0 ? 1 : 0]);
}

TEST(InputCommandsOnSample, OrderNineTakesTwoClicks) {
  // A map with trees and a storehouse to carry their wood to.
  shelltest::HarnessOptions o = shelltest::InputOptions();
  o.map = "Islands.ter";
  ShellHarness h(o);
  ASSERT_TRUE(shelltest::StartForInput(h));
  CGameMap& w = *h.World();
  CGameState& s = *h.State();
  CGameObject* worker = shelltest::ClanObject(w, kWorker);
  ASSERT_NE(worker, nullptr);
  const auto on = shelltest::PointOn(h, worker);
  ASSERT_TRUE(on.has_value());
  h.Click(on->x, on->y);
  h.Pump(2);
  ASSERT_TRUE(shelltest::IsSelected(w, worker));
  // A source and a destination the worker can carry between.
  CGameObject *source = nullptr, *destination = nullptr;
  // Tries pairs of ids by asking the world itself, first for a source alone at step 1, then for
  // source and destination at step 2, taking 2 as the accepting answer. The inner break leaves one
  // loop; the outer one ends because `destination` is set.
  for (int a = 0; a <= 2000 && !destination; ++a) {
    CGameObject* t = w.GetObjectById(a);
    if (!t || t == worker || w.GetCursorAction(9, &w.Selection(), t, nullptr, 0, 0, 1) != 2) continue;
    for (int b = 0; b <= 2000; ++b) {
      CGameObject* u = w.GetObjectById(b);
      if (u && u != t && u != worker && w.GetCursorAction(9, &w.Selection(), t, u, 0, 0, 2) == 2) {
        source = t;
        destination = u;
        break;
      }
    }
  }
  ASSERT_TRUE(source && destination) << "the sample map has no pair for order 9";
  const auto a = shelltest::PointOn(h, source);
  ASSERT_TRUE(a.has_value());
  h.Move(a->x, a->y);
  h.Pump(40);
  // Order buttons send 2990 plus the order's number, so order 9 is command 2999.
  h.Command(2990 + 9);
  h.Pump(1);
  ASSERT_EQ(s.targetMode, 1);
  // The click acts on the target the shell has already worked out, so the test waits until that is
  // the source and is marked valid.
  ASSERT_TRUE(h.PumpUntil([&] { return s.firstTarget == source && s.targetValid; }, 100));
  h.Click(a->x, a->y);
  h.Pump(1);
  EXPECT_EQ(s.targetStep, 2) << "the first click only picks the source";
  EXPECT_EQ(s.targetMode, 1);
  EXPECT_EQ(worker->orders, nullptr);
  const auto b = shelltest::PointOn(h, destination);
  ASSERT_TRUE(b.has_value());
  h.Move(b->x, b->y);
  // The same wait for the second target, and also for the cursor shape, so that the click below
  // meets a finished state.
  ASSERT_TRUE(h.PumpUntil([&] { return s.secondTarget == destination && s.targetValid && s.cursorShapeSet; }, 100));
  // The second click, handled between frames: the order reaches the world.
  const uint32_t hash = w.ComputeStateHash();
  // The handler is called directly, with no pass between the two hashes, so a difference can come
  // from this click alone and not from the world's own ticking.
  h.Window()->OnLButtonUp(0, b->x, b->y);
  EXPECT_NE(w.ComputeStateHash(), hash) << "the second click gives the order";
  // Giving the order also closes target mode: the mode, the order code and the remembered source
  // are all cleared, ready for the next order.
  EXPECT_EQ(s.targetMode, 0);
  EXPECT_EQ(s.orderCode, 0);
  EXPECT_EQ(s.firstTarget, nullptr);
}

TEST(InputCommandsOnSample, CloseAsksTheQuitQuestionAndYesEndsTheGame) {
  ShellHarness h(shelltest::InputOptions());
  ASSERT_TRUE(shelltest::StartForInput(h));
  // The button's place is found before the close; a negative x means there is none to click.
  const platform::Point yes = shelltest::QuitYesPoint(h);
  ASSERT_GE(yes.x, 0);
  h.Close();
  h.Click(yes.x, yes.y);
  EXPECT_TRUE(h.PumpUntil([&] { return h.Quit(); }, 200));
  EXPECT_EQ(h.ExitCode(), 0);
  // By the time the game has quit, its settings file must be in the harness's configuration
  // directory.
  EXPECT_TRUE(std::filesystem::exists(h.ConfigDir() / "Orlo.ini"));
}

// Without a map every command is taken or refused as a map would have it,
// and none touches anything.
TEST(InputCommands, WithoutAMapCommandsAreTakenAndDoNothing) {
  // A bare window, with no harness and no map started behind it.
  CGameWnd window;
  struct Case {
    int id;
    bool taken;
  };
  // The flag is the expected return value: true for a command that is taken, false for one
  // refused. Several refused ids sit right beside taken ones, such as 592 below 593, 4125 below
  // 4126 and 43358 above 43357, and so pin the edges of the ranges.
  const Case cases[] = {{6, true},     {7, true},     {178, true},    {593, true},    {1593, true},   {2991, true},
                        {3090, true},  {3091, true},  {3491, true},   {4000, true},   {4018, true},   {4100, true},
                        {4123, true},  {4126, true},  {40010, true},  {40050, true},  {40021, true},  {40022, true},
                        {40058, true}, {43332, true}, {43333, true},  {43342, true},  {43345, true},  {43347, true},
                        {43357, true}, {4125, false}, {41323, false}, {40051, false}, {43358, false}, {592, false}};
  for (const Case& c : cases) EXPECT_EQ(window.OnCommand(c.id), c.taken) << "command " << c.id;
  // None of the commands may have left a drag behind.
  EXPECT_EQ(window.dragEndX, kNoPoint);
}

}  // namespace
