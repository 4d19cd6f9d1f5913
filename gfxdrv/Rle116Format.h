#pragma once
// Byte layout of the interlaced RLE sprite (kind 116): width, height, two
// zero words, a row-offset table, then per row a chain of runs, each a
// control byte (code in the low bits, length - 1 above) and its payload.
// The code and its width depend on the kind of the run before. Header only:
// the sprite-blitter library includes it too (and the platform's byte
// reading, which is header-only).
#include <cstddef>
#include <cstdint>

#include "platform/ByteSpan.h"

namespace rle116 {

enum Kind : uint8_t { kClear = 0, kOpaque = 1, kTranslucent = 2, kShadow = 3, kEnd = 4, kRowStart = 4 };

struct Code {
  uint8_t value;
  uint8_t width;
};

// kCodes[before][new]; "before" 4 is the row start (as after an end).
inline constexpr Code kCodes[5][5] = {
    /* clear       */ {{4, 3}, {0, 3}, {1, 1}, {2, 2}, {0, 0}},
    /* opaque      */ {{4, 3}, {6, 3}, {1, 1}, {2, 3}, {0, 3}},
    /* translucent */ {{1, 2}, {3, 2}, {4, 3}, {0, 3}, {2, 2}},
    /* shadow      */ {{3, 2}, {0, 3}, {1, 2}, {4, 3}, {2, 2}},
    /* row start   */ {{1, 1}, {4, 3}, {2, 3}, {6, 3}, {0, 3}},
};

inline constexpr int MaxRun(int width) { return 256 >> width; }

struct Decoded {
  uint8_t kind;
  uint8_t length;  // 1..128; 0 for the end of a row
};

// Decodes a control byte read after a run of kind `before`.
inline Decoded Decode(int before, uint8_t byte) {
  for (int k = 0; k < 5; ++k) {
    const Code c = kCodes[before][k];
    if (c.width == 0) continue;  // clear -> end is never written
    if ((byte & ((1u << c.width) - 1)) != c.value) continue;
    if (k == kEnd) return {kEnd, 0};
    return {uint8_t(k), uint8_t((byte >> c.width) + 1)};
  }
  return {kEnd, 0};  // every byte matches one code; kept for completeness
}

// The same as a table: one lookup per control byte.
struct DecodeTable {
  Decoded entries[5][256];
  DecodeTable() {
    for (int b = 0; b < 5; ++b)
      for (int v = 0; v < 256; ++v) entries[b][v] = Decode(b, uint8_t(v));
  }
};
inline const DecodeTable& Decoder() {
  static const DecodeTable table;
  return table;
}

// Fields of validated data, by the one little-endian reading.
inline uint16_t Get16(const uint8_t* p) { return platform::LoadLe16(p); }
inline uint32_t Get32(const uint8_t* p) { return platform::LoadLe32(p); }

inline constexpr size_t kHeaderSize = 8;

// Start of row y's runs (no checks: the data was validated when it was read).
inline const uint8_t* RowStart(const uint8_t* sprite, int y) {
  const int h = Get16(sprite + 2);
  return sprite + kHeaderSize + 4 * size_t(h) + Get32(sprite + kHeaderSize + 4 * size_t(y));
}

// Payload bytes after a run.
inline size_t PayloadOf(int kind, int length) {
  switch (kind) {
    case kOpaque:
      return size_t(length);
    case kTranslucent:
      return 2 * size_t(length);
    case kShadow:
      return 1;
    default:
      return 0;
  }
}

}  // namespace rle116
