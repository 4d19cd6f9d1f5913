#include <cstring>

#include "codec/TransformBlock.h"

namespace codec {

namespace {

// Positions beyond the block only ever grow by zero-only tokens; keeping them
// bounded avoids overflow on endless runs of them.
constexpr int kPastEnd = 1000;

int FourBit(int c) { return c < 8 ? c + 1 : c - 16; }

int TwoBit(int c) {
  static constexpr int kValues[4] = {1, 2, -2, -1};
  return kValues[c & 3];
}

class ComponentDecoder {
 public:
  ComponentDecoder(SymbolReader& in, const int32_t* mul, const CoeffSlot* slots, int32_t* c, uint16_t& mask)
      : in_(in), mul_(mul), slots_(slots), c_(c), mask_(mask) {}

  bool Run() {
    int h, l, token;
    if (!in_.Read(h) || !in_.Read(l)) return false;
    Store(static_cast<int8_t>((h << 4) | l));
    for (;;) {
      if (!in_.Read(token)) return false;
      bool ok = true;
      switch (token) {
        case 0:
          return true;
        case 1:  // zeros only: never completes the component
          Skip(5);
          continue;
        case 14:
          Skip(1);
          continue;
        case 2:  // 1 to 3 zeros, then +1 (even tokens) or -1 (odd)
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
          Skip(token >> 1);
          ok = Store((token & 1) ? -1 : 1);
          break;
        case 8:
        case 9: {
          int r;
          if (!in_.Read(r)) return false;
          Skip((r >> 2) + 1);
          ok = token == 8 ? TwoBitValues((r & 3) + 2) : FourBitValues((r & 3) + 1);
          break;
        }
        case 10:
          ok = TwoBitValues(2);
          break;
        case 11:
        case 12:
        case 13:
          ok = FourBitValues(token - 10);
          break;
        default:  // 15: a literal
          ok = in_.Read(h) && in_.Read(l) && Store(static_cast<int8_t>((h << 4) | l));
          break;
      }
      if (!ok) return false;
      // A value landing on the last position completes the component at once.
      if (p_ == 64) return true;
    }
  }

 private:
  void Skip(int zeros) { p_ = p_ + zeros > kPastEnd ? kPastEnd : p_ + zeros; }

  // False when the value would land outside the block.
  bool Store(int v) {
    if (p_ > 63) return false;
    c_[slots_[p_].natural] = v * mul_[p_];
    mask_ |= slots_[p_].mark;
    ++p_;
    return true;
  }

  bool FourBitValues(int n) {
    for (int k = 0; k < n; ++k) {
      int s;
      if (!in_.Read(s) || !Store(FourBit(s))) return false;
    }
    return true;
  }

  // Two to a symbol, the first in bits 3-2; an odd count leaves bits 1-0 unused.
  bool TwoBitValues(int n) {
    for (int k = 0; k < n; k += 2) {
      int s;
      if (!in_.Read(s) || !Store(TwoBit(s >> 2))) return false;
      if (k + 1 < n && !Store(TwoBit(s))) return false;
    }
    return true;
  }

  SymbolReader& in_;
  const int32_t* mul_;
  const CoeffSlot* slots_;
  int32_t* c_;
  uint16_t& mask_;
  int p_ = 0;
};

}  // namespace

bool Codec_DecodeCoefficients(SymbolReader& in, const Quantiser& quant, const CodecTables& t, CoeffBlock& out) {
  std::memset(&out, 0, sizeof out);
  for (int comp = kY; comp <= kCr; ++comp) {
    ComponentDecoder decoder(in, quant.mul[comp], t.coeff[comp], out.c[comp], out.mask[comp]);
    if (!decoder.Run()) return false;
  }
  return true;
}

}  // namespace codec
