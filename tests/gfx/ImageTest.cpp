// The image buffer: TGA reading (hand-made bytes), damage, scaling, tools.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/ColorQuantizer.h"
#include "gfx/Image.h"
#include "gfx/Packing.h"
#include "gfx/PixelFormat.h"
#include "platform/File.h"
#include "platform/MessageBox.h"
#include "tests/support/TempDir.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Feeds hand-built TGA files to the image loader and checks the pixels, palette and opacity plane
// that come out, then tests scaling, saving and colour reduction on images made in memory.
// TgaHeader supplies the first 18 bytes and each test appends its own map and pixel data. Colour
// bytes are in blue, green, red order, and opacity runs from 0 to 31. RawPlane and BoxCatcher let
// the tests read a packed plane and count the error boxes.
Bytes TgaHeader(int type, int depth, int w, int h, int descriptor = 0, int mapType = 0, int mapLength = 0,
                int mapBits = 0) {
  Bytes b(18, 0);
  b[1] = uint8_t(mapType);
  b[2] = uint8_t(type);
  // Sizes are stored low byte first: a map length of 300 becomes 44, then 1. Bytes not set here
  // stay 0, among them the id length at 0 and the first map entry at 3, which some damage cases
  // overwrite afterwards.
  b[5] = uint8_t(mapLength);
  b[6] = uint8_t(mapLength >> 8);
  b[7] = uint8_t(mapBits);
  b[12] = uint8_t(w);
  b[13] = uint8_t(w >> 8);
  b[14] = uint8_t(h);
  b[15] = uint8_t(h >> 8);
  b[16] = uint8_t(depth);
  b[17] = uint8_t(descriptor);
  return b;
}

// A plane may be packed into count and level pairs, so it is unpacked before width * height bytes
// are copied. This changes the image itself, so a check of the packed form has to come first.
Bytes RawPlane(CImage& img) {
  img.UnpackOpacity();
  const uint8_t* p = img.GetPlane(0);
  return Bytes(p, p + size_t(img.GetWidth()) * img.GetHeight());
}

// Replaces the message box with a recorder that answers Ok, so a failing load neither blocks the
// run nor goes unnoticed. The backend holds a pointer to this object, so the object must stay in
// place until the destructor puts the former backend back.
struct BoxCatcher {
  std::vector<std::string> texts;
  BoxCatcher() {
    old = platform::SetMessageBoxBackend([this](const platform::MessageBoxRequest& r) {
      texts.push_back(r.caption + "|" + r.text);
      return platform::MbResult::Ok;
    });
  }
  ~BoxCatcher() { platform::SetMessageBoxBackend(old); }
  platform::MessageBoxBackend old;
};

// The single grey byte serves twice: it fills all three colour channels and also sets the opacity,
// 255 giving 31 and 0 giving 0. Byte 5 is the red of the second pixel.
TEST(ImageTga, GreyscaleBecomesColourWithOpacity) {
  Bytes f = TgaHeader(3, 8, 2, 1, 0x20);
  f.push_back(255);
  f.push_back(0);
  CImage img;
  ASSERT_TRUE(img.LoadTgaFromMemory(f, "grey.tga", 0, 0)) << img.LastError();
  EXPECT_EQ(img.GetBits(), 24);
  EXPECT_EQ(img.GetDeepPixels()[0], 255);
  EXPECT_EQ(img.GetDeepPixels()[5], 0);
  EXPECT_EQ(RawPlane(img), (Bytes{31, 0}));
}

// Alpha 128 becomes opacity 16, and a colour byte may not exceed 8 times the opacity, so blue 200
// drops to 128. With premultiply the colours are halved as well: 128, 100, 50 turn into 64, 50,
// 25.
TEST(ImageTga, ThirtyTwoBitAlphaAndPremultiply) {
  for (int pre : {0, 1}) {
    Bytes f = TgaHeader(2, 32, 1, 1);
    f.insert(f.end(), {200, 100, 50, 128});
    CImage img;
    ASSERT_TRUE(img.LoadTgaFromMemory(f, "a.tga", 0, pre));
    const uint8_t* c = img.GetDeepPixels();
    if (pre) {
      EXPECT_EQ((Bytes{c[0], c[1], c[2]}), (Bytes{64, 50, 25}));
    } else {
      EXPECT_EQ((Bytes{c[0], c[1], c[2]}), (Bytes{128, 100, 50}));
    }
    EXPECT_EQ(RawPlane(img), (Bytes{16}));
  }
}

