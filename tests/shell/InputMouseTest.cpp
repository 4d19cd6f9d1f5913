// The mouse over the sample map: clicks and drags that select, the right
// button's orders, hover, target mode and the ghost building.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "media/SoundManager.h"
#include "screens/InterfaceWnd.h"
#include "tests/shell/InputSupport.h"

namespace {

using shelltest::ShellHarness;
constexpr int kWorker = 1;

// Holds the harness and shortcuts to its world and state. Both pointers are null until Start has
// run, so a test calls Start before anything else here.
struct Rig {
  ShellHarness h{shelltest::InputOptions()};
  CGameMap* world = nullptr;
  CGameState* state = nullptr;

  ::testing::AssertionResult Start() {
    // The result is kept, not asserted, so the pointers are filled in first and the test itself
    // decides whether to stop.
    auto started = shelltest::StartForInput(h);
    world = h.World();
    state = h.State();
    return started;
  }
  platform::Point On(CGameObject* o) {
    auto p = shelltest::PointOn(h, o);
    // A missing point is recorded as a failure, but the test goes on with (0, 0) instead of
    // reading an empty optional.
    EXPECT_TRUE(p.has_value()) << "no screen point on object " << (o ? o->id : -1);
    return p.value_or(platform::Point{0, 0});
  }
  void ClickAt(platform::Point p, shelltest::Mods mods = {}) {
    // The pointer moves there before the press, as a real mouse would. The false asks for the left
    // button; right clicks in this file pass true.
    h.Move(p.x, p.y);
    h.Click(p.x, p.y, false, mods);
    h.Pump(2);
  }
  // Selects a worker by a click, then rests the pointer on empty ground.
  ::testing::AssertionResult SelectWorkerOverEmptyGround(CGameObject** worker, std::optional<platform::Point>* empty) {
    *worker = shelltest::ClanObject(*world, kWorker);
    // Failures are returned, not asserted, so that the caller's ASSERT_TRUE ends the test.
    if (!*worker) return ::testing::AssertionFailure() << "no worker";
    ClickAt(On(*worker));
    *empty = shelltest::EmptyPoint(h);
    if (!empty->has_value()) return ::testing::AssertionFailure() << "no empty ground on screen";
    h.Move((*empty)->x, (*empty)->y);
    h.Pump(2);
    return ::testing::AssertionSuccess();
  }
  // Left button down at `from`, moved to `to`, released there.
  void Drag(platform::Point from, platform::Point to) {
    h.Move(from.x, from.y);
    h.Pump(1);
    // Each move in a pass of its own: moves queued together arrive as one.
    h.Down(from.x, from.y);
    h.Pump(1);
    // A move to the starting point with the button already held, so the window sees a held move of
    // no distance before the long one.
    h.Move(from.x, from.y);
    h.Pump(1);
    h.Move(to.x, to.y);
    h.Pump(1);
    h.Up(to.x, to.y);
    h.Pump(2);
  }
};

TEST(InputMouseOnSample, LeftClickSelectsAWorkerAndItsVoicePlays) {
  Rig r;
  ASSERT_TRUE(r.Start());
  CGameObject* worker = shelltest::ClanObject(*r.world, kWorker);
  ASSERT_NE(worker, nullptr);
  const platform::Point p = r.On(worker);
  CSoundManager* sound = r.h.Context().sound;
  ASSERT_NE(sound, nullptr);
  r.ClickAt(p);
  EXPECT_TRUE(shelltest::IsSelected(*r.world, worker));
  // The addresses are compared: the shell must point at the world's own selection, not at a copy.
  EXPECT_EQ(r.state->selection, &r.world->Selection());
  EXPECT_NE(worker->soundGuard, 0) << "the selection voice sets the speaker's guard";
  bool playing = false;
  // The voice may land on any channel, so all are searched for one that holds a name.
  for (int ch = 0; ch < CSoundManager::kChannels; ++ch)
    if (!sound->GetName(ch).empty()) playing = true;
  EXPECT_TRUE(playing) << "no sound channel holds the voice";
  // The panel shows the worker's orders (move is open to any unit).
  auto* panel = dynamic_cast<CInterfaceWnd*>(r.h.Window()->Interface());
  // The cast gives null if the window's panel is of another class.
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->Order(0).IsVisibleFlag());
}

