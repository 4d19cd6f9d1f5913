#include <gtest/gtest.h>

#include "codec/CodecTables.h"
#include "codec/DecoderState.h"
#include "tests/codec/TreeTestSupport.h"

using namespace codectest;

namespace {

uint16_t P(int x, int y) { return Mark(x, y, false); }
uint16_t T(int x, int y) { return Mark(x, y, true); }

void PutLe32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A record assembled byte by byte: head, then the four streams as given.
std::vector<uint8_t> HandRecord(int32_t quality, const std::vector<uint8_t>& flags, const std::vector<uint8_t>& vectors,
                                const std::vector<uint8_t>& spiral, const std::vector<uint8_t>& coeffs) {
  std::vector<uint8_t> r;
  const uint32_t f = 24, v = f + uint32_t(flags.size()), s = v + uint32_t(vectors.size()),
                 c = s + uint32_t(spiral.size()), e = c + uint32_t(coeffs.size());
  for (uint32_t x : {uint32_t(quality), f, v, s, c, e}) PutLe32(r, x);
  for (const auto* part : {&flags, &vectors, &spiral, &coeffs}) r.insert(r.end(), part->begin(), part->end());
  return r;
}

class CodecFrame : public ::testing::TestWithParam<int> {};

TEST_P(CodecFrame, SamePlaceAndSpiralOneKeepThePicture) {
  InitDecoder(GetParam(), 16);
  const Pic prev = Pattern(16, false);
  for (bool spiral : {false, true}) {
    vx6::CFrameRecordWriter w;
    for (int b = 0; b < 160; ++b) spiral ? (w.Code("00"), w.Spiral(1)) : w.Code("110");
    Pic target = Pattern(16, true);
    Decode(w.Finish(50), &prev, target);
    EXPECT_EQ(target.px, prev.px) << spiral;
  }
}

TEST_P(CodecFrame, SpiralZeroShiftsEveryBlockOnePixel) {
  InitDecoder(GetParam(), 16);
  const Pic prev = Pattern(16, false);
  vx6::CFrameRecordWriter w;
  // The last block keeps its place: its shifted source would leave the picture.
  for (int b = 0; b < 159; ++b) w.Code("00"), w.Spiral(0);
  w.Code("110");
  Pic target = Pattern(16, true);
  Decode(w.Finish(50), &prev, target);
  // Past column 639 the source runs on into the next row.
  EXPECT_TRUE(RegionIs(target, 0, 0, 632, 16, [&](int x, int y) { return prev.linear(y * 640 + x + 1); }));
  EXPECT_TRUE(RegionIs(target, 632, 0, 8, 8, [&](int x, int y) { return prev.linear(y * 640 + x + 1); }));
  EXPECT_EQ(target.at(639, 0), P(0, 1));
}

TEST_P(CodecFrame, LargeVectorsWrapAroundTheRow) {
  InitDecoder(GetParam(), 16);
  const Pic prev = Pattern(16, false);
  vx6::CFrameRecordWriter w;
  // Block (0, 8): dxcode 136 gives column -8, wrapped to 632; block (632, 8):
  // dxcode 0 gives column 760, wrapped to 120.
  for (int b = 0; b < 160; ++b) {
    if (b == 80) {
      w.Code("010 000"), w.Vector(136 << 7 | 64);
    } else if (b == 159) {
      w.Code("010 000"), w.Vector(0 << 7 | 64);
    } else {
      w.Code("110");
    }
  }
  Pic target = Pattern(16, true);
  Decode(w.Finish(50), &prev, target);
  EXPECT_TRUE(RegionIs(target, 0, 8, 8, 8, [](int x, int y) { return P(632 + x, y); }));
  EXPECT_TRUE(RegionIs(target, 632, 8, 8, 8, [](int x, int y) { return P(120 + x - 632, y); }));
}

TEST_P(CodecFrame, SpiralIndexesPackTwoIntoThreeBytes) {
  InitDecoder(GetParam(), 16);
  codec::CodecTables t;
  codec::Codec_BuildOffsetTables(t);
  // Blocks 0, 1, 2 take spiral indexes 0x105, 2 and 3; all others keep their place.
  vx6::CFrameRecordWriter flagsOnly;
  flagsOnly.Code("00 00 00");
  for (int b = 3; b < 160; ++b) flagsOnly.Code("110");
  const auto built = flagsOnly.Finish(50);
  const std::vector<uint8_t> flags(built.begin() + 24, built.end());
  // 0x105 and 2: 05 | 1 + (2 << 4) | 00; then 3 and a second half never read.
  const std::vector<uint8_t> spiral = {0x05, 0x21, 0x00, 0x03, 0xF0, 0xAB};
  const auto record = HandRecord(50, flags, {}, spiral, {});
  const Pic prev = Pattern(16, false);
  Pic target = Pattern(16, true);
  Decode(record, &prev, target);
  // 0x105 = 261 is the 63rd position of ring 8 (323 down to 256), which
  // starts at (9, 9): 17 left, 17 up, 17 right, then down from (9, -8):
  // the twelfth step down is (9, 3).
  ASSERT_EQ(t.spiral[0x105], 3 * 640 + 9);
  EXPECT_TRUE(RegionIs(target, 0, 0, 8, 8, [](int x, int y) { return P(x + 9, y + 3); }));
  EXPECT_TRUE(RegionIs(target, 8, 0, 8, 8, [](int x, int y) { return P(x, y + 1); }));
  EXPECT_TRUE(RegionIs(target, 16, 0, 8, 8, [](int x, int y) { return P(x + 1, y + 1); }));
  // The writer packs the same bytes.
  vx6::CFrameRecordWriter w;
  for (uint16_t i : {0x105, 2, 3}) w.Spiral(i);
  const auto packed = w.Finish(50);
  EXPECT_EQ(std::vector<uint8_t>(packed.begin() + 24, packed.begin() + 27),
            std::vector<uint8_t>(spiral.begin(), spiral.begin() + 3));
  EXPECT_EQ(packed[27], 0x03);
}

TEST_P(CodecFrame, HeadFieldsAreLittleEndian) {
  InitDecoder(GetParam(), 8);
  // Intra, quality -50 (0xFFFFFFCE); flag words 0xC0000000 ("110") for the 80 blocks: 240 bits, 8 words.
  std::vector<uint8_t> flags;
  vx6::CFrameRecordWriter f;
  for (int b = 0; b < 80; ++b) f.Code("110");
  const auto built = f.Finish(-50);
  flags.assign(built.begin() + 24, built.begin() + 24 + 32);
  EXPECT_EQ(flags[3], 0xDB);  // 110 110 11: the first word's top byte, stored last
  // Each block: Y DC 10 (high nibble 0, low 10), token 0; Cb and Cr DC 0,
  // token 0. Nine symbols, low nibble of each byte first.
  std::vector<uint8_t> coeffs;
  std::vector<int> nibbles;
  for (int b = 0; b < 80; ++b) nibbles.insert(nibbles.end(), {0, 10, 0, 0, 0, 0, 0, 0, 0});
  coeffs.assign((nibbles.size() + 1) / 2, 0);
  for (size_t i = 0; i < nibbles.size(); ++i) coeffs[i / 2] |= nibbles[i] << (i % 2 ? 4 : 0);
  const auto record = HandRecord(-50, flags, {}, {}, coeffs);
  EXPECT_EQ(record[0], 0xCE);
  EXPECT_EQ(record[3], 0xFF);
  Pic target(8, 0x1234);
  Decode(record, nullptr, target);
  const uint16_t want = GetParam() == 16 ? 0x94B2 : 0x4A52;
  EXPECT_TRUE(RegionIs(target, 0, 0, 640, 8, [&](int, int) { return want; }));
}

TEST_P(CodecFrame, InvalidCodeStopsTheFrame) {
  InitDecoder(GetParam(), 16);
  const Pic prev = Pattern(16, false);
  Pic target = Pattern(16, true);
  Decode(TreeRecord(false, [](auto& w) { w.Code("1111"); }), &prev, target);
  // Everything before the block is decoded; the block and all after it keep what they held.
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 640; ++x) {
      const bool before = y < 8 || x < 8;
      ASSERT_EQ(target.at(x, y), before ? P(x, y) : T(x, y)) << x << "," << y;
    }
  }
}

