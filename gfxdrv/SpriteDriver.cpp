// The sprite-blitter library: draws sprites in the interlaced RLE form
// (kinds 116 and 628) into 16-bit buffers within the block's clip
// rectangle, in the modes the game asks for, and converts colour blocks.
// The data it is handed was checked when it was read.
#include <cstdint>
#include <cstring>

#include "gfxdrv/Rle116Format.h"
#include "gfxdrv/SprBlend.h"
#include "gfxdrv/SprBlitParams.h"

#define SPR_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using namespace rle116;

struct DriverState {
  bool started = false;
  SprDisplayConfig config{0, 11, 3, 5, 2, 0, 3};
  char processor[20] = {};
};
DriverState g_driver;

struct Rgb {
  int r, g, b;
};

inline bool Is555() { return g_driver.config.is555 != 0; }
inline int GreenTop() { return Is555() ? 31 : 63; }

// Channels at their full width: green keeps its sixth bit on 5-6-5.
inline Rgb Split(uint16_t p) {
  if (Is555()) return {(p >> 10) & 31, (p >> 5) & 31, p & 31};
  return {(p >> 11) & 31, (p >> 5) & 63, p & 31};
}

inline uint16_t Join(Rgb c) {
  if (Is555()) return uint16_t((c.r << 10) | (c.g << 5) | c.b);
  return uint16_t((c.r << 11) | (c.g << 5) | c.b);
}

// Source over target at level 0..31, by the rule the surface's blitters
// share (gfxdrv/SprBlend.h).
inline uint16_t Blend(uint16_t source, uint16_t target, int level) {
  if (level >= 31) return source;
  if (level <= 0) return target;
  const Rgb s = Split(source), t = Split(target);
  return Join({SprBlendChannel(s.r, t.r, level, 31), SprBlendChannel(s.g, t.g, level, GreenTop()),
               SprBlendChannel(s.b, t.b, level, 31)});
}

inline uint16_t Darken(uint16_t target, int level) {
  if (level > 31) level = 31;
  if (level <= 0) return target;
  const Rgb t = Split(target);
  const int k = 31 - level;
  return Join({SprLitPart(t.r, k), SprLitPart(t.g, k), SprLitPart(t.b, k)});
}

enum class Mode { Normal, Half, Dark, Silhouette, Masked };

// One sprite pixel of a colour index at a level (31 opaque) in a mode.
inline void PutPixel(const SprBlitParams& p, Mode mode, uint16_t* t, size_t at, int index, int level) {
  switch (mode) {
    case Mode::Normal:
      t[at] = Blend(p.colours[index], t[at], level);
      break;
    case Mode::Half: {
      // Colours are premultiplied by their level: at half the level, half
      // the colour.
      const int l = level > 31 ? 31 : level;
      const Rgb c = Split(p.colours[index]);
      const int h = l / 2;
      t[at] = Blend(Join({c.r * h / l, c.g * h / l, c.b * h / l}), t[at], h);
      break;
    }
    case Mode::Dark: {
      // The sprite in its own shape, darkened by half.
      Rgb c = Split(p.colours[index]);
      c = {c.r / 2, c.g / 2, c.b / 2};
      t[at] = Blend(Join(c), t[at], level);
      break;
    }
    case Mode::Silhouette:
      t[at] = Blend(p.colours[0], t[at], level);
      break;
    case Mode::Masked:
      if (level > 15) t[at] = p.background[at];
      break;
  }
}

int32_t Draw(SprBlitParams* block, int32_t x, int32_t y, Mode mode) {
  if (!g_driver.started || !block || !block->data || !block->target) return 0;
  const SprBlitParams& p = *block;
  if (p.kind < 116) return 0;  // no library form
  if (mode == Mode::Masked ? !p.background : !p.colours) return 0;
  if (p.targetWidth <= 0 || p.clipLeft < 0 || p.clipTop < 0) return 0;
  const int h = Get16(p.data + 2);
  const DecodeTable& table = Decoder();
  for (int j = 0; j < h; ++j) {
    const int ty = y + j;
    if (ty < p.clipTop) continue;
    if (ty >= p.clipBottom) break;
    const uint8_t* run = RowStart(p.data, j);
    const size_t rowAt = size_t(ty) * size_t(p.targetWidth);
    int before = kRowStart;
    int tx = x;
    while (tx < p.clipRight) {
      const Decoded d = table.entries[before][*run++];
      if (d.kind == kEnd) break;
      const int n = d.length;
      // The visible part of the run.
      const int i0 = tx < p.clipLeft ? p.clipLeft - tx : 0;
      const int i1 = tx + n > p.clipRight ? p.clipRight - tx : n;
      switch (d.kind) {
        case kOpaque:
          for (int i = i0; i < i1; ++i) PutPixel(p, mode, p.target, rowAt + size_t(tx + i), run[i], 31);
          break;
        case kTranslucent:
          for (int i = i0; i < i1; ++i)
            PutPixel(p, mode, p.target, rowAt + size_t(tx + i), run[2 * i + 1], run[2 * i] > 31 ? 31 : run[2 * i]);
          break;
        case kShadow:
          if (mode != Mode::Masked && mode != Mode::Silhouette)
            for (int i = i0; i < i1; ++i) {
              uint16_t& t = p.target[rowAt + size_t(tx + i)];
              t = Darken(t, mode == Mode::Half ? run[0] / 2 : run[0]);
            }
          break;
        default:
          break;
      }
      run += PayloadOf(d.kind, n);
      tx += n;
      before = d.kind;
    }
  }
  return 1;
}

