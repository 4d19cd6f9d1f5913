/*
 * Expands two packed picture forms and packs one of them. The pair form is a row of (count, value)
 * bytes; the LZ form mixes 32-bit control words with the bytes they steer, a new word standing
 * where the reader runs out of bits, so writer and reader must take bits and bytes in the same
 * order. Both packing calls share one greedy search over the newest position of a byte pair and a
 * chain to older ones; they differ in who owns the tables and how far a chain is followed. The
 * plain expander runs to the end mark, while the checked one tests reads and writes against the
 * buffer sizes first.
 */
#include "gfx/Packing.h"

#include <algorithm>
#include <cstring>

void Gfx_UnpackRle(const uint8_t* source, uint8_t* target, int length) {
  if (!source || !target) return;
  int done = 0;
  while (done < length) {
    int n = source[0];
    const uint8_t v = source[1];
    source += 2;
    // The last pair may count past the end and is cut: with length 10, pairs of 6 and 6 write 6
    // and then 4 bytes.
    if (n > length - done) n = length - done;
    std::memset(target + done, v, size_t(n));
    done += n;
  }
}

void Gfx_UnpackRlePal16(const uint8_t* source, uint16_t* target, const uint16_t* colours, int pixelCount) {
  if (!source || !target || !colours) return;
  int done = 0;
  while (done < pixelCount) {
    int n = source[0];
    const uint16_t c = colours[source[1]];
    source += 2;
    if (n > pixelCount - done) n = pixelCount - done;
    for (int k = 0; k < n; ++k) target[done + k] = c;
    done += n;
  }
}

namespace {

// Reads control bits most significant first; a new word is read from the
// stream when the current one is used up.
struct BitReader {
  const uint8_t* p;
  uint32_t word = 0;
  int left = 0;
  inline int Bit() {
    if (left == 0) {
      word = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
      p += 4;
      left = 32;
    }
    --left;
    // left is already lowered, so it is the index of the bit to take: 31 just after a new word, 0
    // for the word's last bit.
    return int(word >> left) & 1;
  }
};

}  // namespace

int Gfx_UnpackLz(const uint8_t* source, uint8_t* target, int /*packedSize*/) {
  if (!source || !target) return 0;
  BitReader in{source};
  uint8_t* out = target;
  for (;;) {
    if (in.Bit()) {
      *out++ = *in.p++;
      continue;
    }
    int length, distance;
    if (in.Bit() == 0) {
      // Both bits must be read before the distance byte, because Bit may first take a new control
      // word from the same position and move p past it.
      const int b1 = in.Bit(), b0 = in.Bit();
      length = 2 + 2 * b1 + b0;
      distance = 256 - *in.p++;
    } else {
      // 13 bits of distance lie above 3 bits of length: 0xF6A7 gives 8192 - 7892 = 300 and 7 + 2 =
      // 9. Zero in the low bits means a length byte follows, and zero there is the end mark.
      const int w = in.p[0] | in.p[1] << 8;
      in.p += 2;
      distance = 8192 - (w >> 3);
      if (w & 7) {
        length = (w & 7) + 2;
      } else {
        const int c = *in.p++;
        if (c == 0) break;
        length = c + 2;
      }
    }
    const uint8_t* from = out - distance;
    // The copy goes byte by byte upwards because the ranges may overlap: distance 1 with length 5
    // repeats the last byte five times, which a block copy would not do.
    for (int k = 0; k < length; ++k) out[k] = from[k];
    out += length;
  }
  return int(out - target);
}

