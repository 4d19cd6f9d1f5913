// Images viewing engine images, and engine images built from images.
#include <gtest/gtest.h>

#include <vector>

#include "gfx/ColorQuantizer.h"
#include "gfx/Image.h"
#include "gfx/PixelFormat.h"
#include "gfx/WskImage.h"
#include "gfx/WskWriter.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Builds a three-frame file in memory whose frames can be told apart: frame n, counted from 0,
// holds 4 x 3 pixels of index n + 1 and the hot spot (-n, -2n).
Bytes ThreeFrames() {
  WskFileData f;
  f.palette.assign(768, 0);
  for (int k = 0; k < 256; ++k) f.palette[3 * k + 2] = uint8_t(k);
  for (int n = 0; n < 3; ++n) {
    Bytes px(12, uint8_t(n + 1)), op(12, 31);
    op[0] = 0;
    f.frames.push_back(Wsk_MakeFrame8(4, 3, px, op, -n, -2 * n, false));
  }
  return Wsk_Write(f);
}

TEST(ImageWsk, AttachedImageFollowsTheFrames) {
  CWskImage wsk;
  ASSERT_TRUE(wsk.LoadFromMemory(ThreeFrames()));
  CImage img(&wsk, nullptr);
  EXPECT_EQ(img.GetSourceKind(), CImage::kSourceWsk);
  EXPECT_EQ(img.GetAnimationState(), CImage::kStateFrames);
  EXPECT_EQ(img.GetFrameCount(), 3);
  EXPECT_EQ(img.GetBits(), 8);
  EXPECT_EQ(img.GetIndexPixels()[0], 1);
  EXPECT_NE(img.GetColourTable(), nullptr);
  EXPECT_TRUE(img.IsPlanePacked(0));
  // Frame numbers count from 1, so the step leads from frame 1 to frame 2, built with n = 1: index
  // 2 and hot spot (-1, -2).
  img.NextFrame();
  EXPECT_EQ(img.GetCurrentFrame(), 2);
  EXPECT_EQ(img.GetIndexPixels()[0], 2);
  EXPECT_EQ(img.GetFrameInfo().hotY, -2);
  img.SetHotSpot(7, 8);
  EXPECT_EQ(img.GetFrameInfo().hotX, 7);
  img.Rewind();
  EXPECT_EQ(img.GetCurrentFrame(), 1);
  EXPECT_EQ(img.SetFrame(3), 1);
  img.SetPlayDirection(1);
  EXPECT_EQ(img.GetPlayDirection(), 1);
}

TEST(ImageWsk, BuildFromImagesRoundTrip) {
  std::vector<std::unique_ptr<CImage>> pics;
  uint8_t pal[768];
  // Each group of three equal bytes is one grey, so entry e becomes (e, e, e).
  for (int k = 0; k < 768; ++k) pal[k] = uint8_t(k / 3);
  for (int n = 0; n < 3; ++n) {
    auto img = std::make_unique<CImage>(6, 4, 8, nullptr);
    img->SetPalette(pal, 256);
    // Pixel k of picture n is 10n + k, so the first pixel names the picture: 20 belongs to the
    // third.
    for (int k = 0; k < 24; ++k) img->GetIndexPixels()[k] = uint8_t(10 * n + k);
    img->AllocOpacity(6, 4);
    std::fill_n(img->GetPlane(0), 24, 31);
    // The smaller planes are built from plane 0, so it has to be filled first.
    img->BuildOpacityPyramid();
    img->FrameInfo().hotX = n;
    pics.push_back(std::move(img));
  }
  // The list only borrows the pictures; pics owns them and must outlive the builds below.
  std::vector<const CImage*> list;
  for (auto& p : pics) list.push_back(p.get());
  for (int type : {0, 1}) {
    CWskImage built(list, true, type, {5, 0, 0, 0}, {1, 0, 0, 0}, type == 1);
    ASSERT_TRUE(built.IsLoaded()) << built.LastError();
    EXPECT_EQ(built.GetFrameCount(), 3);
    EXPECT_EQ(built.GetSoundSample(0), 5);
    built.GoToFrame(3);
    WskFrameInfo info;
    built.GetFrameInfo(&info);
    EXPECT_EQ(info.hotX, 2);
    EXPECT_EQ(built.GetPicture()[0], type == 0 ? 20 : 0);
    EXPECT_EQ(info.planeSize[1], 4);  // two rows of (3, 31)
  }
  // The library-form types need the sprite converter (drawing surfaces install it).
  CWskImage::SetSpriteConverter(nullptr);
  // The converter belongs to the class, not to one image, so it stays cleared after this test. A
  // test that needs it has to create a drawing surface first.
  CWskImage lib;
  EXPECT_FALSE(lib.BuildFromImages(list, true, 4, {}, {}));
  EXPECT_FALSE(lib.BuildFromImages({}, true, 0, {}, {}));
}

