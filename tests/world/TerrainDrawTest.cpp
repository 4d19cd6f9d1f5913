// The terrain drawing: quarter sprites, border and access frames and the fog
// of a small terrain, compared with checked-in pictures per zoom level and
// pixel format; and drawing leaves the simulation state alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "gfx/DisplayDevice.h"
#include "gfx/PixelFormat.h"
#include "gfx/SpriteLib.h"
#include "platform/video/Blit.h"
#include "platform/video/Tga.h"
#include "platform/window/Window.h"
#include "tests/platform/HeadlessScreen.h"
#include "tests/support/Golden.h"
#include "tests/support/TerrainArt.h"
#include "tests/support/TerrainPicture.h"
#include "tests/world/WorldFixture.h"

namespace {

// Sea, an island of heath with a sand beach and a marsh, a border tile and
// an access tile.
const std::vector<std::string> kPicture = {
    "~~~~~~~~~~~~~~~~", "~~~~~~~~~~~~~~~~", "~~~~ssss~~~~~~~~", "~~~s....s~~~~~~~",
    "~~s.......s~~~~~", "~~s..mmm...s~~~~", "~~s..mmm....s~~~", "~~~s.......s~~~~",
    "~~~~s.....s~~~~~", "~~~~~sssss~~~~~~", "~~~~~~~~~~~~~~~~", "~~~~~~~~~~~~~~~~",
};

struct FormatScope {
  explicit FormatScope(int depth) {
    PixelFormat_SetDepth(depth);
    SpriteLib_Start();
  }
  ~FormatScope() {
    PixelFormat_SetDepth(16);
    SpriteLib_Start();
  }
};

platform::RgbImage Shot(const CAffiche& surface) {
  const SurfaceRecord& d = surface.Display();
  platform::RgbImage out;
  out.width = d.width;
  out.height = d.height;
  out.rgb.reserve(size_t(d.width) * d.height * 3);
  const bool is565 = PixelFormat_Is565();
  for (int i = 0; i < d.width * d.height; ++i) {
    int r = 0, g = 0, b = 0;
    Color_Unpack16(d.pixels[i], &r, &g, &b);
    out.rgb.push_back(uint8_t(r << 3 | r >> 2));
    out.rgb.push_back(uint8_t(is565 ? (g << 2 | g >> 4) : (g << 3 | g >> 2)));
    out.rgb.push_back(uint8_t(b << 3 | b >> 2));
  }
  return out;
}

// Draws the terrain at a zoom level the way a frame does: tiles into the
// background, the background onto the display, the fog over it.
void DrawFrame(CTerrainMap& map, int zoom) {
  map.zoomLevel = zoom;
  map.ReloadOverlays(zoom);
  map.LoadBorderSprites(zoom);
  map.LoadFogSprite();
  map.CreateSurfaces(320, 240);
  map.SetClipRect(0, 0, 320, 240);
  // The island's middle (map point 28, 24) at the picture's centre.
  const int h = map.GetTileHeight();
  const int sum = 28 + 24 - 160 / h, difference = (24 - 28) + 240 / h;
  map.SetScrollPos((sum + difference) / 2 + 2, (sum - difference) / 2 + 2);
  map.DrawVisibleTiles();
  map.RestoreDisplay();
  map.DrawFog(0);
}

std::unique_ptr<CTerrainMap> FixtureTerrain() {
  auto map = testsupport::MakeTerrainFromPicture(kPicture);
  if (!map) return nullptr;
  map->SetTileWord(12, 4, kFirstBorderType + 2);
  map->SetTileWord(13, 5, kFirstAccessType + 3);
  // One clan's sight: a unit on the island sees now, one that left saw before.
  map->AddViewer(4, 4, 0);
  map->AddViewer(12, 10, 0);
  map->RemoveViewer(12, 10, 0);
  return map;
}

class TerrainDrawing : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(TerrainDrawing, MatchesTheGoldenPicture) {
  const auto [depth, zoom] = GetParam();
  FormatScope format(depth);
  testsupport::TerrainInstall install;
  auto map = FixtureTerrain();
  ASSERT_NE(map, nullptr);
  DrawFrame(*map, zoom);
  const std::string name = "terrain-z" + std::to_string(zoom) + (depth == 16 ? "-565" : "-555") + ".tga";
  testsupport::ExpectGoldenPicture(testsupport::SourcePath("tests/world/golden") / name, Shot(*map));
}

INSTANTIATE_TEST_SUITE_P(ZoomsAndFormats, TerrainDrawing,
                         ::testing::Combine(::testing::Values(16, 15), ::testing::Values(0, 1, 2)));

TEST(TerrainDrawingGaps, EveryPixelOfTheViewIsDrawn) {
  // Black outside the map is drawn too: with the fog sprite missing nothing
  // would be; here every pixel must come from a tile frame.
  testsupport::TerrainInstall install;
  for (int zoom = 0; zoom < 3; ++zoom) {
    auto map = testsupport::MakeTerrainFromPicture(std::vector<std::string>(40, std::string(40, '.')));
    ASSERT_NE(map, nullptr);
    map->zoomLevel = zoom;
    map->ReloadOverlays(zoom);
    map->CreateSurfaces(320, 240);
    map->SetClipRect(0, 0, 320, 240);
    map->SetScrollPos(60 >> (2 - zoom), 0);
    // A colour no frame has marks what is left undrawn.
    const SurfaceRecord& b = map->Background();
    constexpr uint16_t kUndrawn = 0xF81F;
    std::fill(b.pixels, b.pixels + b.width * b.height, kUndrawn);
    map->DrawVisibleTiles();
    int holes = 0;
    for (int i = 0; i < b.width * b.height; ++i) holes += b.pixels[i] == kUndrawn;
    EXPECT_EQ(holes, 0) << "zoom " << zoom;
  }
}

TEST(TerrainFogLock, LockFlagDrawsOntoThePrimaryCutToIt) {
  testsupport::HeadlessScreen screen;
  platform::Window main;
  ASSERT_TRUE(main.Create(nullptr, {0, 0, 640, 480}, platform::ws::kPopup | platform::ws::kVisible));
  CDisplayDevice device;
  g_pDisplayDevice = &device;
  ASSERT_EQ(device.SetCooperativeLevel(&main, true), DD_OK);
  const int mode = device.FindMode(640, 480);
  ASSERT_GE(mode, 0);
  ASSERT_EQ(device.SetMode(mode, false), DD_OK);
  {
    testsupport::TerrainInstall install;
    // Unexplored everywhere: black fog over the whole view, wider than the screen.
    auto map = testsupport::MakeTerrainFromPicture(std::vector<std::string>(40, std::string(40, '.')));
    ASSERT_NE(map, nullptr);
    map->CreateSurfaces(800, 600);
    map->SetClipRect(0, 0, 800, 600);
    map->SetScrollPos(40, 40);
    const int clipRight = map->clipRight;
    {
      platform::FrameAccess frame = screen.system().LockFrame();
      platform::FillPixels(frame.View(), frame.View().Bounds(), 0xFFFF);
    }
    std::fill(map->Display().pixels, map->Display().pixels + 800 * 600, uint16_t(0x1234));
    map->DrawFog(1);
    const platform::Bitmap16* f = screen.system().GetCompositor().Frame();
    EXPECT_EQ(f->At(320, 240), 0);                              // black fog on the primary
    EXPECT_EQ(f->At(638, 478), 0);                              // the clip rectangle's right and bottom are excluded
    EXPECT_EQ(map->Display().pixels[240 * 800 + 320], 0x1234);  // the display buffer untouched
    EXPECT_EQ(map->clipRight, clipRight);                       // the clip rectangle restored
    EXPECT_FALSE(device.Primary()->IsLocked());
  }
  g_pDisplayDevice = nullptr;
}

class WorldDrawing : public WorldTest {};

TEST_F(WorldDrawing, DrawingLeavesTheStateHashUnchanged) {
  ASSERT_TRUE(testsupport::PaintTerrainPicture(*world, {"~~~~~~~~", "~..s~~~~", "~.m.s~~~", "~~~~~~~~"}));
  CWorldBuilder builder(*world);
  CGameObject* unit = builder.Place(testsupport::WorldInstall::kSmallCreature, 10, 10, 1, 0);
  ASSERT_NE(unit, nullptr);
  world->RevealForClan(0);
  const uint32_t before = world->ComputeStateHash();
  world->CreateSurfaces(160, 120);
  world->SetClipRect(0, 0, 160, 120);
  world->DrawVisibleTiles();
  world->RestoreDisplay();
  world->DrawFog(0);
  EXPECT_EQ(world->ComputeStateHash(), before);
}

}  // namespace