TEST(ImageTga, OriginAndDirection) {
  for (int desc : {0x00, 0x20, 0x10}) {
    Bytes f = TgaHeader(2, 24, 2, 2, desc);
    f.insert(f.end(), {0, 0, 255, 0, 255, 0});  // first file row: red, green
    f.insert(f.end(), {255, 0, 0, 0, 0, 0});    // second: blue, black
    CImage img;
    ASSERT_TRUE(img.LoadTgaFromMemory(f, "o.tga", 0, 0));
    const uint8_t* p = img.GetDeepPixels();
    // Without bit 0x20 the file starts at the bottom row, and with bit 0x10 it runs from right to
    // left. For 0x10, red lands in row 1, column 1, so its red byte is at (1 * 2 + 1) * 3 + 2 =
    // 11.
    const int redRow = (desc & 0x20) ? 0 : 1;
    const int redCol = (desc & 0x10) ? 1 : 0;
    EXPECT_EQ(p[(redRow * 2 + redCol) * 3 + 2], 255) << desc;
  }
}

// The high bit of a packet byte marks a run and the low seven bits hold the count less one, so
// 0x84 is a run of five. It covers pixels 2 to 6 and thus touches all three rows of the 3x3
// picture; a reader that ended packets at a row's end would lose its place.
TEST(ImageTga, RunLengthPacketsCrossRows) {
  Bytes f = TgaHeader(10, 24, 3, 3, 0x20);
  f.insert(f.end(), {0x01, 1, 1, 1, 2, 2, 2});  // two raw pixels
  f.insert(f.end(), {0x84, 9, 9, 9});           // five of colour 9
  f.insert(f.end(), {0x01, 7, 7, 7, 8, 8, 8});  // the last two
  CImage img;
  ASSERT_TRUE(img.LoadTgaFromMemory(f, "rle.tga", 0, 0)) << img.LastError();
  const uint8_t* p = img.GetDeepPixels();
  const int want[9] = {1, 2, 9, 9, 9, 9, 9, 7, 8};
  for (int k = 0; k < 9; ++k) EXPECT_EQ(p[3 * k], want[k]) << k;
}

TEST(ImageTga, OpaquePlaneWhenNoAlpha) {
  Bytes f = TgaHeader(2, 24, 300, 1);
  f.resize(f.size() + 900, 5);
  CImage img;
  ASSERT_TRUE(img.LoadTgaFromMemory(f, "wide.tga", 0, 0));
  // The file has no alpha, so the loader makes an opaque plane in packed form. A run count fits
  // one byte, so 300 pixels need two pairs, 255 and 45, which makes 4 bytes.
  ASSERT_TRUE(img.IsPlanePacked(0));
  EXPECT_EQ(img.GetFrameInfo().planeSize[0], 4);
  EXPECT_EQ((Bytes{img.GetPlane(0), img.GetPlane(0) + 4}), (Bytes{255, 31, 45, 31}));
  EXPECT_EQ(img.GetFrameInfo().pixelSize, 900);
}

TEST(ImageTga, ColourMappedAndSixteenBit) {
  Bytes f = TgaHeader(1, 8, 2, 1, 0x20, 1, 2, 24);
  f.insert(f.end(), {0, 0, 255, 255, 0, 0});  // red, blue
  // The indexes are 1 then 0, the reverse of the map order, so a loader that numbered colours as
  // they appear would fail here.
  f.insert(f.end(), {1, 0});
  CImage img;
  ASSERT_TRUE(img.LoadTgaFromMemory(f, "map.tga", 0, 0)) << img.LastError();
  EXPECT_EQ(img.GetBits(), 8);
  EXPECT_EQ(img.GetPaletteCount(), 2);
  EXPECT_EQ(img.GetIndexPixels()[0], 1);
  EXPECT_EQ(img.GetColourTable()[0], Color_MakePixel16(255, 0, 0));

  Bytes g = TgaHeader(2, 16, 1, 1);
  // Low byte first, this is 0xF800. It is read as 5-6-5 and converted to the pixel format in use,
  // so the expected value goes through the same conversion.
  g.insert(g.end(), {0x00, 0xF8});
  CImage img16;
  ASSERT_TRUE(img16.LoadTgaFromMemory(g, "16.tga", 0, 0));
  EXPECT_EQ(img16.GetPixels16()[0], Color_From565(0xF800));
}

