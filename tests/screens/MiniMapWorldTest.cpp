// The world drives the minimap through its view sink: the clan's sight and
// the explored fog at the start, the whole map on the reveal command, the
// view frame each frame.
#include <gtest/gtest.h>

#include "gfx/PixelFormat.h"
#include "screens/MiniMapWnd.h"
#include "screens/MiniMapWorldView.h"
#include "tests/world/DemoWorld.h"

namespace {

int ExploredCount(const CMiniMapWnd& m) {
  int n = 0;
  for (int y = 0; y < m.ImageHeight(); ++y)
    for (int x = 0; x < m.ImageWidth(); ++x) n += m.ExploredPixel(x, y) != 0;
  return n;
}

TEST(MiniMapWorld, SightRevealAndViewFrameReachTheMinimap) {
  testsupport::WorldInstall install;
  auto world = demo::Build();
  ASSERT_NE(world, nullptr);
  ASSERT_TRUE(world->BuildFogTables());
  CMiniMapWnd minimap(nullptr, nullptr);
  minimap.SetWorld(world.get());
  ASSERT_TRUE(minimap.HasImage());
  CMiniMapWorldView view(&minimap);
  world->SetView(&view);
  EXPECT_EQ(ExploredCount(minimap), 0);

  // The clan's members reveal the ground around them (the demo's creatures
  // stand near (12, 12)).
  ASSERT_EQ(world->RevealForClan(0), 1);
  const int seen = ExploredCount(minimap);
  EXPECT_GT(seen, 0);
  EXPECT_NE(minimap.ExploredPixel(12, 12), 0);
  EXPECT_EQ(minimap.ExploredPixel(60, 60), 0);

  world->RevealWholeMap(0);
  EXPECT_EQ(ExploredCount(minimap), minimap.ImageWidth() * minimap.ImageHeight());

  // Each frame: the explored picture, the objects, the view frame.
  world->UpdateObjects();
  world->SyncMinimap();
  const uint16_t frame = Color_MakePixel16(155, 190, 200);
  int framed = 0;
  for (int y = 0; y < minimap.ImageHeight(); ++y)
    for (int x = 0; x < minimap.ImageWidth(); ++x) framed += minimap.DisplayedPixel(x, y) == frame;
  EXPECT_GT(framed, 0);
  world->SetView(nullptr);
}

}  // namespace
