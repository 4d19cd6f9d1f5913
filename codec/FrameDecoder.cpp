/*
 * Rebuilds a picture from one frame record, walking it in 8 x 8 blocks from left to right and top
 * to bottom. Flag bits steer each block down a tree that ends in pixel copies or transform
 * decoding, and the other streams supply the vectors, displacement indexes and coefficients needed
 * there. Each stream is consumed in decode order, so a read added, dropped or moved shifts the
 * meaning of what follows. The sign of the quality field chooses the intra tree, which copies from
 * the target alone, or the inter tree.
 */
#include <algorithm>

#include "codec/BlockCopy.h"
#include "codec/DecoderState.h"
#include "codec/FrameStreams.h"

namespace codec {

namespace {

// Walks the picture block by block. Every step returns false at the first
// damage found (a stream running out, an invalid code, a source outside its
// picture); the frame then stops there, leaving the rest of the target as it was.
class FrameDecoder {
 public:
  FrameDecoder(DecoderState& s, const uint8_t* frame, const uint8_t* previous, uint8_t* target)
      : s_(s), target_(target) {
    rows_ = std::max(s.height, 0);
    prev_ = Picture{previous, rows_};
    self_ = Picture{target, rows_};
    // The interface carries no record size: the record is taken to end where
    // its head says the coefficient stream ends, and every stream must lie
    // between the head and that end.
    size_t size = 0;
    // Offset fields in the head: 4 flags, 8 vectors, 12 spiral indexes, 16 coefficients, with the
    // record's end at 20.
    const uint8_t* p = Stream(frame, 4, size);
    flags_ = FlagReader(p, size);
    p = Stream(frame, 8, size);
    vectors_ = VectorReader(p, size);
    p = Stream(frame, 12, size);
    spiral_ = SpiralReader(p, size);
  }

  // The coefficient stream's read position starts afresh with every frame.
  void Codec_PrepareStreams(const uint8_t* frame) {
    // Must run before either decode call: coeffs_ is an empty reader until then, and the first
    // transform block would end the frame.
    size_t size = 0;
    const uint8_t* p = Stream(frame, 16, size);
    coeffs_ = SymbolReader(p, size);
  }

  void Codec_DecodeIntraFrame() { Run(true); }
  void Codec_DecodeInterFrame() { Run(false); }

 private:
  // A stream outside the record is empty: its first read stops the frame.
  static const uint8_t* Stream(const uint8_t* frame, int field, size_t& size) {
    const uint32_t end = platform::LoadLe32(frame + 20);
    const uint32_t start = platform::LoadLe32(frame + field);
    if (start < kFrameHeadSize || start > end) {
      size = 0;
      return frame;
    }
    // The size runs to the record's end, not to the next stream: start 100 and end 1000 give 900
    // bytes.
    size = end - start;
    return frame + start;
  }

  void Run(bool intra) {
    // When the height is no multiple of 8 the last row of blocks hangs over the edge, so the row
    // count goes along with each copy and transform.
    for (by_ = 0; by_ < rows_; by_ += 8) {
      for (bx_ = 0; bx_ < kWidth; bx_ += 8) {
        if (!(intra ? IntraBlock() : InterBlock())) return;
      }
    }
  }

  bool Bit(unsigned& b) { return flags_.Bit(b); }
  bool Bits(int n, unsigned& v) { return flags_.Bits(n, v); }

  int64_t Index(int64_t x, int64_t y) const { return y * kWidth + x; }

  bool Copy(Shape shape, int orientation, const Picture& src, int64_t srcIndex, SubOffset at) {
    return Codec_CopyBlock(shape, orientation, src, srcIndex, target_, rows_, bx_ + at.x, by_ + at.y);
  }

  bool SamePlace(Shape shape, SubOffset at) { return Copy(shape, 0, prev_, Index(bx_ + at.x, by_ + at.y), at); }

  // The displacement applies to the region's own position.
  bool SpiralCopy(Shape shape, SubOffset at) {
    unsigned s;
    if (!spiral_.Next(s)) return false;
    return Copy(shape, 0, prev_, Index(bx_ + at.x, by_ + at.y) + s_.tables.spiral[s], at);
  }

  // The source is placed relative to the block, whatever part is decoded.
  bool LargeVector(Shape shape, SubOffset at, unsigned flagOrientation, bool intra) {
    unsigned w;
    if (!vectors_.Next(w)) return false;
    const bool fromTarget = intra || (w >> 15) != 0;
    // Intra copies have no choice of picture, so bit 15 becomes the lowest orientation bit: flag
    // bits 10 and a set bit 15 give 5.
    const int orientation =
        intra ? static_cast<int>(flagOrientation << 1 | w >> 15) : static_cast<int>(flagOrientation);
    // Bits 14 to 7 hold the horizontal code and bits 6 to 0 the vertical one: 0x8283 gives 5 and
    // 3.
    const int dxcode = (w >> 7) & 0xFF, dycode = w & 0x7F;
    const int sx = s_.tables.RowWrap(bx_ - dxcode) / 2;
    // Shifts the reachable rows: dycode 0 to 127 covers by_ + 64 down to by_ - 63 in the previous
    // picture, but by_ down to by_ - 127 for an 8 x 8 copy within the target.
    const int k = !fromTarget ? 64 : (shape == k8x8 ? 0 : 4);
    return Copy(shape, orientation, fromTarget ? self_ : prev_, Index(sx, by_ + k - dycode), at);
  }