TEST(InputMouseOnSample, RightClickTenCellsAwayWalksTheWorkerThere) {
  Rig r;
  ASSERT_TRUE(r.Start());
  CGameObject* worker = shelltest::ClanObject(*r.world, kWorker);
  ASSERT_NE(worker, nullptr);
  r.ClickAt(r.On(worker));
  ASSERT_TRUE(shelltest::IsSelected(*r.world, worker));
  // A free walkable point about ten cells away on the screen.
  const platform::Point from = r.On(worker);
  // An x of -1 means no target yet; accepted points have an x above 200, so the check after the
  // loop can't mistake one for the other.
  platform::Point target{-1, -1}, cell{};
  // Tries both sides of the worker, then a little farther out, and takes the first point that
  // fits.
  for (int dx : {240, -240, 260, -260}) {
    const platform::Point p{from.x + dx, from.y + 10};
    int cx = 0, cy = 0;
    r.world->ScreenToCell(p.x, p.y, &cx, &cy, r.world->gridOriginX, r.world->gridOriginY);
    CGameObject* hit = nullptr;
    r.world->HitTest(p.x, p.y, &hit);
    const int cells = std::abs(cx - worker->x) + std::abs(cy - worker->y);
    // The ground must be free of objects, walkable, and within the middle stretch of the screen.
    // Distance is the sum of both axes: from cell (20, 20) to (27, 24) is 7 + 4 = 11, which is
    // enough.
    if (!hit && r.world->IsWalkableFor(cx, cy, 1) && cells >= 10 && p.x > 200 && p.x < 780) {
      target = p;
      cell = {cx, cy};
      break;
    }
  }
  ASSERT_GE(target.x, 0) << "no free ground ten cells from the worker";
  r.h.Move(target.x, target.y);
  r.h.Pump(1);
  r.h.Click(target.x, target.y, true);
  // Arrival needs both conditions: within two cells on each axis, and no orders left. A worker
  // still passing through the area doesn't count.
  ASSERT_TRUE(r.h.PumpUntil(
      [&] { return std::abs(worker->x - cell.x) <= 2 && std::abs(worker->y - cell.y) <= 2 && !worker->orders; }, 3000));
  EXPECT_EQ(r.world->Selection().mode, 0) << "the selection mode is reset after a point order";
}

TEST(InputMouseOnSample, DragOfSixPixelsSelectsARectangleAndOfFiveIsAClick) {
  Rig r;
  ASSERT_TRUE(r.Start());
  CGameObject* worker = shelltest::ClanObject(*r.world, kWorker);
  ASSERT_NE(worker, nullptr);
  r.ClickAt(r.On(worker));
  ASSERT_TRUE(shelltest::IsSelected(*r.world, worker));
  const auto empty = shelltest::EmptyPoint(r.h);
  ASSERT_TRUE(empty.has_value());
  // Five pixels over empty ground: a click on nothing keeps the selection.
  r.Drag(*empty, {empty->x + 5, empty->y + 5});
  EXPECT_TRUE(shelltest::IsSelected(*r.world, worker));
  // After the release, the drag's start and its anchor are back to "no point", so the next press
  // begins afresh.
  EXPECT_EQ(r.state->dragX0, kNoPoint);
  EXPECT_EQ(r.state->anchorX, kNoPoint);
  // Six: a rectangle holding nobody replaces the selection.
  r.Drag(*empty, {empty->x + 6, empty->y});
  EXPECT_FALSE(shelltest::IsSelected(*r.world, worker));
  EXPECT_EQ(r.world->Selection().count, 0);
}

TEST(InputMouseOnSample, ShiftClickTogglesAnObjectInTheSelection) {
  Rig r;
  ASSERT_TRUE(r.Start());
  // The last argument tells two workers of the same kind apart.
  CGameObject* first = shelltest::ClanObject(*r.world, kWorker, 0);
  CGameObject* second = shelltest::ClanObject(*r.world, kWorker, 1);
  ASSERT_TRUE(first && second);
  r.ClickAt(r.On(first));
  ASSERT_TRUE(shelltest::IsSelected(*r.world, first));
  const shelltest::Mods shift{.shift = true};
  const shelltest::Mods ctrl{.ctrl = true};
  // Shift adds the second worker and keeps the first.
  r.ClickAt(r.On(second), shift);
  EXPECT_TRUE(shelltest::IsSelected(*r.world, first));
  EXPECT_TRUE(shelltest::IsSelected(*r.world, second));
  // Ctrl on an object already selected takes it out and leaves the rest alone.
  r.ClickAt(r.On(second), ctrl);
  EXPECT_TRUE(shelltest::IsSelected(*r.world, first));
  EXPECT_FALSE(shelltest::IsSelected(*r.world, second));
  // Without a modifier a click selects the object's group alone.
  r.ClickAt(r.On(second));
  EXPECT_FALSE(shelltest::IsSelected(*r.world, first));
  EXPECT_TRUE(shelltest::IsSelected(*r.world, second));
}