int64_t Gfx_UnpackLzChecked(const uint8_t* source, size_t sourceSize, uint8_t* target, size_t capacity) {
  if (!source) return -1;
  size_t pos = 0, written = 0;
  uint32_t word = 0;
  int left = 0;
  auto bit = [&](int& b) {
    if (left == 0) {
      if (pos > sourceSize || sourceSize - pos < 4) return false;
      word = uint32_t(source[pos]) | uint32_t(source[pos + 1]) << 8 | uint32_t(source[pos + 2]) << 16 |
             uint32_t(source[pos + 3]) << 24;
      pos += 4;
      left = 32;
    }
    --left;
    b = int(word >> left) & 1;
    return true;
  };
  auto byte = [&](int& v) {
    if (pos >= sourceSize) return false;
    v = source[pos++];
    return true;
  };
  for (;;) {
    int b;
    if (!bit(b)) return -1;
    if (b) {
      int v;
      if (!byte(v) || written >= capacity) return -1;
      if (target) target[written] = uint8_t(v);
      ++written;
      continue;
    }
    int length, distance;
    if (!bit(b)) return -1;
    if (b == 0) {
      int b1, b0, o;
      if (!bit(b1) || !bit(b0) || !byte(o)) return -1;
      length = 2 + 2 * b1 + b0;
      distance = 256 - o;
    } else {
      int lo, hi;
      if (!byte(lo) || !byte(hi)) return -1;
      const int w = lo | hi << 8;
      distance = 8192 - (w >> 3);
      if (w & 7) {
        length = (w & 7) + 2;
      } else {
        int c;
        if (!byte(c)) return -1;
        if (c == 0) break;
        length = c + 2;
      }
    }
    // written grows even without a target, so a dry run makes the same decisions as a real one. It
    // never exceeds capacity, which keeps the subtraction from wrapping.
    if (size_t(distance) > written || capacity - written < size_t(length)) return -1;
    if (target)
      for (int k = 0; k < length; ++k) target[written + k] = target[written - distance + k];
    written += size_t(length);
  }
  return int64_t(written);
}

bool Gfx_CheckRle(const uint8_t* source, size_t sourceSize, size_t length) {
  if (!source && length) return false;
  size_t done = 0, pos = 0;
  while (done < length) {
    if (pos > sourceSize || sourceSize - pos < 2) return false;
    done += source[pos];
    pos += 2;
  }
  // An overshoot fails here although Gfx_UnpackRle would cut it: pairs of 6 and 6 add up to 12,
  // not 10.
  return done == length;
}

// ---- packer ----

namespace {

// Borrowed from the caller, who must keep both arrays alive while Gfx_PackLz is in use.
int32_t* g_head = nullptr;
int32_t* g_chain = nullptr;

struct LzWriter {
  uint8_t* out;
  size_t ctrl = 0;  // reserved 4 bytes for the control word being filled
  size_t end = 4;
  uint32_t acc = 0;
  int bits = 0;

  void Store() {
    out[ctrl] = uint8_t(acc);
    out[ctrl + 1] = uint8_t(acc >> 8);
    out[ctrl + 2] = uint8_t(acc >> 16);
    out[ctrl + 3] = uint8_t(acc >> 24);
  }
  void Bit(int b) {
    // The next word is reserved only when a 33rd bit arrives, not when the 32nd is stored. Bytes
    // belonging to the 32nd bit thus come before the new word, where BitReader expects them.
    if (bits == 32) {
      Store();
      ctrl = end;
      end += 4;
      acc = 0;
      bits = 0;
    }
    acc = (acc << 1) | uint32_t(b & 1);
    ++bits;
  }
  void Byte(int v) { out[end++] = uint8_t(v); }
  void Finish() {
    // Moves the bits of a partly filled word to the top, since the reader starts at bit 31. A full
    // word is already in place.
    if (bits < 32) acc <<= (32 - bits);
    Store();
  }
};

}  // namespace

void Gfx_SetLzTables(int32_t* head, int32_t* chain) {
  g_head = head;
  g_chain = chain;
}

