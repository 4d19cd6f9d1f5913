#pragma once
// Transform-coded 8 x 8 blocks: quantiser, coefficient symbols, inverse
// transform and colour conversion.

#include <cstddef>
#include <cstdint>

#include "codec/CodecTables.h"

namespace codec {

enum Component { kY = 0, kCb = 1, kCr = 2 };

// Multipliers per component in zigzag order, rebuilt for every frame.
struct Quantiser {
  int32_t mul[3][64];
};

// 4-bit symbols of the coefficient stream, low nibble of each byte first.
// A read past the end fails instead of touching bytes outside the stream.
class SymbolReader {
 public:
  SymbolReader() = default;
  SymbolReader(const uint8_t* bytes, size_t byteCount) : bytes_(bytes), count_(byteCount * 2) {}

  bool Read(int& symbol) {
    if (pos_ >= count_) return false;
    const uint8_t b = bytes_[pos_ >> 1];
    symbol = (pos_ & 1) ? (b >> 4) : (b & 0x0F);
    ++pos_;
    return true;
  }
  size_t Position() const { return pos_; }

 private:
  const uint8_t* bytes_ = nullptr;
  size_t count_ = 0;
  size_t pos_ = 0;
};

// Work areas of one block: coefficients in natural order and row/column masks.
struct CoeffBlock {
  int32_t c[3][64];
  uint16_t mask[3];
};

// q is the magnitude of the frame's quality field.
void Codec_SetQuality(Quantiser& quant, uint32_t q);

// Fills the three components; false when the stream runs out or a token
// would place a value past the last position (the block is then unusable).
bool Codec_DecodeCoefficients(SymbolReader& in, const Quantiser& quant, const CodecTables& t, CoeffBlock& out);

// In place, on one component; 32-bit wrap-around arithmetic as the format's
// integer steps assume, so damaged input cannot cause undefined behaviour.
void Codec_Idct8x8(int32_t* c, uint16_t mask);

// Writes the block's pixels at dst (rows kWidth pixels apart); rows at and
// beyond `rows` are not written (the picture ends there).
void Codec_YuvBlockToRgb(const CodecTables& t, const CoeffBlock& block, uint8_t* dst, int rows);

// The whole block: coefficients, transforms, conversion. False on damage,
// in which case nothing is written.
bool Codec_DecodeBlock(SymbolReader& in, const Quantiser& quant, const CodecTables& t, CoeffBlock& work, uint8_t* dst,
                       int rows);

}  // namespace codec
