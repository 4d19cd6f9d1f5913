// The terrain's part of the state walk: tile types, corner and magic layers
// change the hash; the machine-local fog bits of a tile word do not.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/TerrainPicture.h"
#include "world/StateWalk.h"

namespace {

// Reduces a terrain's state walk to one number and checks which edits move it. Maps come from text
// pictures; the first test compares each edited map with an unedited base hash, and the second
// passes a JSON writer to the same WalkTerrainState call and searches its text. The visitor given
// to the walk alone decides whether a hash or a dump comes out.
uint32_t Hash(const CTerrainMap& map) {
  CStateHasher h;
  map.WalkTerrainState(h);
  return h.Result();
}

TEST(TerrainState, CoveredGridsChangeTheHashFogBitsDoNot) {
  auto map = testsupport::MakeTerrainFromPicture({"~~..", "~~..", "....", "...."});
  ASSERT_TRUE(map);
  const uint32_t base = Hash(*map);
  // A second map from the same picture must hash alike, or the comparisons with base below would
  // prove nothing.
  EXPECT_EQ(Hash(*testsupport::MakeTerrainFromPicture({"~~..", "~~..", "....", "...."})), base);
  struct Case {
    const char* what;
    std::function<void(CTerrainMap&)> change;
    bool covered;
  } cases[] = {
      {"tile type", [](CTerrainMap& m) { m.SetTileWord(1, 1, 41); }, true},
      {"corner", [](CTerrainMap& m) { m.SetAllCorners(3, 0, 1); }, true},
      {"magic", [](CTerrainMap& m) { m.MagicLayer()->At(0, 0).channel[3] = 1; }, true},
      {"fog edge code", [](CTerrainMap& m) { m.SetTileWord(1, 1, m.GetTileWord(1, 1) | 0x7800); }, false},
      {"explored", [](CTerrainMap& m) { m.SetTileWord(2, 2, m.GetTileWord(2, 2) | 0x8000); }, false},
      {"viewers and dirty", [](CTerrainMap& m) { m.SetTileWord(0, 3, m.GetTileWord(0, 3) | 0x80030000); }, false},
      {"view origin", [](CTerrainMap& m) { m.ScrollBy(3, 4); }, false},
  };
  for (const Case& c : cases) {
    // Each case edits its own new map, so a covered change cannot leak into a later row that
    // expects the base hash.
    auto changed = testsupport::MakeTerrainFromPicture({"~~..", "~~..", "....", "...."});
    c.change(*changed);
    EXPECT_EQ(Hash(*changed) != base, c.covered) << c.what;
  }
}

TEST(TerrainState, DumpListsTileRowsAsTheyAreDrawn) {
  auto map = testsupport::MakeTerrainFromPicture({"~.", ".."});
  std::ostringstream out;
  CStateJsonWriter json(out);
  map->WalkTerrainState(json);
  // Row 0: deep sea (40) then heath (0), two little-endian bytes each.
  EXPECT_NE(out.str().find("\"28000000\""), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("\"tileTypes\""), std::string::npos);
}

}  // namespace