TEST(InputMouseOnSample, HoverHoldsItsObjectFor350Ms) {
  Rig r;
  ASSERT_TRUE(r.Start());
  CGameObject* first = shelltest::ClanObject(*r.world, kWorker, 0);
  CGameObject* second = shelltest::ClanObject(*r.world, kWorker, 1);
  ASSERT_TRUE(first && second);
  // All the points are looked up before the pointer first moves, so no lookup falls inside the
  // timed part.
  const platform::Point a = r.On(first), b = r.On(second);
  const auto empty = shelltest::EmptyPoint(r.h);
  ASSERT_TRUE(empty.has_value());
  // Far from any hover: the first object is taken at once.
  r.h.Move(empty->x, empty->y);
  // Long enough for any earlier hold to run out, so the first object can be taken in a single
  // pass.
  r.h.Pump(40);
  r.h.Move(a.x, a.y);
  r.h.Pump(1);
  ASSERT_EQ(r.state->hoverObject, first);
  // Within 350 ms another object, or nothing, leaves it.
  r.h.Move(b.x, b.y);
  r.h.Pump(10);
  EXPECT_EQ(r.state->hoverObject, first);
  r.h.Move(empty->x, empty->y);
  r.h.Pump(10);
  EXPECT_EQ(r.state->hoverObject, first);
  // Later the object under the pointer is taken.
  r.h.Pump(20);
  r.h.Move(b.x, b.y);
  r.h.Pump(1);
  EXPECT_EQ(r.state->hoverObject, second);
}

TEST(InputMouseOnSample, RightClickWithAGhostDropsItAndGivesNoOrder) {
  Rig r;
  ASSERT_TRUE(r.Start());
  CGameObject* worker = nullptr;
  std::optional<platform::Point> empty;
  ASSERT_TRUE(r.SelectWorkerOverEmptyGround(&worker, &empty));
  // The handlers called between frames: nothing else changes the world.
  CGameWnd& wnd = *r.h.Window();
  const uint32_t hash = r.world->ComputeStateHash();
  constexpr int kStorehouse = 107;
  // Building commands start at 593 for type 106, so type 107 gives 593 + 107 - 106 = 594.
  EXPECT_TRUE(wnd.OnCommand(593 + kStorehouse - 106));
  CGameObject* ghost = r.state->placement;
  ASSERT_NE(ghost, nullptr);
  EXPECT_EQ(ghost->type, kStorehouse);
  EXPECT_TRUE(r.world->IsGhost(ghost));
  // The ghost itself carries clan 255, while the clan it is meant for waits in the state until it
  // is placed.
  EXPECT_EQ(ghost->clan, 255);
  EXPECT_EQ(r.state->placementClan, worker->clan);
  // Returns true while a ghost is held and false once it has been dropped, as checked again below.
  EXPECT_TRUE(wnd.UpdatePlacement());
  EXPECT_EQ(r.world->ComputeStateHash(), hash) << "the ghost stays out of the world's state";
  wnd.OnRButtonDown(0, empty->x, empty->y);
  EXPECT_EQ(r.state->placement, nullptr);
  EXPECT_FALSE(wnd.UpdatePlacement());
  EXPECT_EQ(worker->orders, nullptr) << "the right click only dropped the ghost";
  EXPECT_TRUE(shelltest::IsSelected(*r.world, worker));
  EXPECT_EQ(r.world->ComputeStateHash(), hash);
  // Through the message queue too.
  r.h.Command(593 + kStorehouse - 106);
  r.h.Pump(2);
  ASSERT_NE(r.state->placement, nullptr);
  r.h.Click(empty->x, empty->y, true);
  r.h.Pump(1);
  EXPECT_EQ(r.state->placement, nullptr);
  EXPECT_EQ(worker->orders, nullptr);
}

TEST(InputMouseOnSample, PlacedGhostBecomesABuildingAndTheWorkersBuildIt) {
  Rig r;
  ASSERT_TRUE(r.Start());
  CGameObject* worker = nullptr;
  std::optional<platform::Point> empty;
  ASSERT_TRUE(r.SelectWorkerOverEmptyGround(&worker, &empty));
  constexpr int kStorehouse = 107;
  r.h.Command(593 + kStorehouse - 106);
  // The site is judged in the passes after the command, so the click waits until it is marked
  // valid.
  ASSERT_TRUE(r.h.PumpUntil([&] { return r.state->placement && r.state->siteValid; }, 20));
  // Kept here because placing clears the state's pointer, while the same object lives on as the
  // building.
  CGameObject* ghost = r.state->placement;
  r.h.Click(empty->x, empty->y);
  r.h.Pump(1);
  EXPECT_EQ(r.state->placement, nullptr);
  EXPECT_FALSE(r.world->IsGhost(ghost));
  EXPECT_EQ(r.world->GetObjectById(ghost->id), ghost) << "placed, it takes its id";
  // The clan of the worker who was selected replaces the ghost's 255.
  EXPECT_EQ(ghost->clan, worker->clan);
  EXPECT_TRUE(shelltest::IsSelected(*r.world, worker)) << "placing keeps the builders selected";
  EXPECT_EQ(r.state->orderCode, 0);
}

}  // namespace
