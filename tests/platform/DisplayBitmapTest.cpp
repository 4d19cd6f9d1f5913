// 16-bit bitmaps, copies, stretches and the TGA pictures of the screen.

#include <gtest/gtest.h>

#include "platform/Log.h"
#include "platform/video/Blit.h"
#include "platform/video/Tga.h"
#include "platform/window/Canvas.h"
#include "tests/support/TempDir.h"

namespace {

using namespace platform;

TEST(DisplayBitmapTest, FailedCreationIsReportedAndGivesNoBuffer) {
  std::vector<std::string> errors;
  // The sink captures errors by reference, so the old sink is put back before the vector goes
  // away. Zero width, a negative height and one pixel over the side limit must log one error each.
  auto old = SetLogSink([&](LogLevel level, std::string_view text) {
    if (level == LogLevel::Error) errors.emplace_back(text);
  });
  for (auto [w, h] : {std::pair{0, 10}, {10, -1}, {Bitmap16::kMaxSide + 1, 1}}) {
    EXPECT_EQ(Bitmap16::Create(w, h, PixelFormat::Rgb565), nullptr) << w << "x" << h;
  }
  SetLogSink(old);
  EXPECT_EQ(errors.size(), 3u);
  // An empty view swallows every operation.
  PixelView none;
  FillPixels(none, {0, 0, 10, 10}, 1);
  CopyPixels(none, {0, 0}, none, {0, 0, 5, 5});
}

// Rgb565 holds red in the top five bits, then six of green and five of blue; Rgb555 leaves the top
// bit clear. The way back must give 255 for a full channel: 31 shifted up by three would be only
// 248, so unpacking has to spread the range.
TEST(DisplayBitmapTest, PixelPackingFollowsTheFormat) {
  struct Case {
    PixelFormat format;
    ColorRef colour;
    uint16_t pixel;
  } cases[] = {
      {PixelFormat::Rgb565, Rgb(255, 0, 0), 0xF800}, {PixelFormat::Rgb565, Rgb(0, 255, 0), 0x07E0},
      {PixelFormat::Rgb565, Rgb(0, 0, 255), 0x001F}, {PixelFormat::Rgb555, Rgb(255, 0, 0), 0x7C00},
      {PixelFormat::Rgb555, Rgb(0, 255, 0), 0x03E0}, {PixelFormat::Rgb555, Rgb(255, 255, 255), 0x7FFF},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PackColor(c.format, c.colour), c.pixel);
    int r, g, b;
    UnpackPixel(c.format, c.pixel, r, g, b);
    EXPECT_EQ(Rgb(r, g, b), c.colour);
  }
  // Green alone changes width: full green goes from 63 to 31 and back from 31 to 63, so white
  // stays white in both directions.
  EXPECT_EQ(ConvertPixel(PixelFormat::Rgb565, PixelFormat::Rgb555, 0xFFFF), 0x7FFF);
  EXPECT_EQ(ConvertPixel(PixelFormat::Rgb555, PixelFormat::Rgb565, 0x7FFF), 0xFFFF);
  EXPECT_EQ(ConvertPixel(PixelFormat::Rgb555, PixelFormat::Rgb565, 0x03E0), 0x07E0);
}

TEST(DisplayBitmapTest, CopiesAreCutToBothBitmapsAndTheClip) {
  auto src = Bitmap16::Create(4, 4, PixelFormat::Rgb565);
  // Each pixel holds 1 + 4y + x, so a value names its source position and 0 means not written.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) src->Row(y)[x] = static_cast<uint16_t>(1 + y * 4 + x);
  auto dst = Bitmap16::Create(5, 5, PixelFormat::Rgb565);
  // Source partly outside itself, target partly outside the bitmap.
  CopyPixels(dst->View(), {3, -1}, src->View(), {-1, 0, 3, 3});
  // The shift from source to target is (4, -1): source column 0 lands in column 4, and source row
  // 1 in row 0. Source row 0 and the columns from 1 on fall off the target.
  EXPECT_EQ(dst->At(3, 0), 0);  // from source column -1: nothing there
  EXPECT_EQ(dst->At(4, 0), 5);  // source (0, 1)
  EXPECT_EQ(dst->At(4, 1), 9);
  dst->Fill(0);
  CopyPixels(dst->View(), {0, 0}, src->View(), {0, 0, 4, 4}, {1, 1, 3, 3});
  EXPECT_EQ(dst->At(0, 0), 0);
  // Cutting at the clip must not shift the picture: target (1,1) still takes source (1,1), which
  // is 1 + 4 + 1 = 6. The clip's right and bottom edges are outside.
  EXPECT_EQ(dst->At(1, 1), 6);
  EXPECT_EQ(dst->At(3, 3), 0);
}

