// The game at 800 x 600 with its interface panel: the minimap (explored
// terrain, clan squares, the view's diamond), a selected worker's tabs and
// orders, and the information panel on a hovered creature.
#include <gtest/gtest.h>

#include <algorithm>

#include "screens/InterfaceWnd.h"
#include "tests/shell/InputSupport.h"
#include "tests/support/Golden.h"
#include "world/GameMap.h"

namespace {

using shelltest::ShellHarness;
constexpr int kWorker = 1;

// The software cursor draws from a timer of its own, on the real clock: the
// boxes it may have drawn in (where the pointer rested, and the corner it
// starts at) are blanked before the picture is compared.
void BlankCursorBox(platform::RgbImage& shot, platform::Point at) {
  constexpr int kBox = 32;
  for (int y = std::max(at.y, 0); y < std::min(at.y + kBox, shot.height); ++y)
    for (int x = std::max(at.x, 0); x < std::min(at.x + kBox, shot.width); ++x)
      for (int c = 0; c < 3; ++c) shot.rgb[size_t((y * shot.width + x) * 3 + c)] = 0;
}

// A creature of the player's clan other than `not`, in id order.
CGameObject* OtherCreature(CGameMap& world, const CGameObject* not_) {
  for (int id = 0; id <= CGameMap::kLastOrdinaryId; ++id) {
    CGameObject* o = world.GetObjectById(id);
    if (o && o != not_ && o->type > 0 && o->type < 60 && o->clan == 0) return o;
  }
  return nullptr;
}

TEST(GamePictureOnSample, ThePanelShowsMinimapOrdersAndTheHoveredCreature) {
  ShellHarness h(shelltest::InputOptions());
  ASSERT_TRUE(shelltest::StartForInput(h));
  CGameMap& world = *h.World();
  auto* panel = dynamic_cast<CInterfaceWnd*>(h.Window()->Interface());
  ASSERT_NE(panel, nullptr);

  CGameObject* worker = shelltest::ClanObject(world, kWorker);
  ASSERT_NE(worker, nullptr);
  const auto on = shelltest::PointOn(h, worker);
  ASSERT_TRUE(on.has_value());
  h.Move(on->x, on->y);
  h.Click(on->x, on->y);
  ASSERT_TRUE(h.Pump(2));
  ASSERT_TRUE(panel->Order(0).IsVisibleFlag()) << "the worker's orders show";

  CGameObject* hovered = OtherCreature(world, worker);
  ASSERT_NE(hovered, nullptr);
  const auto over = shelltest::PointOn(h, hovered);
  ASSERT_TRUE(over.has_value());
  h.Move(over->x, over->y);
  ASSERT_TRUE(h.PumpUntil([&] { return panel->InfoPanelObject() == hovered; }, 40));
  ASSERT_TRUE(h.Pump(10));

  platform::RgbImage shot = h.System().Screenshot();
  ASSERT_EQ(shot.width, 800);
  ASSERT_EQ(shot.height, 600);
  for (const platform::Point p : {platform::Point{0, 0}, *on, *over}) BlankCursorBox(shot, p);
  testsupport::ExpectGoldenPicture(testsupport::SourcePath("tests/shell/golden") / "GameWithPanel.tga", shot);
}

}  // namespace