TEST(ImageTga, DamagedFilesGiveAClearErrorAndChangeNothing) {
  BoxCatcher boxes;
  Bytes good = TgaHeader(10, 24, 4, 4);
  // Four runs of four pixels fill the 4x4 picture exactly, so removing even one byte at the end
  // leaves the data short.
  for (int k = 0; k < 4; ++k) good.insert(good.end(), {0x83, 1, 2, 3});
  struct Case {
    const char* what;
    Bytes bytes;
  };
  Bytes longMap = TgaHeader(1, 8, 1, 1, 0, 1, 300, 24);
  // All 900 map bytes and the pixel are present, so only the length of 300 can be the reason for
  // refusal.
  longMap.resize(longMap.size() + 900 + 1, 0);
  Bytes firstPlusLength = TgaHeader(1, 8, 1, 1, 0, 1, 200, 24);
  // The length of 200 is fine by itself, but starting at entry 100 it would run to entry 299.
  firstPlusLength[3] = 100;
  firstPlusLength.resize(firstPlusLength.size() + 600 + 1, 0);
  Bytes shortRaw = TgaHeader(2, 24, 4, 4);
  // The picture needs 4 * 4 * 3 = 48 bytes and gets 47.
  shortRaw.resize(18 + 47, 0);
  Bytes shortMap = TgaHeader(1, 8, 1, 1, 0, 1, 10, 24);
  shortMap.resize(18 + 20, 0);
  Bytes badDepth = TgaHeader(2, 12, 1, 1);
  badDepth.resize(40, 0);
  Bytes idTooLong = TgaHeader(2, 24, 1, 1);
  idTooLong[0] = 200;
  idTooLong.resize(30, 0);
  Bytes huge = TgaHeader(10, 32, 65535, 65535);
  // One packet covers at most 128 pixels, so these few bytes cannot back the size claimed in the
  // header.
  huge.insert(huge.end(), {0xFF, 1, 2, 3, 4});
  Bytes big = TgaHeader(10, 24, 20000, 20000);
  big.insert(big.end(), {0xFF, 1, 2, 3});
  const std::vector<Case> cases = {
      {"a few bytes claiming four billion pixels", huge},
      {"a few bytes claiming four hundred million pixels", big},
      {"header cut", Bytes(good.begin(), good.begin() + 10)},
      {"runs cut", Bytes(good.begin(), good.end() - 3)},
      {"runs cut inside a packet", Bytes(good.begin(), good.end() - 1)},
      {"colour map longer than 256", longMap},
      {"colour map past entry 255", firstPlusLength},
      {"colour map cut", shortMap},
      {"raw pixels cut", shortRaw},
      {"depth 12", badDepth},
      {"id field past the end", idTooLong},
  };
  for (const Case& c : cases) {
    // The image starts as a 3x3 picture so that a load which changed it before failing would show
    // in the width.
    CImage img(3, 3, 24, nullptr);
    const size_t before = boxes.texts.size();
    EXPECT_FALSE(img.LoadTgaFromMemory(c.bytes, "bad.tga", 0, 0)) << c.what;
    EXPECT_EQ(img.GetWidth(), 3) << c.what;  // the image is as it was
    // Each failure raises exactly one box, and its text names the file.
    EXPECT_EQ(boxes.texts.size(), before + 1) << c.what;
    EXPECT_NE(boxes.texts.back().find("bad.tga"), std::string::npos);
  }
  // Every truncation of a good file: refused, never read out of bounds.
  for (size_t n = 0; n < good.size(); ++n) {
    CImage img;
    EXPECT_FALSE(img.LoadTgaFromMemory(Bytes(good.begin(), good.begin() + long(n)), "cut.tga", 0, 0)) << n;
  }
  // Depth above 32: nothing loaded and no message.
  Bytes deep = TgaHeader(2, 40, 1, 1);
  deep.resize(40, 0);
  // Counted again at this point because the truncated loads above have added boxes of their own.
  const size_t before = boxes.texts.size();
  CImage img;
  EXPECT_FALSE(img.LoadTgaFromMemory(deep, "deep.tga", 0, 0));
  EXPECT_EQ(boxes.texts.size(), before);
  // A missing file: the box names it in a readable sentence.
  EXPECT_FALSE(img.LoadTga("/nonexistent/dir/gone.tga", 0, 0, 0));
  // \xE0 is the accented letter as a single byte, not UTF-8.
  EXPECT_EQ(boxes.texts.back(),
            "Erreur de chargement de fichier|Le fichier /nonexistent/dir/gone.tga est impossible \xE0 charger.");
}