TEST(ImageWsk, LoadWskFileOwnsItsImage) {
  CImage img;
  EXPECT_FALSE(img.LoadFile("nothing.wsk", 0, 0, 0, 0));
  EXPECT_FALSE(img.LoadFile("plain.txt", 0, 0, 0, 0));
  EXPECT_EQ(img.GetWskImage(), nullptr);
}

TEST(ImageTools, CropAndFit) {
  CImage img(20, 10, 24, nullptr);
  img.AllocOpacity(20, 10);
  // The only opaque pixels are x 5 to 8 and y 3 to 5, a block of 4 x 3.
  for (int y = 3; y < 6; ++y)
    for (int x = 5; x < 9; ++x) img.GetPlane(0)[y * 20 + x] = 31;
  int rx = -1, ry = -1;
  EXPECT_EQ(img.CropAndFitToGrid(&rx, &ry, 1, 0, 0), 1);
  EXPECT_EQ(rx, 0);
  // The crop leaves one pixel around the block: 4 + 2 by 3 + 2. Its top left corner is then (4, 2)
  // in the old picture, which is where the 4 and the 2 in the hot spot come from.
  EXPECT_EQ(img.GetWidth(), 6);
  EXPECT_EQ(img.GetHeight(), 5);
  EXPECT_EQ(img.GetFrameInfo().hotX, 4 - 296);
  EXPECT_EQ(img.GetFrameInfo().hotY, 2 - 240);
  EXPECT_TRUE(img.IsPlanePacked(0));
  // This picture has no opacity plane, so there is nothing to crop by and the call returns 0.
  CImage none(4, 4, 24, nullptr);
  EXPECT_EQ(none.CropAndFitToGrid(&rx, &ry, 0, 0, 0), 0);
}

// The left four columns are one unmasked colour and the right four a masked one, so in row 0 pixel
// 0 stands for the unmasked half and pixel 4 for the masked half. With 16 entries of which 4 are
// set apart, masked pixels must land in 12 to 15 and the others below 12.
TEST(Quantizer, SharedPaletteKeepsMaskedColoursOnTop) {
  const int w = 8, h = 8;
  Bytes px(size_t(w) * h * 3), mask(size_t(w) * h, 0);
  for (int k = 0; k < w * h; ++k) {
    const bool marked = (k % w) >= 4;
    px[3 * k] = marked ? 200 : 20;
    px[3 * k + 1] = marked ? 40 : 160;
    px[3 * k + 2] = marked ? 40 : 30;
    mask[k] = marked ? 100 : 0;
  }
  WskFrameInfo info;
  info.width = w;
  info.height = h;
  info.bits = 24;
  CSharedPaletteQuantizer q(50, 4, 16);
  q.AddImages(px.data(), info, mask.data(), info, nullptr);
  q.BuildPalettes();
  const Bytes result = q.RemapBoth(0);
  ASSERT_EQ(result.size(), size_t(w * h));
  EXPECT_GE(result[4], 12);  // a marked pixel uses the top entries 12..15
  EXPECT_LT(result[4], 16);
  EXPECT_LT(result[0], 12);
  const uint8_t* pal = q.GetPalette();
  ASSERT_NE(pal, nullptr);
  EXPECT_EQ(pal[3 * result[4]], pal[3 * result[4] + 1]);  // shown grey
}

}  // namespace
