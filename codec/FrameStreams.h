#pragma once
// Readers of the frame record's streams. Each knows where its bytes end and
// fails instead of reading past them.

#include <cstddef>
#include <cstdint>

#include "platform/ByteSpan.h"

namespace codec {

// Frame record head: quality, then the stream offsets, all 32-bit little-endian.
inline constexpr size_t kFrameHeadSize = 24;

// Tree codes, most significant bit of each 32-bit word first.
class FlagReader {
 public:
  FlagReader() = default;
  FlagReader(const uint8_t* bytes, size_t size) : bytes_(bytes), words_(size / 4) {}

  bool Bit(unsigned& bit) {
    if (left_ == 0) {
      if (next_ >= words_) return false;
      word_ = platform::LoadLe32(bytes_ + 4 * next_++);
      left_ = 32;
    }
    bit = word_ >> 31;
    word_ <<= 1;
    --left_;
    return true;
  }
  // n bits, the first read the most significant.
  bool Bits(int n, unsigned& value) {
    value = 0;
    for (int i = 0; i < n; ++i) {
      unsigned bit;
      if (!Bit(bit)) return false;
      value = value << 1 | bit;
    }
    return true;
  }

 private:
  const uint8_t* bytes_ = nullptr;
  size_t words_ = 0;
  size_t next_ = 0;
  uint32_t word_ = 0;
  int left_ = 0;
};

// 16-bit little-endian vector words.
class VectorReader {
 public:
  VectorReader() = default;
  VectorReader(const uint8_t* bytes, size_t size) : bytes_(bytes), size_(size) {}

  bool Next(unsigned& word) {
    if (size_ - pos_ < 2) return false;
    word = platform::LoadLe16(bytes_ + pos_);
    pos_ += 2;
    return true;
  }

 private:
  const uint8_t* bytes_ = nullptr;
  size_t size_ = 0;
  size_t pos_ = 0;
};

// 12-bit indexes packed two into three bytes.
class SpiralReader {
 public:
  SpiralReader() = default;
  SpiralReader(const uint8_t* bytes, size_t size) : bytes_(bytes), size_(size) {}

  bool Next(unsigned& index) {
    if (!second_) {
      if (size_ - pos_ < 2) return false;
      index = bytes_[pos_] | (bytes_[pos_ + 1] & 0x0Fu) << 8;
    } else {
      if (size_ - pos_ < 3) return false;
      index = bytes_[pos_ + 1] >> 4 | unsigned{bytes_[pos_ + 2]} << 4;
      pos_ += 3;
    }
    second_ = !second_;
    return true;
  }

 private:
  const uint8_t* bytes_ = nullptr;
  size_t size_ = 0;
  size_t pos_ = 0;
  bool second_ = false;
};

}  // namespace codec