TEST_P(CodecFrame, FullHeightVisitsSixtyRowsOfEighty) {
  InitDecoder(GetParam(), 480);
  const Pic prev = Pattern(480, false);
  for (int blocks : {4800, 4799}) {
    vx6::CFrameRecordWriter w;
    for (int b = 0; b < blocks; ++b) w.Code("110");
    Pic target(480, 0x7777);
    Decode(w.Finish(50), &prev, target);
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) {
        const bool last = x >= 632 && y >= 472;
        ASSERT_EQ(target.at(x, y), blocks == 4799 && last ? 0x7777 : prev.at(x, y)) << blocks;
      }
    }
  }
}

TEST(CodecFrameLifecycle, NothingHappensBeforeInit) {
  codec::DecoderState fresh;
  const auto record = TreeRecord(false, [](auto& w) { w.Code("110"); });
  Pic prev(16, 0x1111), target(16, 0x2222);
  codec::Codec_DecodeFrame(fresh, record.data(), reinterpret_cast<const uint8_t*>(prev.px.data()),
                           reinterpret_cast<uint8_t*>(target.px.data()));
  EXPECT_EQ(target.px, Pic(16, 0x2222).px);
}

TEST(CodecFrameLifecycle, RefusedInitKeepsTheTables) {
  InitDecoder(16, 8);
  const unsigned char bad[64] = {'Z', 'M', 'V', '6', 'x'};
  EXPECT_EQ(ZMVPI_Init(15, 16, 640, bad), 0);
  EXPECT_EQ(ZMVPI_Init(15, 16, 512, MovieHeader()), 0);
  // Still RGB565 and height 8.
  vx6::CFrameRecordWriter w;
  for (int b = 0; b < 80; ++b) w.Code("110"), vx6::WriteFlatBlock(w, 10, 0, 0);
  Pic target(16, 0x5555);
  Decode(w.Finish(-50), nullptr, target);
  EXPECT_TRUE(RegionIs(target, 0, 0, 640, 8, [](int, int) { return 0x94B2; }));
  EXPECT_TRUE(RegionIs(target, 0, 8, 640, 8, [](int, int) { return 0x5555; }));
}

INSTANTIATE_TEST_SUITE_P(Formats, CodecFrame, ::testing::Values(16, 15),
                         [](const auto& info) { return info.param == 16 ? "Rgb565" : "Rgb555"; });

}  // namespace
