/*
 * Feeds the decoder records with damaged offsets, sizes, codes or vectors, and others with extreme
 * qualities or odd heights. Tests take good records from RichRecord, the frame encoder or the
 * record writer, patch head fields with SetLe32, and decode them through ExactPictures, which
 * expects a return of 1 whatever the damage. Since success is always reported, the pixels tell how
 * far decoding got. InitDecoder sets format and height for later calls, so it has to run first and
 * match the height of the pictures.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <random>

#include "tests/codec/TreeTestSupport.h"
#include "tools/vx6/MovieFrameEncoder.h"

using namespace codectest;

namespace {

uint16_t P(int x, int y) { return Mark(x, y, false); }
uint16_t T(int x, int y) { return Mark(x, y, true); }

// Overwrites four bytes in place, low byte first; the caller makes sure that at + 4 is within the
// record.
void SetLe32(std::vector<uint8_t>& r, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) r[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Heap buffers of exactly the picture's size, so the address checker sees
// any access past them.
struct ExactPictures {
  // The two fills differ, so a target pixel still holding 0x0202 was not written from the previous
  // picture.
  std::vector<uint16_t> prev, target;
  explicit ExactPictures(int height) : prev(size_t{640} * height, 0x0101), target(size_t{640} * height, 0x0202) {}
  void Decode(const std::vector<uint8_t>& record, bool withPrevious = true) {
    // A record shortened by resize keeps its larger allocation, where a read past the cut would go
    // unseen; this copy is allocated anew.
    std::vector<uint8_t> exact(record);
    EXPECT_EQ(ZMVPI_DecodeFrame(exact.data(), withPrevious ? prev.data() : nullptr, target.data()), 1);
  }
};

// A record that uses every stream and both picture sources.
std::vector<uint8_t> RichRecord(bool intra) {
  // Codes, vectors and spiral indexes go to separate streams, so calls need decoding order only
  // within their own stream.
  return TreeRecord(intra, [intra](auto& w) {
    if (intra) {
      w.Code("10 00 01 01 0 1 10 0 0 11");
      w.Vector(0x8000 | 128 << 7 | 12);
      for (int i = 0; i < 8; ++i) w.Vector(831);
    } else {
      w.Code("1110 00 01 000 101 0 10 111 0 10 11 10");
      w.Spiral(5), w.Vector(0x4040), w.Spiral(2), w.Vector(2015), w.Spiral(1), w.Vector(0x8000 | 831);
    }
  });
}

TEST(CodecDamage, StreamsOutsideTheRecordStopTheFrame) {
  InitDecoder(16, kTreeHeight);
  for (bool intra : {false, true}) {
    const auto good = RichRecord(intra);
    const uint32_t end = static_cast<uint32_t>(good.size());
    // Fields 4 to 16 hold the starts of the flag, vector, spiral and coefficient streams; field 20
    // holds the record's size.
    for (size_t field : {4u, 8u, 12u, 16u, 20u}) {
      for (uint32_t value : {0u, 8u, 23u, end - 1, end, end + 1, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        auto r = good;
        SetLe32(r, field, value);
        if (field == 20 && value > end) continue;  // a host refuses a head that claims more than it has
        ExactPictures pics(kTreeHeight);
        pics.Decode(r);
        // Without a flag word nothing at all is decoded.
        const bool noFlags = (field == 4 && (value < 24 || value > end - 4)) || (field == 20 && value < 28);
        // A flag word takes four bytes after the 24-byte head: with end = 100, a start of 96 still
        // works and 97 does not.
        if (noFlags) {
          EXPECT_EQ(pics.target, ExactPictures(kTreeHeight).target) << field << " = " << value;
        }
      }
    }
  }
}

TEST(CodecDamage, TruncatedRecordsDecodeUpToTheCut) {
  InitDecoder(16, kTreeHeight);
  for (bool intra : {false, true}) {
    const auto good = RichRecord(intra);
    ExactPictures full(kTreeHeight);
    full.Decode(good);
    for (size_t cut = 24; cut < good.size(); ++cut) {
      std::vector<uint8_t> r(good.begin(), good.begin() + cut);
      // The size must follow the cut, and a stream starting beyond it is moved to the cut, which
      // leaves it empty.
      SetLe32(r, 20, static_cast<uint32_t>(cut));
      for (size_t field : {4u, 8u, 12u, 16u}) {
        // The top byte is widened before the shift, because a set bit 7 would otherwise land in
        // the sign bit of an int.
        uint32_t v = r[field] | r[field + 1] << 8 | r[field + 2] << 16 | uint32_t(r[field + 3]) << 24;
        if (v > cut) SetLe32(r, field, static_cast<uint32_t>(cut));
      }
      ExactPictures pics(kTreeHeight);
      pics.Decode(r);
      // Whatever was written is what the whole record writes there.
      for (size_t i = 0; i < pics.target.size(); ++i) {
        if (pics.target[i] != 0x0202) {
          ASSERT_EQ(pics.target[i], full.target[i]) << cut << " at " << i;
        }
      }
    }
  }
}

TEST(CodecDamage, CopiesFromOutsideThePictureStop) {
  InitDecoder(16, kTreeHeight);
  const struct {
    const char* name;
    BlockWriter block;
  } cases[] = {
      {"vector far above", [](auto& w) { w.Code("010 000"), w.Vector(0x407F); }},              // row 8 + 64 - 127 < 0
      {"vector far below", [](auto& w) { w.Code("010 000"), w.Vector(0x4000); }},              // row 72
      {"target vector above", [](auto& w) { w.Code("010 000"), w.Vector(0x8000 | 0x407F); }},  // row -119
      {"small vector below", [](auto& w) { w.Code("1110 111 10 11 11 11 100 100 100"), w.Vector(0); }},  // (+31, +31)
      {"spiral below", [](auto& w) { w.Code("00"), w.Spiral(4095); }},                                   // (32, 32)
  };
  for (const auto& c : cases) {
    const Pic prev = Pattern(kTreeHeight, false);
    Pic target = Pattern(kTreeHeight, true);
    Decode(TreeRecord(false, c.block), &prev, target);
    // This pixel belongs to the block before, so it proves that decoding got this far. The region
    // below covers the refused block and the 78 after it in its row.
    EXPECT_EQ(target.at(kBx - 1, kBy), P(kBx - 1, kBy)) << c.name;
    EXPECT_TRUE(RegionIs(target, kBx, kBy, 632, 8, [](int x, int y) { return T(x, y); })) << c.name;
  }
}

TEST(CodecDamage, InterFrameWithoutPreviousPicture) {
  InitDecoder(16, 8);
  vx6::CFrameRecordWriter w;
  w.Code("011"), vx6::WriteFlatBlock(w, 10, 0, 0);
  for (int b = 1; b < 80; ++b) w.Code("110");
  ExactPictures pics(8);
  pics.Decode(w.Finish(50), false);
  // DC 10 times multiplier 32 is 320, y = 20 + 128 = 148, index 37: red 18, green 37, blue 18.
  EXPECT_EQ(pics.target[0], 0x94B2);  // the transform block needs no previous picture
  EXPECT_EQ(pics.target[8], 0x0202);  // the copy does: the frame stops there
  EXPECT_EQ(ZMVPI_DecodeFrame(nullptr, nullptr, nullptr), 1);
}

TEST(CodecDamage, QualityZeroActsAsOneAndExtremeQualitiesAreSafe) {
  InitDecoder(16, 8);
  auto flat = [](int32_t quality) {
    vx6::CFrameRecordWriter w;
    // A negative quality marks an intra record, where 110 selects the transform block; in an inter
    // record 011 does, and 110 copies from the same place.
    for (int b = 0; b < 80; ++b) w.Code(quality < 0 ? "110" : "011"), vx6::WriteFlatBlock(w, 1, 0, 0);
    ExactPictures pics(8);
    pics.Decode(w.Finish(quality));
    return pics.target[0];
  };
  // Multiplier 510: Y = 510, y = 31 + 128 = 159, index 39.
  EXPECT_EQ(flat(1), 0x9CF3);
  EXPECT_EQ(flat(0), 0x9CF3);
  // Only the magnitude sets the multipliers, so -1 matches 1. INT_MIN is the edge case, as its
  // magnitude does not fit in an int.
  EXPECT_EQ(flat(-1), 0x9CF3);
  // Beyond 100 every step is 8: multiplier 16, Y = 16, y = 129, index 32.
  EXPECT_EQ(flat(INT_MIN), 0x8410);
  EXPECT_EQ(flat(INT_MAX), 0x8410);
}

TEST(CodecDamage, HeightsNotMultipleOfEightWriteOnlyTheirRows) {
  for (int height : {2, 10, 14}) {
    InitDecoder(16, height);
    vx6::CMovieFrameEncoder encoder(height, 16, 90);
    std::vector<uint16_t> picture(size_t{640} * height);
    // Each 8x8 block has a single colour, so the exact comparison below can hold after the
    // transform.
    for (size_t i = 0; i < picture.size(); ++i) picture[i] = (i / 640 / 8 + i % 640 / 8) % 2 ? 0x8410 : 0x001F;
    ExactPictures pics(height);
    pics.Decode(encoder.Intra(picture.data()));
    EXPECT_EQ(pics.target, picture) << height;
    // Same-place copies and spirals over the last, partial row of blocks.
    vx6::CFrameRecordWriter w;
    // Block rows round up: height 10 needs 2 rows, 160 codes. Spiral index 1 means no shift, so
    // both codes keep the picture.
    for (int b = 0; b < 80 * ((height + 7) / 8); ++b) b % 2 ? w.Code("110") : (w.Code("00"), w.Spiral(1));
    ExactPictures again(height);
    again.prev = picture;
    again.Decode(w.Finish(50));
    EXPECT_EQ(again.target, picture) << height;
  }
}

TEST(CodecDamage, RandomlyDamagedRecordsNeverLeaveTheirBuffers) {
  // A fixed seed makes a failing run repeatable.
  std::mt19937 rng(20261216);
  for (int height : {16, 10}) {
    InitDecoder(height == 16 ? 16 : 15, height);
    vx6::CMovieFrameEncoder encoder(height, 16, 50);
    std::vector<uint16_t> picture(size_t{640} * height);
    for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint16_t>(i * 2654435761u >> 13);
    std::vector<std::vector<uint8_t>> seeds = {encoder.Intra(picture.data()), RichRecord(false), RichRecord(true)};
    for (auto& p : picture) p ^= 0x0841;
    // Inter comes after Intra on the same encoder, with bits 0, 6 and 11 of each pixel flipped so
    // that the pictures differ.
    seeds.push_back(encoder.Inter(picture.data()));
    for (int n = 0; n < 400; ++n) {
      auto r = seeds[n % seeds.size()];
      const int edits = 1 + rng() % 8;
      for (int e = 0; e < edits; ++e) {
        const size_t at = rng() % r.size();
        switch (rng() % 4) {
          case 0:
            r[at] ^= static_cast<uint8_t>(1 << rng() % 8);
            break;
          case 1:
            r[at] = static_cast<uint8_t>(rng());
            break;
          case 2:
            // Cutting only at 24 or later keeps the head whole, which the SetLe32 calls on its
            // fields rely on.
            if (at >= 24) r.resize(at), SetLe32(r, 20, static_cast<uint32_t>(at));
            break;
          default:
            // Picks one of the four stream starts and sets it anywhere from 0 to 7 bytes past the
            // end.
            SetLe32(r, 4 * (1 + rng() % 4), static_cast<uint32_t>(rng() % (r.size() + 8)));
            break;
        }
      }
      // The decoder gets no length, only the size field, so a field claiming too much is reset as
      // a host would refuse it.
      if (!codec::FrameRecordFits(r.data(), r.size())) SetLe32(r, 20, static_cast<uint32_t>(r.size()));
      ExactPictures pics(height);
      // Every fifth run has no previous picture; with four seeds, each seed gets its turn.
      pics.Decode(r, n % 5 != 0);
    }
  }
}

TEST(CodecDamage, HostCheckOfTheRecordSize) {
  std::vector<uint8_t> r(24, 0);
  // A size field of 0 passes, since only a claim above the real length is refused; the decoder
  // itself must cope with sizes that are too small.
  EXPECT_TRUE(codec::FrameRecordFits(r.data(), r.size()));
  SetLe32(r, 20, 25);
  EXPECT_FALSE(codec::FrameRecordFits(r.data(), r.size()));
  EXPECT_FALSE(codec::FrameRecordFits(r.data(), 23));
  EXPECT_FALSE(codec::FrameRecordFits(nullptr, 24));
}

}  // namespace