inline uint16_t PixelOf(int r, int g, int b) {
  if (Is555()) return uint16_t(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
  return uint16_t(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

}  // namespace

SPR_EXPORT int32_t SprDll_Init(const char* processorName, const SprDisplayConfig* config) {
  if (!processorName || !config) return 1;
  std::memcpy(g_driver.processor, processorName, sizeof g_driver.processor);
  g_driver.processor[sizeof g_driver.processor - 1] = 0;
  g_driver.config = *config;
  g_driver.started = true;
  return 0;
}

SPR_EXPORT int32_t AFF_SPR(SprBlitParams* p, int32_t x, int32_t y) { return Draw(p, x, y, Mode::Normal); }
SPR_EXPORT int32_t AFF_FOG50(SprBlitParams* p, int32_t x, int32_t y) { return Draw(p, x, y, Mode::Half); }
SPR_EXPORT int32_t AFF_SPRTRS(SprBlitParams* p, int32_t x, int32_t y) { return Draw(p, x, y, Mode::Half); }
SPR_EXPORT int32_t AFF_SPRMSK(SprBlitParams* p, int32_t x, int32_t y) { return Draw(p, x, y, Mode::Masked); }
SPR_EXPORT int32_t AFF_SPRBRO(SprBlitParams* p, int32_t x, int32_t y) { return Draw(p, x, y, Mode::Dark); }
SPR_EXPORT int32_t AFF_SPRCONT(SprBlitParams* p, int32_t x, int32_t y) { return Draw(p, x, y, Mode::Silhouette); }
SPR_EXPORT int32_t AFF_SPRCURS(SprBlitParams* p, int32_t x, int32_t y) { return Draw(p, x, y, Mode::Normal); }

// 128 colours (blue, green, red, 0) become 32-bit values holding the display
// pixel in both halves, in place.
SPR_EXPORT int32_t SPR_CONVPAL32(void* block) {
  if (!block) return 0;
  auto* b = static_cast<uint8_t*>(block);
  for (int i = 0; i < 128; ++i) {
    const uint16_t px = PixelOf(b[4 * i + 2], b[4 * i + 1], b[4 * i]);
    platform::StoreLe32(b + 4 * i, uint32_t(px) << 16 | px);
  }
  return 128;
}

// 256 colours (blue, green, red, 0) become 256 display pixels at the start
// of the block, in place.
SPR_EXPORT int32_t SPR_CONVPAL16(void* block) {
  if (!block) return 0;
  auto* b = static_cast<uint8_t*>(block);
  for (int i = 0; i < 256; ++i) {
    const uint16_t px = PixelOf(b[4 * i + 2], b[4 * i + 1], b[4 * i]);
    b[2 * i] = uint8_t(px), b[2 * i + 1] = uint8_t(px >> 8);
  }
  return 256;
}

// A 32-bit count and that many 5-5-5 pixels become 5-6-5 pixels in place.
SPR_EXPORT int32_t CONV_SPR32_64(void* block) {
  if (!block) return 0;
  auto* b = static_cast<uint8_t*>(block);
  const uint32_t n = platform::LoadLe32(b);
  for (uint32_t i = 0; i < n; ++i) {
    uint8_t* q = b + 4 + 2 * size_t(i);
    const uint16_t v = uint16_t(q[0] | q[1] << 8);
    const uint16_t o = uint16_t(((v & 0x7FE0) << 1) | ((v >> 4) & 0x20) | (v & 0x1F));
    q[0] = uint8_t(o), q[1] = uint8_t(o >> 8);
  }
  return int32_t(n);
}

// A sprite set: a 32-bit count, then that many 32-bit offsets (from the set's
// start) of sprites in the library's form.
SPR_EXPORT int32_t GET_NBSPR(void* set) { return set ? int32_t(platform::LoadLe32(static_cast<uint8_t*>(set))) : 0; }

// Offset of sprite i of a set, -1 when there is none.
SPR_EXPORT int32_t GET_SPRT(void* set, int32_t i, int32_t /*unused*/) {
  if (!set) return -1;
  const auto* b = static_cast<const uint8_t*>(set);
  if (i < 0 || uint32_t(i) >= platform::LoadLe32(b)) return -1;
  return int32_t(platform::LoadLe32(b + 4 + 4 * size_t(i)));
}

// Size of sprite i of a set: width | height << 16; 0 when there is none.
SPR_EXPORT int32_t GET_SPRZ(void* set, int32_t i, int32_t /*unused*/, int32_t /*unused*/) {
  const int32_t offset = GET_SPRT(set, i, 0);
  if (offset < 0) return 0;
  const auto* s = static_cast<const uint8_t*>(set) + offset;
  return int32_t(Get16(s) | uint32_t(Get16(s + 2)) << 16);
}

// Moves the offset of sprite i by delta; the new offset, -1 when there is none.
SPR_EXPORT int32_t MOD_SPROFF(void* set, int32_t i, int32_t delta, int32_t /*unused*/) {
  if (GET_SPRT(set, i, 0) < 0) return -1;
  auto* b = static_cast<uint8_t*>(set) + 4 + 4 * size_t(i);
  const int32_t moved = int32_t(platform::LoadLe32(b)) + delta;
  platform::StoreLe32(b, uint32_t(moved));
  return moved;
}