  bool SmallVector(Shape shape, SubOffset at, bool intra) {
    unsigned w;
    if (!vectors_.Next(w)) return false;
    const bool fromTarget = intra || (w >> 15) != 0;
    // Here the orientation lies in the word, not in the flags: 0x3005 means orientation 3, table
    // entry 5.
    const int i = w & 0xFFF, orientation = (w >> 12) & 7;
    const int32_t offset = (fromTarget ? s_.tables.nearOffset[i] : s_.tables.farOffset[i]) / 2;
    // The offset starts from the block's corner, not the region's, so cells of one block with the
    // same word read from the same place.
    return Copy(shape, orientation, fromTarget ? self_ : prev_, Index(bx_, by_) + offset, at);
  }

  bool Transform() {
    // Two bytes per pixel. With 20 rows, the block at row 16 may write just 4.
    return Codec_DecodeBlock(coeffs_, s_.quant, s_.tables, s_.work, target_ + Index(bx_, by_) * 2,
                             static_cast<int>(std::min<int64_t>(rows_ - by_, 8)));
  }

  // ---- inter frames ----

  bool InterBlock() {
    // Codes: 00 spiral copy, 010 large vector, 011 transform, 100 and 101 halves, 110 unchanged
    // from the previous picture, 1110 quadrants.
    unsigned b, v;
    if (!Bit(b)) return false;
    if (b == 0) {
      if (!Bit(b)) return false;
      if (b == 0) return SpiralCopy(k8x8, {0, 0});
      if (!Bit(b)) return false;
      if (b == 0) return Bits(3, v) && LargeVector(k8x8, {0, 0}, v, false);
      return Transform();
    }
    if (!Bits(2, v)) return false;
    switch (v) {
      case 0:
        return InterHalf(k8x4, 0) && InterHalf(k8x4, 1);
      case 1:
        return InterHalf(k4x8, 0) && InterHalf(k4x8, 1);
      case 2:
        return SamePlace(k8x8, {0, 0});
      default:
        if (!Bit(b)) return false;
        // 1111 is no code of the block tree: the record is damaged.
        return b == 0 && InterQuadrant(0) && InterQuadrant(1) && InterQuadrant(2) && InterQuadrant(3);
    }
  }

  static SubOffset HalfAt(Shape shape, int h) { return shape == k8x4 ? kHalf8x4[h] : kHalf4x8[h]; }
  // Top half: quadrants 0, 1; bottom: 2, 3; left: 0, 2; right: 1, 3.
  static int HalfQuadrant(Shape shape, int h, int k) { return shape == k8x4 ? 2 * h + k : h + 2 * k; }

  bool InterHalf(Shape shape, int h) {
    // Codes: 00 spiral copy, 01 large vector, 10 two quadrants, 11 same place.
    unsigned v;
    if (!Bits(2, v)) return false;
    switch (v) {
      case 0:
        return SpiralCopy(shape, HalfAt(shape, h));
      case 1:
        return Bits(3, v) && LargeVector(shape, HalfAt(shape, h), v, false);
      case 2:
        return InterQuadrant(HalfQuadrant(shape, h, 0)) && InterQuadrant(HalfQuadrant(shape, h, 1));
      default:
        return SamePlace(shape, HalfAt(shape, h));
    }
  }

  bool InterQuadrant(int q) {
    // Codes: 00 spiral copy, 01 large vector, 100 same place, 101 and 110 two cells, 111 four
    // small cells. Quadrant q owns cells 2q and 2q + 1, and small cells 4q to 4q + 3.
    unsigned b, v;
    if (!Bit(b)) return false;
    if (b == 0) {
      if (!Bit(b)) return false;
      if (b == 0) return SpiralCopy(k4x4, kQuadrant[q]);
      return Bits(3, v) && LargeVector(k4x4, kQuadrant[q], v, false);
    }
    if (!Bits(2, v)) return false;
    switch (v) {
      case 0:
        return SamePlace(k4x4, kQuadrant[q]);
      case 1:
        return InterCell(k4x2, 2 * q) && InterCell(k4x2, 2 * q + 1);
      case 2:
        return InterCell(k2x4, 2 * q) && InterCell(k2x4, 2 * q + 1);
      default:
        return InterCell2x2(4 * q) && InterCell2x2(4 * q + 1) && InterCell2x2(4 * q + 2) && InterCell2x2(4 * q + 3);
    }
  }