namespace {

// The caller's head table, refilled with -1 at every packing.
struct PlainHeads {
  int32_t* head;
  void Reset() {
    for (int k = 0; k < 65536; ++k) head[k] = -1;
  }
  int32_t Get(int key) const { return head[key]; }
  void Set(int key, int32_t p) { head[key] = p; }
};

// Heads stamped with the packing they belong to, so a small input does not
// pay for clearing all 65536 of them; the packed bytes are the same.
struct StampedHeads {
  std::vector<int32_t> head = std::vector<int32_t>(65536);
  std::vector<uint32_t> stamp = std::vector<uint32_t>(65536, 0);
  uint32_t current = 0;
  void Reset() {
    // Raising the number makes all older stamps stale at once. When it wraps to 0 the stamps are
    // cleared, or heads from long ago could match again. Reset must precede the first Get, as
    // stamps and current both start at 0.
    if (++current == 0) {
      std::fill(stamp.begin(), stamp.end(), 0);
      current = 1;
    }
  }
  int32_t Get(int key) const { return stamp[key] == current ? head[key] : -1; }
  void Set(int key, int32_t p) {
    head[key] = p;
    stamp[key] = current;
  }
};

template <typename Heads>
int PackCore(const uint8_t* source, uint8_t* target, int length, Heads& heads, int32_t* chain, int maxChain) {
  heads.Reset();
  LzWriter w{target};
  auto key = [&](int p) { return source[p] | source[p + 1] << 8; };
  auto enter = [&](int p) {
    // The last byte has no successor to form a key with, so it is never entered.
    if (p + 1 >= length) return;
    const int k = key(p);
    chain[p] = heads.Get(k);
    heads.Set(k, p);
  };
  int p = 0;
  while (p < length) {
    int best = 0, bestDistance = 0;
    // No candidate can beat this: stopping here leaves the choice unchanged.
    const int longest = std::min(257, length - p - 1);
    if (p + 1 < length) {
      int visited = 0;
      for (int q = heads.Get(key(p)); q >= 0 && visited < maxChain; q = chain[q], ++visited) {
        if (p - q > 8192) break;  // the chain runs from the nearest to the oldest
        int n = 0;
        while (n < 258 && p + n < length && source[q + n] == source[p + n]) ++n;
        if (p + n == length)
          --n;  // a reference never takes in the last input byte
        else if (n == 258)
          n = 257;
        // Only a longer match replaces the best one, so among equals the nearest stays, which is
        // likelier to fit the short form.
        if (n > best) {
          best = n;
          bestDistance = p - q;
          if (n >= longest) break;
        }
      }
    }
    // Entered after the search, otherwise p would find itself at distance 0.
    enter(p);
    // A match of 2 beyond distance 256 goes out as a literal: the long form would store length 0,
    // which the reader takes as the sign of a length byte.
    if (best >= 3 || (best == 2 && bestDistance <= 256)) {
      w.Bit(0);
      // Short form, lengths 2 to 5: length 4 at distance 10 becomes bits 0, 0, 1, 0 and byte 246.
      if (best <= 5 && bestDistance <= 256) {
        w.Bit(0);
        w.Bit((best - 2) >> 1);
        w.Bit((best - 2) & 1);
        w.Byte((256 - bestDistance) & 255);
      } else {
        w.Bit(1);
        const int word = ((8192 - bestDistance) << 3) & 0xFFFF;
        if (best <= 9) {
          const int v = word | (best - 2);
          w.Byte(v & 255);
          w.Byte(v >> 8);
        } else {
          w.Byte(word & 255);
          w.Byte(word >> 8);
          w.Byte(best - 2);
        }
      }
      // Positions inside the match are entered too, so later matches can start there.
      for (int k = 1; k < best; ++k) enter(p + k);
      p += best;
    } else {
      w.Bit(1);
      w.Byte(source[p]);
      ++p;
    }
  }
  // The end mark is a long reference with zero length bits and a zero length byte. Its two bits
  // and three bytes are the fixed extra in Gfx_LzBound.
  w.Bit(0);
  w.Bit(1);
  w.Byte(0);
  w.Byte(0);
  w.Byte(0);
  w.Finish();
  return int(w.end);
}

}  // namespace

int Gfx_PackLz(const uint8_t* source, uint8_t* target, int length) {
  // A result of 0 means refusal; even an empty input packs to 7 bytes.
  if (!target || !g_head || !g_chain || (length > 0 && !source)) return 0;
  PlainHeads heads{g_head};
  return PackCore(source, target, length, heads, g_chain, INT32_MAX);
}

// Long chains of one key (wide transparent areas) cost most of the time of
// a full search and rarely give a longer match.
constexpr int kVectorChainLimit = 256;

std::vector<uint8_t> Gfx_PackLzToVector(const uint8_t* source, size_t length) {
  // Own tables, kept for the next call of this thread.
  thread_local StampedHeads heads;
  thread_local std::vector<int32_t> chain;
  // Old entries need no clearing: chain[p] is rewritten before the heads can lead to p.
  if (chain.size() < length) chain.resize(length);
  std::vector<uint8_t> out(Gfx_LzBound(length));
  const int n = PackCore(length ? source : nullptr, out.data(), int(length), heads, chain.data(), kVectorChainLimit);
  out.resize(size_t(n));
  return out;
}
