#include <gtest/gtest.h>

#include <utility>

#include "tests/codec/CodecTestSupport.h"
#include "tools/vx6/FlatColour.h"
#include "tools/vx6/MovieFrameEncoder.h"

using namespace codectest;

namespace {

constexpr int kHeight = 48;  // six rows of blocks
constexpr int kQuality = 90;

// A picture made of flat 8 x 8 blocks.
struct Scene {
  uint16_t block[kHeight / 8][80];
  explicit Scene(uint16_t fill) {
    for (auto& row : block)
      for (auto& b : row) b = fill;
  }
  Pic Picture() const {
    Pic p(kHeight);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) p.at(x, y) = block[y / 8][x / 8];
    return p;
  }
};

class CodecSequence : public ::testing::TestWithParam<int> {};

TEST_P(CodecSequence, IntraThenInterPicturesDecodeToTheScenes) {
  const int format = GetParam();
  const uint16_t grey = format == 16 ? 0x8410 : 0x4210;
  const uint16_t red = format == 16 ? 0xF800 : 0x7C00;
  const uint16_t green = format == 16 ? 0x07C0 : 0x03C0;
  const uint16_t blue = 0x001F;
  for (uint16_t c : {grey, red, green, blue}) {
    bool exact = false;
    vx6::FindFlatColour(c, kQuality, format, &exact);
    ASSERT_TRUE(exact) << std::hex << c;
  }

  Scene first(grey);
  for (int r = 1; r <= 3; ++r)
    for (int b = 2; b <= 4; ++b) first.block[r][b] = red;
  for (int b = 0; b < 80; ++b) first.block[5][b] = b % 2 ? green : blue;

  // The square moves one block to the right.
  Scene second = first;
  for (int r = 1; r <= 3; ++r) second.block[r][2] = grey, second.block[r][5] = red;

  // The whole picture scrolls 8 pixels to the left, wrapping around.
  Scene third(grey);
  for (int r = 0; r < 6; ++r)
    for (int b = 0; b < 80; ++b) third.block[r][b] = second.block[r][(b + 1) % 80];

  // Two blocks change colour.
  Scene fourth = third;
  fourth.block[0][0] = blue;
  fourth.block[4][79] = green;

  InitDecoder(format, kHeight);
  vx6::CMovieFrameEncoder encoder(kHeight, format, kQuality);
  // Two buffers take turns, as the movie player's ring does.
  Pic a(kHeight, 0x1234), b(kHeight, 0x4321);
  Pic* prev = &a;
  Pic* cur = &b;
  auto step = [&](const std::vector<uint8_t>& record, const Scene& expect, const char* what) {
    Decode(record, prev, *cur);
    EXPECT_EQ(cur->px, expect.Picture().px) << what;
    std::swap(prev, cur);
  };

  step(encoder.Intra(first.Picture().px.data()), first, "intra picture");
  step(encoder.Inter(second.Picture().px.data()), second, "moved square");

  vx6::CFrameRecordWriter scroll;
  // Large vectors from the previous picture: dxcode 120 takes column bx + 8,
  // dycode 64 the same rows; the last column of blocks wraps to column 0.
  for (int n = 0; n < 6 * 80; ++n) scroll.Code("010 000"), scroll.Vector(120 << 7 | 64);
  step(scroll.Finish(kQuality), third, "scrolled picture");

  encoder.SetDecoded(third.Picture().px.data());
  const auto record = encoder.Inter(fourth.Picture().px.data());
  step(record, fourth, "two blocks replaced");
  // Only the two changed blocks carry coefficients: 478 same-place codes and 2 transform codes.
  EXPECT_EQ(record.size(), 24u + (478 * 3 + 2 * 3 + 31) / 32 * 4 + (2 * 9 + 1) / 2);
}

TEST_P(CodecSequence, IntraCopiesRepeatedBlocksFromTheLeft) {
  const int format = GetParam();
  InitDecoder(format, 8);
  vx6::CMovieFrameEncoder encoder(8, format, kQuality);
  Scene s(format == 16 ? 0x8410 : 0x4210);
  const Pic picture = [&] {
    Pic p(8);
    for (int x = 0; x < kWidth; ++x)
      for (int y = 0; y < 8; ++y) p.at(x, y) = s.block[0][0];
    return p;
  }();
  const auto record = encoder.Intra(picture.px.data());
  // One transform block, then 79 copies of the block to the left.
  EXPECT_EQ(record.size(), 24u + (3 + 79 * 5 + 31) / 32 * 4 + 79 * 2 + (9 + 1) / 2);
  Pic target(8, 0);
  Decode(record, nullptr, target);
  EXPECT_EQ(target.px, picture.px);
}

INSTANTIATE_TEST_SUITE_P(Formats, CodecSequence, ::testing::Values(16, 15),
                         [](const auto& info) { return info.param == 16 ? "Rgb565" : "Rgb555"; });

}  // namespace