// The shift divides both sides by a power of two, rounding down, and a side that reaches 0 is
// refused. 6 >> 3 is 0, while 8 and 9 both give 1 and load. One short side is enough: 8x1 with
// shift 2 fails on its height.
TEST(ImageTga, ReductionThatWouldLeaveNothingIsRefused) {
  BoxCatcher boxes;
  struct Case {
    int width, height, shift;
    bool loads;
  };
  const Case cases[] = {{6, 5, 3, false}, {1, 8, 1, false}, {8, 1, 2, false}, {2, 2, 1, true}, {8, 9, 3, true}};
  for (const Case& c : cases) {
    Bytes f = TgaHeader(2, 24, c.width, c.height);
    f.resize(f.size() + size_t(c.width) * c.height * 3, 0x40);
    CImage img(3, 3, 24, nullptr);
    EXPECT_EQ(img.LoadTgaFromMemory(f, "small.tga", c.shift, 0), c.loads) << c.width << "x" << c.height;
    if (c.loads) {
      EXPECT_EQ(img.GetWidth(), c.width >> c.shift);
      EXPECT_EQ(img.GetHeight(), c.height >> c.shift);
    } else {
      EXPECT_EQ(img.GetWidth(), 3);  // the image is as it was
    }
  }
}

TEST(Image, AllocAndScaleDown) {
  CImage a(10, 10, 32, nullptr);
  // A request for 32 bits gives 24-bit colour plus a separate opacity plane.
  EXPECT_EQ(a.GetBits(), 24);
  EXPECT_TRUE(a.HasOpacity());
  CImage img(4, 2, 24, nullptr);
  uint8_t* p = img.GetDeepPixels();
  for (int k = 0; k < 8; ++k) p[3 * k] = p[3 * k + 1] = p[3 * k + 2] = uint8_t(k < 4 ? 200 : 100);
  img.AllocOpacity(4, 2);
  const uint8_t plane[8] = {31, 31, 31, 31, 0, 0, 31, 31};
  std::copy(plane, plane + 8, img.GetPlane(0));
  // Each 2x2 block becomes one pixel. The left block has opacity (31 + 31 + 0 + 0) / 4, rounded
  // down to 15, and the right one stays at 31. Both blocks average to colour 150, but only the
  // left exceeds its limit.
  img.ScaleDown(1);
  EXPECT_EQ(img.GetWidth(), 2);
  EXPECT_EQ(img.GetHeight(), 1);
  EXPECT_EQ(RawPlane(img), (Bytes{15, 31}));
  EXPECT_EQ(img.GetDeepPixels()[0], 120);  // mean 150 lowered to 8 x 15
  EXPECT_EQ(img.GetDeepPixels()[3], 150);
}

// A still picture reports 0 frames yet counts its current frame as 1, and asking for frame 2
// returns 0. A view over an empty CWskImage reports one frame instead.
TEST(Image, FrameOperationsOnAStillPicture) {
  CImage img(2, 2, 8, nullptr);
  EXPECT_EQ(img.GetFrameCount(), 0);
  EXPECT_EQ(img.GetCurrentFrame(), 1);
  EXPECT_EQ(img.SetFrame(2), 0);
  CWskImage empty;
  CImage view(&empty, nullptr);
  EXPECT_EQ(view.GetFrameCount(), 1);
}

TEST(ImageTools, PyramidDistanceSaveAndScan) {
  CImage img(8, 8, 8, nullptr);
  img.BuildOpacityPyramid();
  // Each level halves the sides, so plane 1 has four rows of 4 and plane 2 has two rows of 2. They
  // are stored packed, one pair for each row.
  EXPECT_EQ((Bytes{img.GetPlane(1), img.GetPlane(1) + 8}), (Bytes{4, 31, 4, 31, 4, 31, 4, 31}));
  EXPECT_EQ((Bytes{img.GetPlane(2), img.GetPlane(2) + 4}), (Bytes{2, 31, 2, 31}));
  const uint8_t black[3] = {0, 0, 0}, green[3] = {0, 10, 0}, red[3] = {0, 0, 10};
  // The squared difference is weighted by channel: 4 * 100 for green and 3 * 100 for red.
  EXPECT_EQ(CImage::ColourDistance(green, black), 400);
  EXPECT_EQ(CImage::ColourDistance(red, black), 300);

  const uint8_t pal[6] = {1, 2, 3, 4, 5, 6};
  img.SetPalette(pal, 2);
  testsupport::TempDir dir;
  const std::string path = (dir / "x.tga").string();
  ASSERT_EQ(img.SaveTga(path), 1);
  Bytes bytes;
  ASSERT_TRUE(platform::ReadWholeFile(path, bytes));
  // Header, two palette entries of 3 bytes, then 8 * 8 index bytes: 88 in all, with no opacity
  // stored.
  EXPECT_EQ(bytes.size(), 18u + 3 * 2 + 64);
  CImage back;
  ASSERT_TRUE(back.LoadTga(path, 0, 0, 0));
  EXPECT_EQ(back.GetPalette()[4], 5);

  CImage wide(300, 1, 24, nullptr);
  wide.AllocOpacity(300, 1);
  wide.GetPlane(0)[10] = 31;
  int bound = 0, found = 0, zeros = 0;
  const int reached = wide.ScanOpaqueRight(0, 0, &bound, &found, &zeros);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(bound, 10);
  // The scan does not stop at the opaque pixel in column 10; it goes on over clear pixels but
  // gives up well before the right edge at 300.
  EXPECT_EQ(reached, 111);
}