TEST(DisplayBitmapTest, StretchDoublesAndHalvesByNearestPixel) {
  auto src = Bitmap16::Create(2, 2, PixelFormat::Rgb565);
  src->Row(0)[0] = 1, src->Row(0)[1] = 2, src->Row(1)[0] = 3, src->Row(1)[1] = 4;
  auto big = Bitmap16::Create(4, 4, PixelFormat::Rgb565);
  StretchPixels(big->View(), {0, 0, 4, 4}, src->View(), {0, 0, 2, 2}, {0, 0, 4, 4});
  EXPECT_EQ(big->At(1, 1), 1);
  EXPECT_EQ(big->At(2, 1), 2);
  EXPECT_EQ(big->At(1, 2), 3);
  EXPECT_EQ(big->At(3, 3), 4);
  auto small = Bitmap16::Create(1, 1, PixelFormat::Rgb565);
  // The middle of the single target pixel maps to 0.5 * 4 = 2, so big (2,2) is read, which holds
  // 4. Sampling from the corner would give 1.
  StretchPixels(small->View(), {0, 0, 1, 1}, big->View(), {0, 0, 4, 4}, {0, 0, 1, 1});
  EXPECT_EQ(small->At(0, 0), 4);  // the centre sample
}

TEST(DisplayBitmapTest, TgaRoundTripsAndReadsBottomUpFiles) {
  RgbImage image{2, 2, {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30}};
  testsupport::TempDir dir;
  ASSERT_TRUE(WriteTga(dir / "a.tga", image));
  RgbImage back;
  std::string error;
  ASSERT_TRUE(ReadTga(dir / "a.tga", back, error)) << error;
  EXPECT_EQ(back.rgb, image.rgb);

  // Hand-made: 2 x 1, 24-bit, bottom-up, with a 1-byte image id; stored blue, green, red.
  std::vector<uint8_t> bytes = {1, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 24, 0, 0xAA, 1, 2, 3, 4, 5, 6};
  // The pixels start after the 18-byte header plus the id byte 0xAA. A reader that ignored the id
  // length would take 0xAA as the first blue.
  ASSERT_TRUE(DecodeTga(bytes, back, error)) << error;
  EXPECT_EQ(back.rgb, (std::vector<uint8_t>{3, 2, 1, 6, 5, 4}));
}