  static SubOffset CellAt(Shape shape, int c) { return shape == k4x2 ? kCell4x2[c] : kCell2x4[c]; }
  // The 2 x 2 cells of a 4 x 2 cell c are 2c, 2c + 1; of a 2 x 4 cell, d and d + 2.
  static int FirstSmallCell(Shape shape, int c) { return shape == k4x2 ? 2 * c : ((2 * c) & ~3) + (c & 1); }
  static int SmallCellStep(Shape shape) { return shape == k4x2 ? 1 : 2; }

  bool InterCell(Shape shape, int c) {
    // Codes: 0 spiral copy, 10 small vector, 110 same place, 111 split in two.
    unsigned b;
    if (!Bit(b)) return false;
    if (b == 0) return SpiralCopy(shape, CellAt(shape, c));
    if (!Bit(b)) return false;
    if (b == 0) return SmallVector(shape, CellAt(shape, c), false);
    if (!Bit(b)) return false;
    if (b == 0) return SamePlace(shape, CellAt(shape, c));
    const int d = FirstSmallCell(shape, c);
    return InterCell2x2(d) && InterCell2x2(d + SmallCellStep(shape));
  }

  bool InterCell2x2(int c) {
    unsigned b;
    if (!Bit(b)) return false;
    if (b == 0) return SpiralCopy(k2x2, kCell2x2[c]);
    if (!Bit(b)) return false;
    return b == 0 ? SmallVector(k2x2, kCell2x2[c], false) : SamePlace(k2x2, kCell2x2[c]);
  }

  // ---- intra frames: only the target picture is read ----

  bool IntraBlock() {
    // Codes: 00 and 01 halves, 10 quadrants, 110 transform, 111 large vector with two orientation
    // bits.
    unsigned v;
    if (!Bits(2, v)) return false;
    switch (v) {
      case 0:
        return IntraHalf(k8x4, 0) && IntraHalf(k8x4, 1);
      case 1:
        return IntraHalf(k4x8, 0) && IntraHalf(k4x8, 1);
      case 2:
        return IntraQuadrant(0) && IntraQuadrant(1) && IntraQuadrant(2) && IntraQuadrant(3);
      default:
        if (!Bit(v)) return false;
        if (v == 0) return Transform();
        return Bits(2, v) && LargeVector(k8x8, {0, 0}, v, true);
    }
  }

  bool IntraHalf(Shape shape, int h) {
    unsigned b, v;
    if (!Bit(b)) return false;
    if (b == 0) return IntraQuadrant(HalfQuadrant(shape, h, 0)) && IntraQuadrant(HalfQuadrant(shape, h, 1));
    return Bits(2, v) && LargeVector(shape, HalfAt(shape, h), v, true);
  }

  bool IntraQuadrant(int q) {
    unsigned v;
    if (!Bits(2, v)) return false;
    switch (v) {
      case 0:
        return Bits(2, v) && LargeVector(k4x4, kQuadrant[q], v, true);
      case 1:
        return IntraCell(k4x2, 2 * q) && IntraCell(k4x2, 2 * q + 1);
      case 2:
        return IntraCell(k2x4, 2 * q) && IntraCell(k2x4, 2 * q + 1);
      default:
        // No flag bits are read here: the four vector words follow one another.
        for (int c = 4 * q; c < 4 * q + 4; ++c) {
          if (!SmallVector(k2x2, kCell2x2[c], true)) return false;
        }
        return true;
    }
  }

  bool IntraCell(Shape shape, int c) {
    unsigned b;
    if (!Bit(b)) return false;
    if (b == 0) return SmallVector(shape, CellAt(shape, c), true);
    const int d = FirstSmallCell(shape, c);
    return SmallVector(k2x2, kCell2x2[d], true) && SmallVector(k2x2, kCell2x2[d + SmallCellStep(shape)], true);
  }

  DecoderState& s_;
  uint8_t* target_;
  int rows_ = 0;
  Picture prev_, self_;
  FlagReader flags_;
  VectorReader vectors_;
  SpiralReader spiral_;
  SymbolReader coeffs_;
  // The current block's top left corner in pixels; by_ is 64 bits wide so that stepping past the
  // last row cannot overflow.
  int bx_ = 0;
  int64_t by_ = 0;
};

}  // namespace

void Codec_DecodeFrame(DecoderState& s, const uint8_t* frame, const uint8_t* previous, uint8_t* target) {
  if (!s.ready || !frame || !target) return;
  const int32_t quality = static_cast<int32_t>(platform::LoadLe32(frame));
  // Negated as unsigned, since the most negative value has no positive counterpart; -75 means an
  // intra frame of quality 75.
  const uint32_t magnitude = quality < 0 ? 0u - static_cast<uint32_t>(quality) : static_cast<uint32_t>(quality);
  Codec_SetQuality(s.quant, magnitude);
  FrameDecoder decoder(s, frame, previous, target);
  decoder.Codec_PrepareStreams(frame);
  if (quality < 0) {
    decoder.Codec_DecodeIntraFrame();
  } else {
    decoder.Codec_DecodeInterFrame();
  }
}

}  // namespace codec
