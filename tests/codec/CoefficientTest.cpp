#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "codec/CodecTables.h"
#include "codec/TransformBlock.h"

namespace {

using codec::CoeffBlock;

// Unit multipliers, so each coefficient is the value its token stored.
struct Fixture {
  codec::CodecTables tables;
  codec::Quantiser unit;
  Fixture() {
    codec::Codec_BuildBitTables(tables);
    for (auto& comp : unit.mul)
      for (int& m : comp) m = 1;
  }
};

Fixture& F() {
  static auto f = std::make_unique<Fixture>();
  return *f;
}

std::vector<uint8_t> Pack(const std::vector<int>& symbols) {
  std::vector<uint8_t> bytes((symbols.size() + 1) / 2, 0);
  for (size_t i = 0; i < symbols.size(); ++i) bytes[i / 2] |= (symbols[i] & 15) << (i % 2 ? 4 : 0);
  return bytes;
}

// Zigzag position -> value of the Y component, the other two holding a DC of 0.
using Values = std::map<int, int>;

struct Case {
  const char* name;
  std::vector<int> ySymbols;  // the Y component's symbols
  Values expect;
};

const int kZig[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
                      41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
                      30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

void Check(const Case& c) {
  std::vector<int> symbols = c.ySymbols;
  const size_t yCount = symbols.size();
  symbols.insert(symbols.end(), {0, 0, 0, 0, 0, 0});  // Cb and Cr: DC 0, end
  const auto bytes = Pack(symbols);
  codec::SymbolReader in(bytes.data(), bytes.size());
  CoeffBlock out;
  ASSERT_TRUE(codec::Codec_DecodeCoefficients(in, F().unit, F().tables, out)) << c.name;
  EXPECT_EQ(in.Position(), yCount + 6) << c.name;
  uint16_t mask = 0;
  for (int i = 0; i < 64; ++i) {
    const auto it = c.expect.find(i);
    const int want = it == c.expect.end() ? 0 : it->second;
    EXPECT_EQ(out.c[codec::kY][kZig[i]], want) << c.name << " at zigzag " << i;
    if (it != c.expect.end()) mask |= (1 << (8 + kZig[i] / 8)) | (1 << (kZig[i] % 8));
  }
  EXPECT_EQ(out.mask[codec::kY], mask) << c.name;
  EXPECT_EQ(out.mask[codec::kCb], 0x0101);
  EXPECT_EQ(out.mask[codec::kCr], 0x0101);
}

TEST(CodecCoefficients, EveryTokenStoresWhatItSays) {
  const Case cases[] = {
      {"DC only, high nibble first", {0x7, 0xB, 0}, {{0, 0x7B}}},
      {"negative DC", {0x8, 0x0, 0}, {{0, -128}}},
      {"token 1 skips five", {0, 5, 1, 2, 0}, {{0, 5}, {7, 1}}},
      {"token 2: one zero, +1", {0, 1, 2, 0}, {{0, 1}, {2, 1}}},
      {"token 3: one zero, -1", {0, 1, 3, 0}, {{0, 1}, {2, -1}}},
      {"token 4: two zeros, +1", {0, 1, 4, 0}, {{0, 1}, {3, 1}}},
      {"token 5: two zeros, -1", {0, 1, 5, 0}, {{0, 1}, {3, -1}}},
      {"token 6: three zeros, +1", {0, 1, 6, 0}, {{0, 1}, {4, 1}}},
      {"token 7: three zeros, -1", {0, 1, 7, 0}, {{0, 1}, {4, -1}}},
      // r = 3: one zero, five two-bit values from three symbols (codes 0 1 | 2 3 | 1 x).
      {"token 8, odd count",
       {0, 1, 8, 3, 0b0001, 0b1011, 0b0111, 0},
       {{0, 1}, {2, 1}, {3, 2}, {4, -2}, {5, -1}, {6, 2}}},
      // r = 4: two zeros, two values from one symbol.
      {"token 8, even count", {0, 1, 8, 4, 0b1100, 0}, {{0, 1}, {3, -1}, {4, 1}}},
      // r = 12: four zeros, one four-bit value.
      {"token 9, one value", {0, 1, 9, 12, 0x8, 0}, {{0, 1}, {5, -8}}},
      {"token 9, four values", {0, 1, 9, 3, 0x0, 0x7, 0xF, 0x9, 0}, {{0, 1}, {2, 1}, {3, 8}, {4, -1}, {5, -7}}},
      {"token 10", {0, 1, 10, 0b0110, 0}, {{0, 1}, {1, 2}, {2, -2}}},
      {"token 11", {0, 1, 11, 0x3, 0}, {{0, 1}, {1, 4}}},
      {"token 12", {0, 1, 12, 0xC, 0x4, 0}, {{0, 1}, {1, -4}, {2, 5}}},
      {"token 13", {0, 1, 13, 0x0, 0x1, 0xE, 0}, {{0, 1}, {1, 1}, {2, 2}, {3, -2}}},
      {"token 14 skips one", {0, 1, 14, 14, 11, 0, 0}, {{0, 1}, {3, 1}}},
      {"token 15 literal", {0, 1, 15, 0x9, 0xC, 0}, {{0, 1}, {1, -100}}},
      {"a literal zero still marks its place", {0, 1, 14, 15, 0, 0, 0}, {{0, 1}, {2, 0}}},
  };
  for (const Case& c : cases) Check(c);
}

TEST(CodecCoefficients, ValueOnTheLastPositionEndsTheComponent) {
  // Twelve skips of five bring p to 61; token 13 stores 61, 62, 63: no token 0 follows.
  std::vector<int> y = {0, 1};
  for (int i = 0; i < 12; ++i) y.push_back(1);
  y.insert(y.end(), {13, 0, 1, 2});
  Check({"ends at 63", y, {{0, 1}, {61, 1}, {62, 2}, {63, 3}}});
}

TEST(CodecCoefficients, SkipToTheEndStillNeedsTheEndToken) {
  std::vector<int> y = {0, 1};
  for (int i = 0; i < 12; ++i) y.push_back(1);  // p = 61
  // 62 gets 5; token 14 at 63 brings p to 64 without ending: token 0 still comes.
  y.insert(y.end(), {14, 11, 4, 14, 0});
  Check({"token 14 at 63", y, {{0, 1}, {62, 5}}});
}

TEST(CodecCoefficients, TheNextBlockStartsRightAfter) {
  // Two blocks back to back, with no alignment between them.
  std::vector<int> symbols = {0, 1, 2, 0, 0, 2, 0, 0, 3, 0, 0, 4, 0, 0, 5, 0, 0, 6, 0};
  const auto bytes = Pack(symbols);
  codec::SymbolReader in(bytes.data(), bytes.size());
  CoeffBlock a, b;
  ASSERT_TRUE(codec::Codec_DecodeCoefficients(in, F().unit, F().tables, a));
  EXPECT_EQ(in.Position(), 10u);
  ASSERT_TRUE(codec::Codec_DecodeCoefficients(in, F().unit, F().tables, b));
  EXPECT_EQ(a.c[codec::kY][8], 1);
  EXPECT_EQ(a.c[codec::kCb][0], 2);
  EXPECT_EQ(a.c[codec::kCr][0], 3);
  EXPECT_EQ(b.c[codec::kY][0], 4);
  EXPECT_EQ(b.c[codec::kCr][0], 6);
}

TEST(CodecCoefficients, DamagedStreamsFail) {
  std::vector<int> past = {0, 1};
  for (int i = 0; i < 12; ++i) past.push_back(1);                  // p = 61
  past.insert(past.end(), {14, 14, 14, 11, 0, 0, 0, 0, 0, 0, 0});  // p = 64, then a value
  std::vector<int> endless = {0, 1};
  for (int i = 0; i < 400; ++i) endless.push_back(1);
  endless.insert(endless.end(), {2, 0, 0, 0, 0, 0, 0});
  const std::vector<int> cases[] = {
      {},                  // nothing at all
      {0},                 // half a DC
      {0, 1},              // no token
      {0, 1, 13, 0, 1},    // token 13 short of a value
      {0, 1, 15, 3},       // literal short of a nibble
      {0, 1, 8, 3, 0, 0},  // token 8 short of a symbol
      past,                // a value past the last position
      endless,             // skips far past the end, then a value
  };
  for (const auto& symbols : cases) {
    const auto bytes = Pack(symbols);  // an odd count gets a padding nibble 0
    codec::SymbolReader in(bytes.data(), bytes.size());
    CoeffBlock out;
    EXPECT_FALSE(codec::Codec_DecodeCoefficients(in, F().unit, F().tables, out)) << symbols.size();
  }
}

TEST(CodecCoefficients, MultipliersApplyByZigzagPosition) {
  codec::Quantiser q{};
  codec::Codec_SetQuality(q, 50);
  const auto bytes = Pack({0, 2, 11, 1, 0, 0, 0, 0, 0, 0, 0});
  codec::SymbolReader in(bytes.data(), bytes.size());
  CoeffBlock out;
  ASSERT_TRUE(codec::Codec_DecodeCoefficients(in, q, F().tables, out));
  EXPECT_EQ(out.c[codec::kY][0], 2 * 32);
  EXPECT_EQ(out.c[codec::kY][1], 2 * ((11 * 22725) >> 13));
}

}  // namespace
