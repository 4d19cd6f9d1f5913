/*
 * Pins down how the byte reader and writer treat little-endian values, fixed-width text and
 * accesses that do not fit. Both keep a position for sequential use and also take explicit
 * offsets. A failed access changes neither data nor position but leaves a lasting mark, so callers
 * can do a block of accesses and call Ok once at the end.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/AsciiCase.h"
#include "platform/ByteSpan.h"

namespace {

using platform::ByteReader;
using platform::ByteWriter;

// Fifteen bytes: a u8 at 0, a u16 at 1, a u32 at 3, an i32 of -2 at 7 and a four-byte text field
// at 11.
const std::vector<uint8_t> kBytes = {0x01, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0xFE,
                                     0xFF, 0xFF, 0xFF, 'A',  'B',  0,    'Z'};

TEST(ByteReader, ReadsLittleEndianInSequenceAndAtOffsets) {
  ByteReader r(kBytes);
  EXPECT_EQ(r.U8(), 0x01);
  EXPECT_EQ(r.U16(), 0x1234);
  EXPECT_EQ(r.U32(), 0x12345678u);
  EXPECT_EQ(r.I32(), -2);
  // The whole field is consumed even though the text is shorter, so the 'Z' behind the zero is
  // skipped and nothing remains.
  EXPECT_EQ(r.String(4), "AB");  // a fixed field ends at its first zero
  EXPECT_EQ(r.Remaining(), 0u);
  EXPECT_TRUE(r.Ok());

  EXPECT_EQ(r.U16At(1), 0x1234);
  EXPECT_EQ(r.U32At(3), 0x12345678u);
  EXPECT_EQ(r.I16At(7), -2);
  EXPECT_EQ(r.U8At(14), 'Z');
  EXPECT_TRUE(r.MatchAt(11, "AB"));
  EXPECT_FALSE(r.MatchAt(11, "AC"));
  EXPECT_EQ(r.Pos(), kBytes.size());  // offset reads leave the position alone
  EXPECT_TRUE(r.Ok());
}

// Each read that does not fit: zero, the position unchanged, the reader marked.
TEST(ByteReader, RunningPastTheEndIsRememberedNotWrapped) {
  // Each read is reduced to one number, the value or the size of what came back, so zero is the
  // expected result for every case.
  struct Case {
    const char* what;
    size_t start;
    uint32_t (*read)(ByteReader&);
  };
  // The last two cases guard the bounds check against overflow. SIZE_MAX - 1 plus four bytes wraps
  // to 2, and 4 plus SIZE_MAX wraps to 3, so comparing a plain sum with the size of 15 would let
  // both through.
  const Case cases[] = {
      {"u8 at the end", 15, [](ByteReader& r) -> uint32_t { return r.U8(); }},
      {"u16 over the end", 14, [](ByteReader& r) -> uint32_t { return r.U16(); }},
      {"u32 over the end", 12, [](ByteReader& r) -> uint32_t { return r.U32(); }},
      {"bytes over the end", 10, [](ByteReader& r) -> uint32_t { return uint32_t(r.Bytes(6).size()); }},
      {"string over the end", 14, [](ByteReader& r) -> uint32_t { return uint32_t(r.String(2).size()); }},
      {"skip over the end", 0, [](ByteReader& r) -> uint32_t { return r.Skip(16), 0; }},
      {"u32 at a huge offset", 0, [](ByteReader& r) -> uint32_t { return r.U32At(SIZE_MAX - 1); }},
      {"bytes of a huge count", 4, [](ByteReader& r) -> uint32_t { return uint32_t(r.BytesAt(4, SIZE_MAX).size()); }},
  };
  for (const Case& c : cases) {
    ByteReader r(kBytes);
    // Position 15, the end itself, is a valid place to seek to; only reading there fails.
    r.Seek(c.start);
    ASSERT_TRUE(r.Ok()) << c.what;
    EXPECT_EQ(c.read(r), 0u) << c.what;
    EXPECT_FALSE(r.Ok()) << c.what;
    EXPECT_EQ(r.Pos(), c.start) << c.what;
  }
}

TEST(ByteReader, OneCheckAfterABlock) {
  const std::vector<uint8_t> shortRecord = {1, 0, 2, 0, 3};  // three u16 wanted, five bytes
  ByteReader r(shortRecord);
  // The declarators run left to right. The third read finds one byte, yields 0 and stays at
  // position 4, which is why the 3 can still be read afterwards.
  const uint16_t a = r.U16(), b = r.U16(), c = r.U16();
  EXPECT_FALSE(r.Ok());
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(c, 0);
  // Later reads that fit still read, but the mark stays.
  EXPECT_EQ(r.U8(), 3);
  EXPECT_FALSE(r.Ok());

  ByteReader none;
  EXPECT_EQ(none.U8(), 0);
  EXPECT_FALSE(none.Ok());
  ByteReader null(nullptr, 10);  // no data: no size
  EXPECT_EQ(null.Size(), 0u);
}

TEST(ByteReader, SubReaderIsBoundedToItsSlice) {
  ByteReader r(kBytes);
  r.Skip(1);
  // The parent moves past the slice at once, from 1 to 3, whatever is later read from it. A
  // failure inside the slice does not mark the parent.
  ByteReader sub = r.Sub(2);
  EXPECT_EQ(r.Pos(), 3u);
  EXPECT_EQ(sub.U16(), 0x1234);
  EXPECT_EQ(sub.U8(), 0);
  EXPECT_FALSE(sub.Ok());
  EXPECT_TRUE(r.Ok());
  // Asking for more than the 12 bytes left gives an empty reader and marks the parent.
  EXPECT_EQ(r.Sub(100).Size(), 0u);
  EXPECT_FALSE(r.Ok());
}

TEST(ByteWriter, WritesWhatTheReaderReads) {
  std::vector<uint8_t> out = {0xAA};  // appends after what is there
  ByteWriter w(out);
  w.U8(0x01);
  w.U16(0x1234);
  w.U32(0x12345678);
  w.I32(-2);
  w.String("ABC", 2);  // cut to the field
  w.String("Z", 3);    // padded with zeros
  w.Zeros(1);
  // Offsets count from the start of the vector, including the 0xAA that was there before, so the
  // u16 sits at 2.
  w.U16At(1 + 1, 0xBEEF);  // patch
  // The vector holds 18 bytes at this point. It grows to 24, and the gap at 18 and 19 is filled
  // with zeros.
  w.U32At(20, 7);          // grows to hold it
  EXPECT_TRUE(w.Ok());
  const std::vector<uint8_t> expected = {0xAA, 0x01, 0xEF, 0xBE, 0x78, 0x56, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF,
                                         'A',  'B',  'Z',  0,    0,    0,    0,    0,    7,    0,    0,    0};
  EXPECT_EQ(out, expected);
}

TEST(ByteWriter, FixedSpanStopsAtItsEnd) {
  uint8_t record[6] = {};
  ByteWriter w(record, sizeof record);
  w.U32(0x04030201);
  // Two bytes are left and four are needed. The position stays at 4, so the u16 below can still
  // fill the record exactly.
  w.U32(0xFFFFFFFF);  // does not fit: nothing written
  EXPECT_FALSE(w.Ok());
  w.U16(0x0605);  // fits
  // Offset 4 plus four bytes passes the end at 6. A fixed span cannot grow as a vector does, so
  // the bytes stay 5 and 6.
  w.U32At(4, 0);  // does not fit
  const uint8_t expected[6] = {1, 2, 3, 4, 5, 6};
  EXPECT_EQ(std::vector<uint8_t>(record, record + 6), std::vector<uint8_t>(expected, expected + 6));
  EXPECT_FALSE(w.Ok());
}

TEST(AsciiCase, UpperCasesAsciiLettersOnly) {
  EXPECT_EQ(platform::UpperAscii("Sons\\Feu_b.wav"), "SONS\\FEU_B.WAV");
  EXPECT_EQ(platform::UpperAscii("\xe9t\xe9"), "\xe9T\xe9");  // Windows-1252 letters stay
  EXPECT_EQ(platform::UpperAscii('z'), 'Z');
  // '{' directly follows 'z' in ASCII, so this catches a range check that is one too wide.
  EXPECT_EQ(platform::UpperAscii('{'), '{');
}

}  // namespace
