// The game headless on the sample seasons map, played by scripted input:
// the workers raise a sawmill from its ghost, and each season's notice
// shows the first time that season begins.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "tests/shell/InputSupport.h"
#include "tests/support/SampleSet.h"
#include "tools/sample/SampleCatalog.h"
#include "tools/sample/SeasonMaps.h"
#include "world/GameMap.h"
#include "world/OrderNode.h"

namespace {

using namespace sample::seasonmap;
using shelltest::ShellHarness;

constexpr int kFirstBuildCommand = 593, kFirstBuildingType = 106;

shelltest::HarnessOptions OnSeasonMap() {
  shelltest::HarnessOptions o = shelltest::InputOptions();
  o.map = (testsupport::SampleSet() / "Custom" / kSeasonMap).string();
  return o;
}

// Runs frames until `done` holds after one; false when it never did.
template <class Done>
bool RunFramesUntil(ShellHarness& h, Done done, uint32_t frames) {
  const uint32_t last = h.State()->frameCounter + frames;
  while (h.State()->frameCounter < last) {
    const uint32_t now = h.State()->frameCounter;
    if (!h.PumpUntil([&] { return h.State()->frameCounter > now; }, 50)) return false;
    if (done()) return true;
  }
  return false;
}

int CountLines(const ShellHarness& h, const std::string& text) {
  return int(std::count_if(h.LogLines().begin(), h.LogLines().end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; }));
}

// A screen point offset from where the object shows.
std::optional<platform::Point> GroundPointNear(ShellHarness& h, CGameObject* object, int dx, int dy) {
  auto on = shelltest::PointOn(h, object);
  if (!on) return std::nullopt;
  return platform::Point{on->x + dx, on->y + dy};
}

TEST(SeasonOnSample, WorkersRaiseASawmillPlacedFromItsGhost) {
  ShellHarness h(OnSeasonMap());
  ASSERT_TRUE(shelltest::StartForInput(h));
  CGameMap& world = *h.World();
  CGameState& state = *h.State();
  CGameObject* first = world.GetObjectById(kWorkers[0]);
  CGameObject* second = world.GetObjectById(kWorkers[1]);
  ASSERT_TRUE(first && second);

  // Both workers selected: a click, then a shift click.
  for (CGameObject* w : {first, second}) {
    const auto p = shelltest::PointOn(h, w);
    ASSERT_TRUE(p.has_value()) << "no point on worker " << w->id;
    h.Move(p->x, p->y);
    h.Click(p->x, p->y, false, {.shift = w == second});
    h.Pump(2);
  }
  ASSERT_TRUE(shelltest::IsSelected(world, first) && shelltest::IsSelected(world, second));

  // The build button makes the ghost; it follows the pointer.
  h.Command(kFirstBuildCommand + sample::ids::kSawmill - kFirstBuildingType);
  ASSERT_TRUE(h.PumpUntil([&] { return state.placement != nullptr; }, 10));
  EXPECT_EQ(state.placement->type, sample::ids::kSawmill);
  const auto a = GroundPointNear(h, first, -120, -40);
  const auto b = GroundPointNear(h, first, -60, 40);
  ASSERT_TRUE(a && b);
  // The game tick moves it to the pointer's cell.
  h.Move(a->x, a->y);
  ASSERT_TRUE(h.PumpFrames(2));
  const int ax = state.placement->x, ay = state.placement->y;
  h.Move(b->x, b->y);
  ASSERT_TRUE(h.PumpFrames(2));
  ASSERT_TRUE(state.placement && state.siteValid) << "no valid site under the pointer";
  CGameObject* ghost = state.placement;
  EXPECT_TRUE(ghost->x != ax || ghost->y != ay) << "the ghost stayed where it was";
  EXPECT_EQ(world.GetObjectById(ghost->id), nullptr) << "a ghost is no object of the world";

  // A click puts the site: the clan's, at its foundation; the workers are
  // sent to build it.
  h.Click(b->x, b->y);
  h.Pump(1);
  ASSERT_EQ(state.placement, nullptr);
  CGameObject* site = world.GetObjectById(ghost->id);
  ASSERT_EQ(site, ghost);
  EXPECT_EQ(site->clan, kPlayer);
  EXPECT_EQ(site->pose, sample::ids::kSiteFoundation);
  for (CGameObject* w : {first, second}) {
    ASSERT_NE(w->orders, nullptr) << "worker " << w->id;
    EXPECT_EQ(w->orders->code, 3);
    EXPECT_EQ(w->orders->target, site);
  }
  // The wood the foundation needs is brought to its yard.
  world.AddToStock(site, 782 + sample::ids::kWoodItem, 4);

  ASSERT_TRUE(RunFramesUntil(
      h, [&] { return site->pose == sample::ids::kSawmillAtWork; }, 1500))
      << "the site stands at pose " << site->pose;
  EXPECT_EQ(site->clan, kPlayer);
  EXPECT_FALSE(site->stateFlags & kObjDying);
}

TEST(SeasonOnSample, EachSeasonIsShownTheFirstTimeItBegins) {
  ShellHarness h(OnSeasonMap());
  ASSERT_TRUE(shelltest::StartOnMap(h));
  CGameMap& world = *h.World();
  // Winter from frame 10, summer from 20, winter again from 30.
  ASSERT_TRUE(RunFramesUntil(
      h, [&] { return world.MapCounters()[1] == 2; }, 4 * kSeasonLength));
  ASSERT_TRUE(h.PumpFrames(2));
  EXPECT_EQ(world.MapCounters(), (std::array<int32_t, 2>{1, 2}));
  // The interface took the notices off the change table and showed each once.
  EXPECT_EQ(CountLines(h, "video HIVER.ZQS"), 1) << "the winter notice";
  EXPECT_EQ(CountLines(h, "video ETE.ZQS"), 1) << "the summer notice";
}

}  // namespace
