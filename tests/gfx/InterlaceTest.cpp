/*
 * Checks the run-coded sprite form that Rle116_Encode makes from an index plane and an opacity
 * plane. The first tests compare exact bytes and row offsets of small sprites, then come hit
 * tests, and then damaged copies that Rle116_Validate must refuse or that must draw within bounds.
 * The last two go through the surface and the engine image, which convert whole pictures and
 * afterwards report sprite kind 116.
 */
#include <gtest/gtest.h>

#include <random>

#include "gfx/Map10.h"
#include "gfx/Rle116.h"
#include "gfxdrv/Rle116Format.h"
#include "platform/Log.h"
#include "tests/gfx/SurfaceTestSupport.h"

using namespace surfacetest;

namespace {

using Bytes = std::vector<uint8_t>;

// The runs of row 0 of a one-row sprite.
Bytes Row0(const Bytes& sprite) { return Bytes(sprite.begin() + 12, sprite.end()); }

TEST(Interlace, RunCodesFollowTheKindBefore) {
  const auto palette = TestPalette();
  // 3 clear pixels, then 40 opaque ones.
  Bytes ix(43, 2), op(43, 31);
  // Row0 drops 12 bytes: 8 of header and one 4-byte row offset. The rest is one byte for the 3
  // clear pixels, then 40 opaque ones split as 32 + 8, each run a control byte and its indices,
  // then the end code: 1 + 33 + 9 + 1 = 44.
  op[0] = op[1] = op[2] = 0;
  const Bytes row = Row0(Rle116_Encode(ix.data(), op.data(), 43, 1, palette.data(), 43, 1));
  ASSERT_EQ(row.size(), 1u + 1 + 32 + 1 + 8 + 1);
  EXPECT_EQ(row[0], 0x05);
  EXPECT_EQ(row[1], 0xF8);
  EXPECT_EQ(row[34], 0x3E);
  EXPECT_EQ(row[43], 0x00);

  // An empty row is the end code alone; the header names the size.
  Bytes clear(10, 0);
  const Bytes empty = Rle116_Encode(clear.data(), clear.data(), 10, 1, palette.data(), 10, 1);
  EXPECT_EQ(Row0(empty), Bytes{0x00});
  EXPECT_EQ(empty[0], 10);
  EXPECT_EQ(empty[2], 1);

  // 128 translucent pixels after an opaque one: one control byte.
  Bytes ix2(129, 2), op2(129, 12);
  op2[0] = 31;
  const Bytes row2 = Row0(Rle116_Encode(ix2.data(), op2.data(), 129, 1, palette.data(), 129, 1));
  // The opaque pixel takes a control byte and an index. Each translucent pixel takes two bytes,
  // opacity before index, so 128 of them take 256.
  ASSERT_EQ(row2.size(), 2u + 1 + 256 + 1);
  EXPECT_EQ(row2[2], 0xFF);
  EXPECT_EQ(row2[3], 12);
  EXPECT_EQ(row2[4], 2);
}

TEST(Interlace, KeyColourSplitsTranslucentRuns) {
  auto palette = TestPalette();
  const int key = Rle116_KeyColour(palette.data());
  Bytes ix(6), op(6, 10);
  // Odd positions get the key colour and even ones index 1, so neighbours always differ in kind
  // and each step should end a run.
  for (int i = 0; i < 6; ++i) ix[i] = uint8_t(i % 2 ? key : 1);
  const Bytes row = Row0(Rle116_Encode(ix.data(), op.data(), 6, 1, palette.data(), 6, 1));
  // Runs of one pixel (control byte and a pair), but the leftmost pixel
  // joins the run beside it: 2 + 1 + 1 + 1 + 1 pixels, then the end.
  ASSERT_EQ(row.size(), 1u + 4 + 4 * 3 + 1);
  // Byte 0 is the control byte shared by the first two pixels, followed by their pairs, so the
  // indices sit at 2 and 4. From pixel 2 on, each takes three bytes starting at 5; its index is
  // the third, for example byte 7 for pixel 2.
  EXPECT_EQ(row[2], ix[0]);
  EXPECT_EQ(row[4], ix[1]);
  for (int i = 2; i < 6; ++i) EXPECT_EQ(row[5 + 3 * (i - 2) + 2], ix[i]) << i;
  // The leftmost pixel joins the run beside it whatever its colour.
  ix = {uint8_t(key), 1, 1};
  op = {10, 10, 10};
  EXPECT_EQ(Row0(Rle116_Encode(ix.data(), op.data(), 3, 1, palette.data(), 3, 1)).size(), 1u + 6 + 1);
}

TEST(Interlace, RowTableAndNarrowPictures) {
  const auto palette = TestPalette();
  Bytes ix(5, 3), op = {31, 0, 31, 31, 0};
  const Bytes s = Rle116_Encode(ix.data(), op.data(), 1, 5, palette.data(), 1, 5);
  ASSERT_TRUE(Rle116_Validate(s.data(), s.size()));
  // The row offsets start at byte 8, four bytes each, and count from the data of row 0: 0, then 3,
  // then 3 + 1 = 4.
  EXPECT_EQ(rle116::Get32(&s[8]), 0u);
  EXPECT_EQ(rle116::Get32(&s[12]), 3u);  // (opaque 1, index, end)
  EXPECT_EQ(rle116::Get32(&s[16]), 4u);  // the clear row is one byte
  // A hit is reported as 1, not as the opacity 31.
  for (int y = 0; y < 5; ++y) EXPECT_EQ(Rle116_HitTest(s.data(), s.size(), 0, y), op[y] ? 1 : 0) << y;
}

TEST(Interlace, HitTestCountsBoundaryPointsToTheRunBefore) {
  const auto palette = TestPalette();
  Bytes ix(12, 4), op(12, 31);
  // Pixels 0 to 4 are clear and 5 to 11 opaque. Point 5, where the opaque run begins, still counts
  // to the clear run, so 6 is the first hit. Point 40 lies past the width.
  for (int i = 0; i < 5; ++i) op[i] = 0;
  const Bytes s = Rle116_Encode(ix.data(), op.data(), 12, 1, palette.data(), 12, 1);
  EXPECT_EQ(Rle116_HitTest(s.data(), s.size(), 4, 0), 0);
  EXPECT_EQ(Rle116_HitTest(s.data(), s.size(), 5, 0), 0);
  EXPECT_EQ(Rle116_HitTest(s.data(), s.size(), 6, 0), 1);
  EXPECT_EQ(Rle116_HitTest(s.data(), s.size(), 40, 0), 0);
}

TEST(Interlace, DamagedSpritesAreRefusedOrDrawSafely) {
  BindSpriteLibrary();
  const auto palette = TestPalette();
  Bytes ix, op;
  Paint(9, 7, ix, op, [](int x, int y) { return std::pair{x + y, (x * 7 + y * 3) % 5 == 0 ? 0 : x % 3 ? 31 : 12}; });
  const Bytes good = Rle116_Encode(ix.data(), op.data(), 9, 7, palette.data(), 9, 7);
  ASSERT_TRUE(Rle116_Validate(good.data(), good.size()));
  // Every shorter prefix must be refused, so no length may pass just because the header arrived
  // whole.
  for (size_t n = 0; n < good.size(); ++n) EXPECT_FALSE(Rle116_Validate(good.data(), n)) << n;
  // The fixed seed makes the same 400 damaged sprites on each run, so a failure can be repeated.
  std::mt19937 rng(7);
  uint16_t colours[256];
  Color_ConvertPalette16(palette.data(), colours, 256);
  std::vector<uint16_t> target(16 * 12);
  for (int k = 0; k < 400; ++k) {
    Bytes bad = good;
    // The mask is 1 to 255 and never 0, so each step really changes its byte.
    for (int flips = 0; flips < 3; ++flips) bad[rng() % bad.size()] ^= uint8_t(1 + rng() % 255);
    if (!Rle116_Validate(bad.data(), bad.size())) continue;
    SprBlitParams p;
    p.data = bad.data();
    p.colours = colours;
    p.kind = 116;
    // The intact 9 x 7 sprite would fit at (3, 2), but a damaged header may state another size, so
    // the clip rectangle has to match the target buffer.
    p.clipBottom = 12, p.clipRight = 16;
    p.target = target.data();
    p.targetWidth = 16;
    Spr_Aff(&p, 3, 2);  // the sanitizers watch every access
    // The points run up to (19, 8) and so also fall outside the 9 x 7 picture.
    Rle116_HitTest(bad.data(), bad.size(), k % 20, k % 9);
  }
}

TEST(Interlace, ConvertsTheSurfaceImageInPlace) {
  std::vector<uint8_t> ix, op;
  Paint(8, 6, ix, op, [](int x, int) { return std::pair{5, x < 2 ? 0 : 31}; });
  auto image = MakePlainImage(8, 6, ix, op, -4, -6);
  CMap10 s;
  s.CreateSurfaces(32, 32);
  s.zoomLevel = 0;
  s.AttachWskImage(image.get(), nullptr);
  ASSERT_EQ(s.RLEInterlace(), 0);
  EXPECT_EQ(s.Sprite().kind, 116);
  EXPECT_EQ(s.GetFrameInfo().spriteKind, 116);
  // The runs now carry the opacity, so the separate plane is gone and its size is 0.
  EXPECT_EQ(s.GetPlane(0), nullptr);
  EXPECT_EQ(s.GetFrameInfo().planeSize[0], 0);
  const uint8_t* data = s.GetIndexPixels();
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(Rle116_Validate(data, size_t(s.GetFrameInfo().pixelSize)));
  EXPECT_EQ(s.Sprite().dataSize, s.GetFrameInfo().pixelSize);

  // A deeper picture is refused with a warning and left as it was.
  std::string warning;
  // The sink writes to the local string, so the old sink must be back in place before that string
  // goes out of scope.
  const auto old = platform::SetLogSink([&](platform::LogLevel, std::string_view t) { warning = t; });
  CMap10 deep;
  deep.AllocBuffers(4, 4, 16);
  EXPECT_EQ(deep.RLEInterlace(), -1);
  platform::SetLogSink(old);
  EXPECT_NE(warning.find("more than 8 bits"), std::string::npos);
  EXPECT_NE(deep.GetDeepPixels(), nullptr);
}

TEST(Interlace, EngineImagesBuildInTheLibraryForm) {
  CMap10 s;  // installs the converter
  auto pic = std::make_unique<CImage>(6, 4, 8, nullptr);
  const auto palette = TestPalette();
  pic->SetPalette(palette.data(), 256);
  std::fill_n(pic->GetIndexPixels(), 24, 3);
  pic->AllocOpacity(6, 4);
  std::fill_n(pic->GetPlane(0), 24, 31);
  CWskImage built({pic.get()}, true, 4, {}, {}, false);
  ASSERT_TRUE(built.IsLoaded()) << built.LastError();
  WskFrameInfo info;
  built.GetFrameInfo(&info);
  EXPECT_EQ(info.spriteKind, 116);
  CMap10 m;
  m.zoomLevel = 0;
  // In this form the hit test gives 1, while an image with a plain opacity plane gives the opacity
  // itself.
  EXPECT_EQ(m.GetPixelCollision(2, 2, &built), 1);
}

}  // namespace
