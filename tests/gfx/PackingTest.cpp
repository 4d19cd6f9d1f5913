/*
 * Tests the two packing schemes: the LZ packer with its plain and checked expanders, and the
 * encoder that writes count and value pairs. Short inputs are compared with exact bytes, while
 * longer ones must come back unchanged after packing and expanding. The plain expanders trust
 * their input, so damaged streams go only to the checking functions. The LZ packer runs both
 * through its vector form and over tables set by the caller, and both results must expand to the
 * input.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "gfx/Packing.h"
#include "gfx/RleEncoder.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The full search over tables of our own, as a game tool would call it.
Bytes PackDirect(const Bytes& in) {
  // The tables are filled with 7 instead of 0, so the packer can't rely on the caller having
  // cleared them.
  std::vector<int32_t> head(65536, 7), chain(in.size() + 1, 7);
  Bytes out(Gfx_LzBound(in.size()));
  Gfx_SetLzTables(head.data(), chain.data());
  out.resize(size_t(Gfx_PackLz(in.data(), out.data(), int(in.size()))));
  // The tables are local, so the packer must let go of them before they are freed.
  Gfx_SetLzTables(nullptr, nullptr);
  return out;
}

Bytes Unpack(const Bytes& packed, size_t expected) {
  // The expander isn't told the size of the output, so there are 16 spare bytes. Cutting to the
  // returned length makes a wrong length show up in the comparison.
  Bytes out(expected + 16, 0xCD);
  const int n = Gfx_UnpackLz(packed.data(), out.data(), int(packed.size()));
  out.resize(size_t(n));
  return out;
}

TEST(Lz, HandMadeStreamExpands) {
  const Bytes s = {0x00, 0x00, 0x00, 0xC5, 0x41, 0x42, 0xFE, 0x00, 0x00, 0x00};
  // After the two literals the reference goes back 2 and copies 3 bytes. The last of them is a
  // byte that the same copy has just written, so the copy must run forwards byte by byte.
  EXPECT_EQ(Unpack(s, 5), (Bytes{0x41, 0x42, 0x41, 0x42, 0x41}));
  // With no output buffer the checked expander only measures the result.
  EXPECT_EQ(Gfx_UnpackLzChecked(s.data(), s.size(), nullptr, 100), 5);
}

TEST(Lz, PackerWritesTheExpectedBytes) {
  const Bytes five = {0x41, 0x42, 0x41, 0x42, 0x41};
  // The reference here covers only two bytes, because the last byte of the input is always written
  // as a literal. That makes the stream one byte longer than the handmade one.
  EXPECT_EQ(PackDirect(five), (Bytes{0x00, 0x00, 0x80, 0xC2, 0x41, 0x42, 0xFE, 0x41, 0x00, 0x00, 0x00}));
  EXPECT_EQ(Gfx_PackLzToVector(five.data(), five.size()), PackDirect(five));
  const Bytes zeros(300, 0);
  const Bytes packed = PackDirect(zeros);
  EXPECT_EQ(packed, (Bytes{0x00, 0x00, 0x00, 0xAD, 0x00, 0xF8, 0xFF, 0xFF, 0xF8, 0xFF, 0x27, 0x00, 0x00, 0x00, 0x00}));
  EXPECT_EQ(Unpack(packed, 300), zeros);
  // Even an empty input gives a stream with its end mark, so the result is never empty.
  EXPECT_EQ(Gfx_PackLzToVector(nullptr, 0).size(), 7u);
  EXPECT_EQ(PackDirect({}).size(), 7u);
}

TEST(Lz, FarReferences) {
  // A short reference 256 back (o = 0).
  Bytes input(258);
  for (int i = 0; i < 256; ++i) input[i] = uint8_t(i);
  input[256] = 0;
  input[257] = 1;  // "0 1" repeats from 256 back, but the last byte is never in a reference
  const Bytes p = Gfx_PackLzToVector(input.data(), input.size());
  EXPECT_EQ(Unpack(p, input.size()), input);
  // Long reference w = 9: length 3 from 8191 back.
  Bytes big(8200);
  std::mt19937 rng(1);
  for (auto& b : big) b = uint8_t(rng());
  // The three bytes are repeated at 8191, so the distance is 8191 - 0. Random data around them
  // leaves hardly any other repeats to use.
  big[8191] = big[0];
  big[8192] = big[1];
  big[8193] = big[2];
  const Bytes q = Gfx_PackLzToVector(big.data(), big.size());
  EXPECT_EQ(Unpack(q, big.size()), big);
}

TEST(Lz, RoundTripsAndBound) {
  std::mt19937 rng(7);
  // The set runs from nothing and single bytes to 70000 equal ones. The random bytes below hardly
  // shrink, which is what puts the size bound to the test.
  std::vector<Bytes> inputs = {{}, {0x55}, {1, 2}, Bytes(5000, 9), Bytes(70000, 0)};
  Bytes random(4097), mixed;
  for (auto& b : random) b = uint8_t(rng());
  inputs.push_back(random);
  // Of each 185 bytes the first 37 are random and the rest repeat with period 13, so literals and
  // references alternate.
  for (int i = 0; i < 3000; ++i) mixed.push_back(uint8_t((i / 37) % 5 == 0 ? rng() : i % 13));
  inputs.push_back(mixed);
  Bytes text;
  for (int i = 0; i < 200; ++i) {
    const std::string w = "orlo " + std::to_string(i % 17) + " ";
    text.insert(text.end(), w.begin(), w.end());
  }
  inputs.push_back(text);
  for (const Bytes& in : inputs) {
    const Bytes p = Gfx_PackLzToVector(in.data(), in.size());
    EXPECT_LE(p.size(), Gfx_LzBound(in.size()));
    EXPECT_EQ(Unpack(p, in.size()), in) << in.size();
    // The buffer is exactly as long as the result, so the checked expander must accept a full
    // output and refuse only what goes beyond it.
    Bytes checked(in.size());
    EXPECT_EQ(Gfx_UnpackLzChecked(p.data(), p.size(), checked.data(), checked.size()), int64_t(in.size()));
    EXPECT_EQ(checked, in);
    // The full search over the caller's tables: also the identity.
    const Bytes direct = PackDirect(in);
    EXPECT_LE(direct.size(), Gfx_LzBound(in.size()));
    EXPECT_EQ(Unpack(direct, in.size()), in);
  }
}

TEST(Lz, CheckedExpanderRefusesDamage) {
  const Bytes good = {0x00, 0x00, 0x00, 0xC5, 0x41, 0x42, 0xFE, 0x00, 0x00, 0x00};
  // Truncated at every length.
  for (size_t n = 0; n < good.size(); ++n) EXPECT_EQ(Gfx_UnpackLzChecked(good.data(), n, nullptr, 100), -1) << n;
  // Too small an output.
  Bytes out(4);
  // The stream expands to 5 bytes and there is room for 4. The error value is -1 because 0 is the
  // proper length of an empty stream.
  EXPECT_EQ(Gfx_UnpackLzChecked(good.data(), good.size(), out.data(), out.size()), -1);
  // A reference before the start of the output: control 0 0 0 0 with o = 0xFE (distance 2).
  const Bytes early = {0x00, 0x00, 0x00, 0x10, 0xFE, 0x00, 0x00, 0x00};
  EXPECT_EQ(Gfx_UnpackLzChecked(early.data(), early.size(), nullptr, 100), -1);
}

TEST(Rle, PairExpanders) {
  // The pairs are 3 times 0x41, 0 times 0x99 and 2 times 0x42. A count of 0 is valid and adds
  // nothing.
  const Bytes pairs = {3, 0x41, 0, 0x99, 2, 0x42};
  Bytes out(5);
  Gfx_UnpackRle(pairs.data(), out.data(), 5);
  EXPECT_EQ(out, (Bytes{0x41, 0x41, 0x41, 0x42, 0x42}));
  EXPECT_TRUE(Gfx_CheckRle(pairs.data(), pairs.size(), 5));
  // The counts must add up to the stated size exactly, so 6 and 4 both fail. Five bytes of input
  // end in the middle of a pair.
  EXPECT_FALSE(Gfx_CheckRle(pairs.data(), pairs.size(), 6));
  EXPECT_FALSE(Gfx_CheckRle(pairs.data(), pairs.size(), 4));
  EXPECT_FALSE(Gfx_CheckRle(pairs.data(), 5, 5));
  uint16_t colours[256] = {};
  colours[1] = 0xF800;
  const Bytes p16 = {2, 1};
  uint16_t px[3] = {0, 0, 7};
  Gfx_UnpackRlePal16(p16.data(), px, colours, 2);
  EXPECT_EQ(px[0], 0xF800);
  EXPECT_EQ(px[1], 0xF800);
  // The entry past the two pixels must keep its 7.
  EXPECT_EQ(px[2], 7);
}

Bytes Encode(const Bytes& in, size_t row) {
  // In the worst case each byte becomes a pair of its own, so the scratch buffer needs twice the
  // input.
  Bytes scratch(2 * in.size());
  CRleEncoder e;
  auto block = e.Encode(scratch.data(), in.data(), in.size(), row);
  if (!block) return {};
  return Bytes(block.get(), block.get() + e.GetLength());
}

TEST(Rle, EncoderRows) {
  struct Case {
    Bytes in;
    size_t row;
    Bytes want;
  };
  // A run ends at 255, at a change of value and at the end of a row, even when the next row goes
  // on with the same value. So 300 sevens give 255 + 45 in one row, but three pairs in rows of
  // 100.
  const std::vector<Case> cases = {
      {Bytes(300, 7), 300, {255, 7, 45, 7}},
      {Bytes(300, 7), 100, {100, 7, 100, 7, 100, 7}},
      {{5, 5, 6, 6}, 2, {2, 5, 2, 6}},
      {{5, 5, 5, 5}, 2, {2, 5, 2, 5}},
      {{5, 6, 6, 7, 7, 7}, 3, {1, 5, 2, 6, 3, 7}},
      {{9}, 1, {1, 9}},
  };
  for (const Case& c : cases) EXPECT_EQ(Encode(c.in, c.row), c.want);
  CRleEncoder e;
  EXPECT_EQ(e.Encode(nullptr, cases[0].in.data(), 300, 300), nullptr);
  EXPECT_EQ(e.GetLength(), 0u);
}

TEST(Rle, RoundTripOfGrids) {
  std::mt19937 rng(3);
  for (size_t row : {1u, 3u, 17u, 64u, 300u}) {
    Bytes grid(row * 11);
    // About three in four values are 31, which gives long runs with short breaks. Rows of 300 may
    // also hold runs longer than one count can state.
    for (size_t k = 0; k < grid.size(); ++k) grid[k] = (rng() % 4 == 0) ? uint8_t(rng() % 3) : uint8_t(31);
    const Bytes packed = Encode(grid, row);
    // Gfx_UnpackRle has no checks of its own, so the pairs must be proved to fill the grid before
    // they are expanded.
    ASSERT_TRUE(Gfx_CheckRle(packed.data(), packed.size(), grid.size()));
    Bytes back(grid.size());
    Gfx_UnpackRle(packed.data(), back.data(), int(back.size()));
    EXPECT_EQ(back, grid);
    // Rows start new pairs.
    size_t at = 0;
    for (size_t k = 0; k + 1 < packed.size(); k += 2) {
      // Here at is where the pair begins. Its column plus its count may reach the row's end but
      // not pass it.
      EXPECT_LE(at % row + packed[k], row);
      at += packed[k];
    }
  }
}

}  // namespace
