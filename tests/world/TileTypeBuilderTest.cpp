// The tile-type table builder: frames sorted by their corners into the
// 414 records, and the winter conversion.
#include <gtest/gtest.h>

#include "world/TileFrameLayout.h"
#include "world/TileTypeBuilder.h"

namespace {

const uint8_t* Rec(const TileTypeTableBytes& t, int type) { return t.data() + type * kTileTypeRecordSize; }
int Quarter(const TileTypeTableBytes& t, int type, int q) {
  const uint8_t* r = Rec(t, type) + tilerec::kQuarters + 2 * q;
  return r[0] | r[1] << 8;
}
int32_t Zero() { return 0; }

TEST(TileTypeBuilder, WithoutCornerFilesOnlyShapesAreFilled) {
  const TileTypeTableBytes t = TileTypeTable_Build(0, TileCornerSets{}, Zero);
  for (int type = 0; type < 56; ++type)
    for (int b = 0; b < kTileTypeRecordSize; ++b) ASSERT_EQ(Rec(t, type)[b], 0) << type;
  // Transition tile: set 2 (sand 3, coastal 5), mask 5 (corners 0 and 2 coastal), variant 1.
  const uint8_t* r = Rec(t, TileType_Transition(2, 5, 1));
  EXPECT_EQ(r[tilerec::kTerrainCode], 2);
  EXPECT_EQ(r[tilerec::kClass], kTileClassShore);
  EXPECT_EQ(r[tilerec::kCornerGroups + 0], 5);
  EXPECT_EQ(r[tilerec::kCornerGroups + 1], 3);
  EXPECT_EQ(Quarter(t, TileType_Transition(2, 5, 1), 0), 0);
  // Slope and ramp tiles come from the fixed tables.
  EXPECT_EQ(Rec(t, 392)[tilerec::kCornerGroups], 8);
  EXPECT_EQ(Rec(t, 392)[tilerec::kSubCells + 1], 8);  // row 0 "1881"
  EXPECT_EQ(Rec(t, 413)[tilerec::kSubCells + 4], 8);  // row 1 "8881"
  EXPECT_EQ(Rec(t, 413)[tilerec::kClass], 1);
}

TEST(TileTypeBuilder, TransitionSubCellsFollowTheCorners) {
  const TileTypeTableBytes t = TileTypeTable_Build(0, TileFrame_StandardCornerSets(), Zero);
  // Set 0 (heath 1, marsh 2), mask 7: corners 0, 1, 2 marsh, corner 3 heath.
  const uint8_t* r = Rec(t, TileType_Transition(0, 7, 0));
  const char* rows[4] = {"2222", "1222", "1222", "1112"};
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col)
      EXPECT_EQ(r[tilerec::kSubCells + 4 * row + col], rows[row][col] - '0') << row << "," << col;
  EXPECT_EQ(r[tilerec::kClass], 1);  // heath and marsh: the classes differ, neither is water
}

TEST(TileTypeBuilder, ThreeCodesFillThreeQuartersThenRepeat) {
  TileCornerSets sets;
  // Set 1 (heath 1, sand 3): three frames of plain heath.
  sets[1] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
  const TileTypeTableBytes t = TileTypeTable_Build(0, sets, Zero);
  const int codes[4] = {Quarter(t, 0, 0), Quarter(t, 0, 1), Quarter(t, 0, 2), Quarter(t, 0, 3)};
  EXPECT_EQ(codes[0], 256 + 0);
  EXPECT_EQ(codes[1], 256 + 1);
  EXPECT_EQ(codes[2], 256 + 2);
  EXPECT_TRUE(codes[3] >= 256 && codes[3] <= 258);
  EXPECT_EQ(Rec(t, 0)[tilerec::kTerrainCode], 1);
  EXPECT_EQ(Rec(t, 0)[tilerec::kClass], 1);
  // No marsh pictures: no marsh records.
  EXPECT_EQ(Rec(t, 8)[tilerec::kClass], 0);
}

TEST(TileTypeBuilder, SingleCodeInAShapeListServesEveryVariant) {
  TileCornerSets sets;
  // Set 4 (coastal 5, deep 6): one frame whose corner 0 is deep (file order 0, 1, 3, 2).
  sets[4] = {{6, 5, 5, 5}};
  const TileTypeTableBytes t = TileTypeTable_Build(0, sets, Zero);
  for (int v = 0; v < 4; ++v) EXPECT_EQ(Quarter(t, TileType_Transition(4, 1, v), 0), 4 * 256 + 0) << v;
}

TEST(TileTypeBuilder, WinterTurnsCoastalToDeepIntoIceToDeep) {
  const TileTypeTableBytes t = TileTypeTable_Build(1, TileFrame_StandardCornerSets(), Zero);
  const uint8_t* r = Rec(t, TileType_Transition(4, 1, 0));
  EXPECT_EQ(r[tilerec::kTerrainCode], 5);
  EXPECT_EQ(r[tilerec::kCornerGroups + 0], 6);
  EXPECT_EQ(r[tilerec::kCornerGroups + 1], 7);
  EXPECT_EQ(r[tilerec::kClass], kTileClassShore);
  // Plain heath becomes snow, still land.
  EXPECT_EQ(Rec(t, 0)[tilerec::kCornerGroups], 4);
  EXPECT_EQ(Rec(t, 0)[tilerec::kClass], 1);
}

TEST(TileTypeBuilder, StandardTableFillsEveryQuarterFromTheFrameLayout) {
  const TileTypeTableBytes t = TileFrame_StandardTable(0);
  for (int type = 0; type < kFirstBorderType; ++type)
    for (int q = 0; q < 4; ++q) {
      const int code = Quarter(t, type, q);
      const int set = code / 256, frame = code % 256;
      ASSERT_LT(set, kTransitionKinds) << type;
      ASSERT_LT(frame, kTileFramesPerSet) << type;
      // The quarter's picture has the grounds of the quarter's sub-cells at its corners.
      const uint8_t* r = Rec(t, type);
      static constexpr int kRow[4] = {0, 0, 2, 2}, kCol[4] = {0, 2, 2, 0};
      const auto corners = TileFrame_Corners(set, frame);
      const int sub[4] = {
          r[tilerec::kSubCells + 4 * kRow[q] + kCol[q]], r[tilerec::kSubCells + 4 * kRow[q] + kCol[q] + 1],
          r[tilerec::kSubCells + 4 * (kRow[q] + 1) + kCol[q] + 1], r[tilerec::kSubCells + 4 * (kRow[q] + 1) + kCol[q]]};
      for (int k = 0; k < 4; ++k) ASSERT_EQ(corners[size_t(k)], sub[k]) << "type " << type << " quarter " << q;
    }
  // The same seed gives the same table.
  EXPECT_EQ(TileFrame_StandardTable(0), t);
}

TEST(TileTypeBuilder, CornerFilesRoundTripAndStopAt256Frames) {
  TileCornerFrames frames(300, {1, 2, 3, 4});
  const auto bytes = TileCornerFile_Encode(frames);
  EXPECT_EQ(TileCornerFile_Parse(bytes).size(), 256u);
  std::vector<uint8_t> lying = TileCornerFile_Encode({{1, 1, 1, 1}});
  lying[0] = 200;  // more frames than bytes
  EXPECT_EQ(TileCornerFile_Parse(lying).size(), 1u);
  EXPECT_TRUE(TileCornerFile_Parse({1, 0}).empty());
}

}  // namespace
