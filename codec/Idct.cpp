/*
 * Transforms one component's 64 coefficients into samples in place, in two rounds of eight-point
 * passes. The mask, with rows in its high byte and columns in its low byte, sets which direction
 * goes first, how many lines the first round covers and whether the second can be replaced by
 * copying.
 */
#include <bit>

#include "codec/TransformBlock.h"

namespace codec {

namespace {

// 32-bit wrap-around arithmetic: a damaged stream can push values past the
// range of valid blocks, and the result must still be defined.
inline int32_t Add(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t Sub(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
inline int32_t Mul(int32_t k, int32_t a) {
  return static_cast<int32_t>(static_cast<uint32_t>(k) * static_cast<uint32_t>(a));
}

// One pass over eight values `step` apart. Every shift truncates, so the
// order of passes is part of the result.
inline void Pass(int32_t* v, int step) {
  const int32_t x0 = v[0], x1 = v[step], x2 = v[2 * step], x3 = v[3 * step];
  const int32_t x4 = v[4 * step], x5 = v[5 * step], x6 = v[6 * step], x7 = v[7 * step];

  const int32_t a0 = Add(x0, x4);
  const int32_t a1 = Sub(x0, x4);
  const int32_t a3 = Add(x2, x6);
  const int32_t a2 = Sub(Mul(3, Sub(x2, x6)) >> 1, a3);
  const int32_t e0 = Add(a0, a3), e3 = Sub(a0, a3), e1 = Add(a1, a2), e2 = Sub(a1, a2);

  const int32_t z13 = Add(x5, x3), z10 = Sub(x5, x3), z11 = Add(x1, x7), z12 = Sub(x1, x7);
  const int32_t o7 = Add(z11, z13);
  const int32_t o11 = Mul(3, Sub(z11, z13)) >> 1;
  const int32_t z5 = Add(z10, z12);
  // Both products are combined before the shift, so the result is truncated once.
  const int32_t o10 = Sub(Mul(17, z12), Mul(30, z5)) >> 4;
  const int32_t o12 = Sub(Mul(30, z5), Mul(40, z10)) >> 4;
  const int32_t o6 = Sub(o12, o7);
  const int32_t o5 = Sub(o11, o6);
  const int32_t o4 = Add(o10, o5);

  v[0] = Add(e0, o7), v[7 * step] = Sub(e0, o7);
  v[step] = Add(e1, o6), v[6 * step] = Sub(e1, o6);
  v[2 * step] = Add(e2, o5), v[5 * step] = Sub(e2, o5);
  // Sum and difference swap places here: index 4 takes the sum.
  v[4 * step] = Add(e3, o4), v[3 * step] = Sub(e3, o4);
}

// Gives -1 for an empty mask, so a loop up to it does not run.
inline int Top(unsigned bits) { return 31 - std::countl_zero(bits); }

}  // namespace

void Codec_Idct8x8(int32_t* c, uint16_t mask) {
  if (mask == 0x0101) {
    const int32_t dc = c[0];
    for (int i = 0; i < 64; ++i) c[i] = dc;
    return;
  }
  const unsigned rowMask = mask >> 8, colMask = mask & 0xFF;
  // Compared as signed bytes, so a set bit 7 makes a mask negative: rows 0x81 against columns 0x03
  // is -127 against 3, and rows go first. The rounding depends on this order.
  if (static_cast<int8_t>(rowMask) >= static_cast<int8_t>(colMask)) {
    for (int col = 0; col <= Top(colMask); ++col) Pass(c + col, 8);
    // With just the first value of a row set, a pass would spread it unchanged, so copying gives
    // the same result.
    if (colMask == 1) {
      for (int row = 0; row < 8; ++row)
        for (int col = 1; col < 8; ++col) c[row * 8 + col] = c[row * 8];
    } else {
      for (int row = 0; row < 8; ++row) Pass(c + row * 8, 1);
    }
  } else {
    for (int row = 0; row <= Top(rowMask); ++row) Pass(c + row * 8, 1);
    if (rowMask == 1) {
      for (int row = 1; row < 8; ++row)
        for (int col = 0; col < 8; ++col) c[row * 8 + col] = c[col];
    } else {
      for (int col = 0; col < 8; ++col) Pass(c + col, 8);
    }
  }
}

}  // namespace codec
