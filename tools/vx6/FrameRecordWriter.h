#pragma once
// Assembles a video frame record stream by stream: tree codes, vector words,
// spiral indexes and coefficient symbols, each appended in decoding order.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace vx6 {

class CFrameRecordWriter {
 public:
  // `count` bits of `bits`, the most significant first.
  void Flags(uint32_t bits, int count);
  // A code written as text, e.g. "011" or "111 01"; spaces are ignored.
  void Code(const char* bits);
  void Vector(uint16_t word);
  void Spiral(uint16_t index);  // 12 bits
  void Symbol(int nibble);
  void Symbols(std::initializer_list<int> nibbles);

  size_t FlagBitCount() const { return flagBits_; }
  size_t SymbolCount() const { return symbols_.size(); }

  // The record: 24-byte head (quality, then the offsets of the flag, vector,
  // spiral and coefficient streams and the coefficient stream's end), then
  // the streams in that order. Intra frames store a negative quality.
  std::vector<uint8_t> Finish(int32_t quality) const;

 private:
  std::vector<uint32_t> flagWords_;
  size_t flagBits_ = 0;
  std::vector<uint16_t> vectors_;
  std::vector<uint16_t> spiral_;
  std::vector<uint8_t> symbols_;
};

// Coefficient tokens for one component: quantised values in zigzag order
// (-128..127); the DC at position 0 is always written.
void WriteComponent(CFrameRecordWriter& w, const int (&zigzagValues)[64]);

// A block whose three components hold only their DC values.
void WriteFlatBlock(CFrameRecordWriter& w, int dcY, int dcCb, int dcCr);

}  // namespace vx6
