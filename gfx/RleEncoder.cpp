/*
 * Packs rows of bytes into (count, value) pairs in the caller's scratch area, then copies the
 * finished pairs into a new block of exact size.
 */
#include "gfx/RleEncoder.h"

#include <cstring>

void CRleBuffer::Assign(const CRleBuffer& other) {
  if (&other == this) return;
  data_ = other.data_;
}

std::unique_ptr<uint8_t[]> CRleEncoder::Encode(uint8_t* scratch, const uint8_t* source, size_t length,
                                               size_t rowWidth) {
  if (!scratch || !source || length == 0) return nullptr;
  if (rowWidth == 0) rowWidth = length;
  size_t pairs = 0;
  scratch[0] = 1;
  scratch[1] = source[0];
  pairs = 1;
  size_t rowLeft = rowWidth - 1;
  for (size_t k = 1; k < length; ++k) {
    const uint8_t b = source[k];
    const bool newRow = rowLeft == 0;
    if (newRow) rowLeft = rowWidth;
    --rowLeft;
    uint8_t* cur = scratch + 2 * (pairs - 1);
    // A row start, another value or a full count opens a new pair: with rowWidth 3, bytes 7 7 7 7
    // give (3,7) (1,7).
    if (newRow || b != cur[1] || cur[0] == 255) {
      scratch[2 * pairs] = 1;
      scratch[2 * pairs + 1] = b;
      ++pairs;
    } else {
      ++cur[0];
    }
  }
  std::unique_ptr<uint8_t[]> out(new (std::nothrow) uint8_t[2 * pairs]);
  if (!out) return nullptr;
  std::memcpy(out.get(), scratch, 2 * pairs);
  length_ = 2 * pairs;
  return out;
}
