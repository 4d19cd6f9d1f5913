// The minimap picture a world built in code saves: one pixel a tile, the
// colour index its tile group, packed in rows.
#include <gtest/gtest.h>

#include "gfx/Packing.h"
#include "tests/support/TerrainPicture.h"
#include "tests/support/WorldInstall.h"
#include "world/Minimap.h"
#include "world/TileFrameLayout.h"

namespace {

TEST(Minimap, OnePixelATileInItsGroupsColour) {
  testsupport::WorldInstall install;
  // Rows of heath, marsh, sand, sea; the last column a transition tile
  // whose corners are mostly the kind's second group (sea).
  auto map = testsupport::MakeTerrainFromPicture({"...~", "mmm~", "sss~", "~~~~"});
  ASSERT_NE(map, nullptr);
  const int sandToSea = 2;  // transition kind joining groups 3 and 5
  ASSERT_TRUE(map->SetTileWord(3, 0, uint32_t(TileType_Transition(sandToSea, 0b0111, 0))));
  MinimapPicture p;
  ASSERT_TRUE(Minimap_Build(*map, &p));
  EXPECT_EQ(p.width, 4);
  EXPECT_EQ(p.height, 4);
  ASSERT_EQ(p.palette.size(), 768u);
  EXPECT_EQ(p.palette[3 * 6 + 0], 255);  // deep sea: bytes 255, 0, 0
  EXPECT_EQ(p.palette[3 * 6 + 2], 0);
  EXPECT_EQ(p.palette[3 * 8], 0);
  ASSERT_TRUE(Gfx_CheckRle(p.packed.data(), p.packed.size(), 16));
  std::vector<uint8_t> pixels(16);
  Gfx_UnpackRle(p.packed.data(), pixels.data(), 16);
  const std::vector<uint8_t> expected = {1, 1, 1, 5, 2, 2, 2, 6, 3, 3, 3, 6, 6, 6, 6, 6};
  EXPECT_EQ(pixels, expected);
  // Runs never cross a row: four rows give at least four pairs.
  EXPECT_GE(p.packed.size(), 8u);
}

TEST(Minimap, OutsideTheGridOrWithoutATableIsColourZero) {
  testsupport::WorldInstall install;
  auto map = testsupport::MakeTerrainFromPicture({"..", ".."});
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(Minimap_TileColour(*map, 0, 0), 1);
  EXPECT_EQ(Minimap_TileColour(*map, -1, 0), 0);
  EXPECT_EQ(Minimap_TileColour(*map, 2, 0), 0);
  ASSERT_TRUE(map->SetTileWord(1, 1, 500));  // no such type
  EXPECT_EQ(Minimap_TileColour(*map, 1, 1), 0);
}

}  // namespace
