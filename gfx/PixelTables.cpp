// Blend and light tables for the current pixel format.
#include <array>

#include "gfx/PixelFormat.h"
#include "gfx/PixelRoutines.h"
#include "gfxdrv/SprBlend.h"

namespace {

struct Tables {
  uint32_t generation = 0;
  std::array<ChannelTables, 31> blend{};  // index = level 0..30 (0 unused)
  std::array<ChannelTables, 32> light{};  // index = level 0..31
};

Tables g_tables;

// Channels are indexed at their full width in the current format, so no bit
// of any channel is lost (red's lowest bit of 5-5-5 sits in the byte that
// also holds green).
void Build() {
  Tables& t = g_tables;
  t.generation = g_PixelFormatGeneration;
  const int redShift = g_PixelFormat.redShift;
  const int greenMask = g_PixelFormat.greenMask;
  for (int level = 0; level < 32; ++level) {
    ChannelTables& lt = t.light[level];
    ChannelTables* bt = (level >= 1 && level <= 30) ? &t.blend[level] : nullptr;
    lt.redShift = redShift, lt.greenMask = greenMask;
    if (bt) bt->redShift = redShift, bt->greenMask = greenMask;
    for (int i = 0; i < 32; ++i) {
      lt.red[i] = lt.blue[i] = uint8_t(SprLitPart(i, level));
      if (bt) bt->red[i] = bt->blue[i] = uint8_t(SprKeptPart(i, level));
    }
    for (int i = 0; i < 64; ++i) {
      const int g = i & greenMask;
      lt.green[i] = uint8_t(SprLitPart(g, level));
      if (bt) bt->green[i] = uint8_t(SprKeptPart(g, level));
    }
  }
}

inline const Tables& Current() {
  if (g_tables.generation != g_PixelFormatGeneration) Build();
  return g_tables;
}

}  // namespace

void Gfx_BuildPixelTables() { Build(); }

const ChannelTables& Gfx_BlendTable(int level) {
  if (level < 1) level = 1;
  if (level > 30) level = 30;
  return Current().blend[level];
}

const ChannelTables& Gfx_LightTable(int level) {
  if (level < 0) level = 0;
  if (level > 31) level = 31;
  return Current().light[level];
}

uint16_t Gfx_BlendPixel(uint16_t source, uint16_t target, int level) {
  if (level >= 31) return source;
  if (level <= 0) return target;
  return Gfx_ApplyBlend(Gfx_BlendTable(level), source, target);
}
