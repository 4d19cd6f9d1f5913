// The overlay grid of the map surface, its file, the picture flips and the
// engine image's load hook.
#include <gtest/gtest.h>

#include "gfx/Map10.h"
#include "gfx/WskImage.h"
#include "platform/File.h"
#include "tests/gfx/SurfaceTestSupport.h"
#include "tests/support/TempDir.h"

using namespace surfacetest;

namespace {

struct Map : CMap10 {
  Map(int gw, int gh, int w = 400, int h = 300) {
    SetGridSize(gw, gh);
    AllocGrid();
    CreateSurfaces(w, h);
    zoomLevel = 0;
  }
  int16_t Cell(int i) const { return GetOverlayGrid()->cells[size_t(i)]; }
};

std::vector<uint8_t>& FrameBytes() {
  static std::vector<uint8_t> bytes;
  return bytes;
}
bool FrameReader(int, std::string_view, std::vector<uint8_t>& out) {
  out = FrameBytes();
  return !out.empty();
}

TEST(MapGrid, CellsHoldTheirValueAndDrawAtTheirPlace) {
  WskFileData file;
  file.palette = TestPalette();
  for (int f = 0; f < 8; ++f) {
    std::vector<uint8_t> ix(4, 4), op(4, 31);
    file.frames.push_back(Wsk_MakeFrame8(2, 2, ix, op, 0, 0, false));
  }
  FrameBytes() = Wsk_Write(file);
  const WskMemberReader previous = CWskImage::GetMemberReader();
  CWskImage::SetMemberReader(FrameReader);
  {
    Map m(8, 6);  // 4 x 3 grid cells
    EXPECT_EQ(m.GetGridColumns(), 4);
    EXPECT_EQ(m.GetGridRows(), 3);
    m.SetGridCell(2, 1, 1, 0, 0, 2, 0);  // group 1, offset 2, overlay 0
    EXPECT_EQ(m.Cell(1 * 4 + 2), 1 * 4 + 2);
    m.SetGridCell(9, 0, 1, 0, 0, 0, 0);  // outside: ignored
    m.SetGridCell(0, -1, 1, 0, 0, 0, 0);
    int index = 0, column = 0, row = 0;
    // Cells are 2W x 2H = 96 x 48 pixels from the origin's screen point (0, 0).
    EXPECT_EQ(m.ScreenToGridCell(2 * 96 + 5, 48 + 3, &index, &column, &row), 1);
    EXPECT_EQ(index, 6);
    EXPECT_EQ(column, 2);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(m.ScreenToGridCell(-5, 3, &index, &column, &row), 0);
    EXPECT_EQ(column, -1);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(m.ScreenToGridCell(4 * 96, 0, &index, nullptr, nullptr), 0);
    // Drawing puts the frame into the background at the cell's point.
    std::fill_n(m.Background().pixels, 400 * 300, uint16_t(0));
    m.DrawGrid();
    EXPECT_EQ(m.Background().pixels[48 * 400 + 192], 0xFFFF);
    EXPECT_EQ(m.Background().pixels[0], 0);

    Map copy(2, 2);
    copy.CopyGrid(m);
    EXPECT_EQ(copy.GetGridColumns(), 4);
    EXPECT_EQ(copy.Cell(6), 6);
  }
  CWskImage::SetMemberReader(previous);
}

TEST(MapGrid, FileRoundTripAndShortFiles) {
  testsupport::TempDir dir;
  const std::string path = (dir.path() / "grid.bin").string();
  Map m(8, 6);
  m.SetGridCell(3, 2, 2, 0, 0, 1, 5);
  ASSERT_EQ(m.SaveGrid(path), 0);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(platform::ReadWholeFile(path, bytes));
  ASSERT_EQ(bytes.size(), 128u + 24);
  EXPECT_EQ(bytes[4], 4);
  EXPECT_EQ(bytes[5], 3);
  EXPECT_EQ(bytes[8], 24);
  EXPECT_EQ(bytes[12], 8);
  EXPECT_EQ(bytes[14], 6);
  EXPECT_EQ(bytes[128 + 2 * 11] | bytes[128 + 2 * 11 + 1] << 8, 5 * 256 + 2 * 4 + 1);

  // A surface of another size takes the file's grid.
  Map other(4, 10);
  ASSERT_EQ(other.LoadGrid(path), 0);
  EXPECT_EQ(other.GetGridWidth(), 8);
  EXPECT_EQ(other.GetGridHeight(), 6);
  EXPECT_EQ(other.Cell(11), 5 * 256 + 9);
  // One dimension alike is enough to need a new grid.
  Map half(8, 2);
  ASSERT_EQ(half.LoadGrid(path), 0);
  EXPECT_EQ(half.GetOverlayGrid()->cells.size(), 12u);

  // A file shorter than it says is an 8 x 8 grid with the cells it has.
  bytes.resize(128 + 6);
  ASSERT_TRUE(platform::WriteWholeFile(path, bytes));
  OverlayGrid g;
  int w = 0, h = 0;
  ASSERT_EQ(CMap10::LoadGridInto(path, g, &w, &h), 0);
  EXPECT_EQ(w, 8);
  EXPECT_EQ(h, 8);
  EXPECT_EQ(g.cells.size(), 16u);
  // A header cut short, a huge stated size, a huge grid over a few cells, no file.
  std::vector<uint8_t> hugeGrid(128 + 8, 0);
  hugeGrid[8] = 8;
  hugeGrid[12] = hugeGrid[13] = hugeGrid[14] = hugeGrid[15] = 0xFF;
  for (std::vector<uint8_t> bad : {std::vector<uint8_t>(20, 0xFF), std::vector<uint8_t>(200, 0xFF), hugeGrid}) {
    ASSERT_TRUE(platform::WriteWholeFile(path, bad));
    EXPECT_EQ(CMap10::LoadGridInto(path, g, &w, &h), 0);
    EXPECT_EQ(w, 8);
    EXPECT_EQ(g.cells.size(), 16u);
  }
  EXPECT_EQ(m.LoadGrid((dir.path() / "none.bin").string()), 3);
  EXPECT_EQ(m.SaveGrid((dir.path() / "no" / "such" / "dir.bin").string()), 2);
}

TEST(MapGrid, PicturesTurnFlipAndMirror) {
  std::vector<uint8_t> a = {1, 2, 3, 4, 5, 6}, b(6, 0);  // 3 x 2
  std::vector<uint16_t> a16 = {1, 2, 3, 4, 5, 6}, b16(6, 0);
  const uint8_t plane[] = {3, 31, 3, 31};
  SpriteRecord from, to;
  from.width = to.width = 3;
  from.height = to.height = 2;
  from.data8 = a.data();
  to.data8 = b.data();
  from.planes[0] = plane;
  from.planeSize[0] = 4;
  ASSERT_TRUE(CMap10::RotatePicture180(from, to));
  EXPECT_EQ(b, (std::vector<uint8_t>{6, 5, 4, 3, 2, 1}));
  EXPECT_EQ(to.planes[0], plane);
  ASSERT_TRUE(CMap10::FlipPictureRows(from, to));
  EXPECT_EQ(b, (std::vector<uint8_t>{4, 5, 6, 1, 2, 3}));
  ASSERT_TRUE(CMap10::MirrorPictureRows(from, to));
  EXPECT_EQ(b, (std::vector<uint8_t>{3, 2, 1, 6, 5, 4}));
  SpriteRecord deep = from, deepTo = to;
  deep.data8 = deepTo.data8 = nullptr;
  deep.pixels16 = a16.data();
  deepTo.pixels16 = b16.data();
  ASSERT_TRUE(CMap10::MirrorPictureRows(deep, deepTo));
  EXPECT_EQ(b16, (std::vector<uint16_t>{3, 2, 1, 6, 5, 4}));
  // Records of another size or without pixels are refused.
  to.width = 2;
  EXPECT_FALSE(CMap10::RotatePicture180(from, to));
  EXPECT_FALSE(CMap10::RotatePicture180(from, from));
}

struct HookedImage : CWskImage {
  std::vector<int> values;
  void OnLoaded(int value) override { values.push_back(value); }
};

TEST(WskImageHook, LoadFromCallsOnLoadedWithItsValue) {
  std::vector<uint8_t> ix(4, 1), op(4, 31);
  WskFileData file;
  file.palette = TestPalette();
  file.frames.push_back(Wsk_MakeFrame8(2, 2, ix, op, 0, 0, false));
  FrameBytes() = Wsk_Write(file);
  const WskMemberReader previous = CWskImage::GetMemberReader();
  CWskImage::SetMemberReader(FrameReader);
  HookedImage image;
  EXPECT_TRUE(image.LoadFrom(0, "Interface\\One.wsk", 42));
  EXPECT_TRUE(image.IsLoaded());
  EXPECT_EQ(image.values, std::vector<int>{42});
  CWskImage plain;
  EXPECT_TRUE(plain.LoadFrom(0, "Interface\\One.wsk", 7));  // the base hook does nothing
  CWskImage::SetMemberReader(previous);
}

}  // namespace