TEST(Quantizer, OneColourGivesThreeEntries) {
  std::vector<uint8_t> px(3 * 16);
  for (int k = 0; k < 16; ++k) px[3 * k] = 40, px[3 * k + 1] = 80, px[3 * k + 2] = 160;
  WskFrameInfo info;
  info.width = 4;
  info.height = 4;
  info.bits = 24;
  CColorQuantizer q;
  // The order is fixed: AddImage counts the colours, BuildPalette picks the entries and RemapImage
  // gives each pixel its index.
  q.AddImage(px.data(), info, nullptr);
  q.BuildPalette(10, px.data());
  EXPECT_EQ(q.GetColourCount(), 3);
  const uint8_t* idx = q.RemapImage(nullptr, 0);
  // The colour is looked up through the pixel's index, so the test does not depend on which of the
  // three slots holds it.
  const uint8_t* e = q.GetPalette() + 3 * idx[0];
  EXPECT_EQ(e[2], 160);
  EXPECT_EQ(e[1], 80);
  EXPECT_EQ(e[0], 40);
}

TEST(Quantizer, ManyColoursAndCountsStop) {
  std::vector<uint8_t> px;
  for (int r = 0; r < 8; ++r)
    for (int g = 0; g < 8; ++g)
      for (int b = 0; b < 4; ++b) px.insert(px.end(), {uint8_t(b * 64), uint8_t(g * 32), uint8_t(r * 32)});
  WskFrameInfo info;
  info.width = 256;
  info.height = 1;
  info.bits = 24;
  CColorQuantizer q;
  q.AddImage(px.data(), info, nullptr);
  q.BuildPalette(15, px.data());
  // The 8 * 8 * 4 = 256 distinct colours far exceed the request, and the palette ends with one
  // entry more than the 15 asked for.
  EXPECT_EQ(q.GetColourCount(), 16);
  const uint8_t* a = q.RemapImage(nullptr, 1);
  for (int k = 0; k < 256; ++k) EXPECT_LT(a[k], 16);

  std::vector<uint8_t> same(3 * 70000, 0);
  WskFrameInfo big;
  big.width = 70000;
  big.height = 1;
  big.bits = 24;
  CColorQuantizer c;
  c.AddImage(same.data(), big, nullptr);
  // The cell's count stops at its 16-bit limit. If it wrapped, 70000 equal pixels would look like
  // 4464 and a dominant colour would lose its weight.
  EXPECT_EQ(c.Cell(0, 0, 0), 65535);
}

TEST(Quantizer, ImageMedianAndPopular) {
  CImage img(16, 16, 24, nullptr);
  uint8_t* p = img.GetDeepPixels();
  for (int k = 0; k < 256; ++k) p[3 * k] = uint8_t(k % 2 ? 250 : 10), p[3 * k + 1] = 30, p[3 * k + 2] = 30;
  CImage copy(16, 16, 24, nullptr);
  // The copy is made before the first reduction, since that turns img into an 8-bit picture and p
  // points into its 24-bit pixels.
  std::copy(p, p + 3 * 256, copy.GetDeepPixels());
  img.QuantizeMedian(2);
  EXPECT_EQ(img.GetBits(), 8);
  EXPECT_NE(img.GetIndexPixels()[0], img.GetIndexPixels()[1]);
  copy.QuantizePopular(2);
  // Pixel 1 is odd, so its blue is 250; with two colours and two entries it must survive
  // unchanged.
  EXPECT_EQ(copy.GetPalette()[3 * copy.GetIndexPixels()[1]], 250);
}

}  // namespace