TEST(DisplayBitmapTest, DamagedTgaIsRefusedWithAReason) {
  std::vector<uint8_t> good = EncodeTga(RgbImage{2, 2, std::vector<uint8_t>(12, 7)});
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"short header", std::vector<uint8_t>(good.begin(), good.begin() + 10)},
      {"short pixels", std::vector<uint8_t>(good.begin(), good.end() - 1)},
      {"compressed",
       [&] {
         auto b = good;
         b[2] = 10;
         return b;
       }()},
      {"16-bit",
       [&] {
         auto b = good;
         b[16] = 16;
         return b;
       }()},
      {"no pixels",
       [&] {
         auto b = good;
         b[12] = b[13] = 0;
         return b;
       }()},
      {"id past the end",
       [&] {
         auto b = good;
         // The header now claims 255 id bytes, more than the whole small file holds, so the start
         // of the pixels must be checked before reading there.
         b[0] = 255;
         return b;
       }()},
  };
  for (const Case& c : cases) {
    // Fresh for each case, so a message left by the case before can't satisfy the check.
    RgbImage out;
    std::string error;
    EXPECT_FALSE(DecodeTga(c.bytes, out, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

}  // namespace

namespace {

using namespace platform;

TEST(DisplayCanvasTest, OriginAndClipPlaceEveryOperation) {
  auto bmp = Bitmap16::Create(10, 10, PixelFormat::Rgb565);
  Canvas c(bmp->View(), {2, 3}, {0, 0, 5, 5});  // canvas (0,0) is bitmap (2,3)
  // The clip is in canvas coordinates and cuts the oversized fill to (0,0)-(5,5). Its last pixel,
  // canvas (4,4), is bitmap (6,7); bitmap columns 1 and 7 lie just outside.
  c.Fill({-10, -10, 100, 100}, Rgb(255, 255, 255));
  EXPECT_EQ(bmp->At(2, 3), 0xFFFF);
  EXPECT_EQ(bmp->At(6, 7), 0xFFFF);
  EXPECT_EQ(bmp->At(7, 7), 0);
  EXPECT_EQ(bmp->At(1, 3), 0);
  EXPECT_EQ(c.Touched(), (Rect{0, 0, 5, 5}));

  bmp->Fill(0);
  c.TakeTouched();
  c.Line({0, 0}, {4, 4}, Rgb(255, 0, 0));  // a diagonal, both ends drawn
  for (int i = 0; i < 5; ++i) EXPECT_EQ(bmp->At(2 + i, 3 + i), 0xF800) << i;
  EXPECT_EQ(c.Touched(), (Rect{0, 0, 5, 5}));
  // Canvas row 1 is bitmap row 4, and canvas columns 0 to 4 are bitmap columns 2 to 6. The line
  // also paints over the diagonal at canvas (1,1), which the copy below relies on.
  c.Line({-3, 1}, {10, 1}, Rgb(0, 255, 0));  // cut to the clip
  EXPECT_EQ(bmp->At(1, 4), 0);
  EXPECT_EQ(bmp->At(2, 4), 0x07E0);
  EXPECT_EQ(bmp->At(7, 4), 0);

  auto out = Bitmap16::Create(3, 3, PixelFormat::Rgb565);
  c.CopyTo(out->View(), {0, 0}, {-1, -1, 2, 2});  // what lies outside the canvas is not read
  EXPECT_EQ(out->At(0, 0), 0);
  EXPECT_EQ(out->At(1, 1), 0xF800);  // canvas (0,0)
  EXPECT_EQ(out->At(2, 2), 0x07E0);  // canvas (1,1), under the second line

  c.SetClip({1, 1, 2, 2});
  bmp->Fill(0);
  c.Fill({0, 0, 5, 5}, Rgb(255, 255, 255));
  EXPECT_EQ(bmp->At(3, 4), 0xFFFF);
  EXPECT_EQ(bmp->At(2, 3), 0);
  c.ResetClip();
  EXPECT_EQ(c.Clip(), (Rect{0, 0, 5, 5}));
}

TEST(DisplayCanvasTest, AnEmptyCanvasDrawsNothing) {
  Canvas c;
  EXPECT_TRUE(c.IsEmpty());
  c.Fill({0, 0, 5, 5}, 0xFFFFFF);
  c.Line({0, 0}, {3, 3}, 0xFFFFFF);
  c.TextOut({0, 0}, "x");
  EXPECT_TRUE(c.Touched().IsEmpty());
}

}  // namespace

namespace {

using namespace platform;

TEST(DisplayBitmapMoreTest, EveryTruncationOfATgaIsRefused) {
  std::vector<uint8_t> good = EncodeTga(RgbImage{3, 2, std::vector<uint8_t>(18, 9)});
  RgbImage out;
  std::string error;
  ASSERT_TRUE(DecodeTga(good, out, error));
  // Runs from an empty file to one that lacks just its last byte.
  for (size_t n = 0; n < good.size(); ++n) {
    std::vector<uint8_t> cut(good.begin(), good.begin() + n);
    EXPECT_FALSE(DecodeTga(cut, out, error)) << n;
  }
}

TEST(DisplayBitmapMoreTest, AbsurdLinesAndFontHeightsFromDataStayBounded) {
  auto bmp = Bitmap16::Create(8, 8, PixelFormat::Rgb565);
  Canvas c(bmp->View());
  // The ends are 4000000000 apart, more than a 32-bit int can hold, and a walk from end to end
  // would take billions of steps. Row 3 must still be filled across.
  c.Line({-2000000000, 3}, {2000000000, 3}, Rgb(255, 255, 255));
  for (int x = 0; x < 8; ++x) EXPECT_EQ(bmp->At(x, 3), 0xFFFF) << x;
  EXPECT_EQ(bmp->At(0, 2), 0);
  c.Line({-2000000000, -2000000000}, {-1999999999, 2000000000}, Rgb(255, 0, 0));  // never on the canvas
  // The smallest int is written as a difference because 2147483648 does not fit an int. For the
  // same reason, negating it to get a height would overflow.
  for (int h : {-2147483647 - 1, 2147483647}) {
    auto f = Font::Create({"Arial", h, kFontWeightNormal, false});
    ASSERT_NE(f, nullptr);
    EXPECT_LE(f->Height(), 2 * kMaxFontHeight);
  }
}

}  // namespace
