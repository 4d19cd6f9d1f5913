// Blend and light tables for the current pixel format.
#include <array>

#include "data/PixelFormat.h"
#include "gfx/PixelRoutines.h"

namespace {

struct Tables {
  uint32_t generation = 0;
  std::array<ChannelTables, 31> blend{};  // index = level 0..30 (0 unused)
  std::array<ChannelTables, 32> light{};  // index = level 0..31
};

Tables g_tables;

// Components of a pixel field in the current format. Index fields are the
// fixed 5-6-5 byte split; on a 5-5-5 display bit 10 (red's lowest) falls in
// the middle field and only counts through the high field's doubling.
void Build() {
  Tables& t = g_tables;
  t.generation = g_PixelFormatGeneration;
  const bool is565 = g_PixelFormat.redShift == 11;
  const int greenMax = is565 ? 63 : 31;
  for (int level = 0; level < 32; ++level) {
    ChannelTables& lt = t.light[level];
    // Blend keeps (31 - level)/31 of the target; light keeps level/31 of the pixel.
    ChannelTables* bt = (level >= 1 && level <= 30) ? &t.blend[level] : nullptr;
    const int keep = 31 - level;
    for (int i = 0; i < 256; ++i) {
      const int b = i & 31;
      lt.low[i] = uint32_t(b * level / 31);
      if (bt) bt->low[i] = uint32_t(b * keep / 31);
    }
    for (int i = 0; i < 64; ++i) {
      const int g = i & greenMax;
      lt.mid[i] = uint32_t(g * level / 31) << 5;
      if (bt) bt->mid[i] = uint32_t(g * keep / 31) << 5;
    }
    for (int i = 0; i < 32; ++i) {
      const int r = is565 ? i : (i << 1);  // 5-5-5: bits 11-15 are red's top four bits
      const int rMax = 31;
      const int lit = r * level / 31 > rMax ? rMax : r * level / 31;
      const int kept = r * keep / 31 > rMax ? rMax : r * keep / 31;
      lt.high[i] = uint32_t(lit) << g_PixelFormat.redShift;
      if (bt) bt->high[i] = uint32_t(kept) << g_PixelFormat.redShift;
    }
  }
}

inline const Tables& Current() {
  if (g_tables.generation != g_PixelFormatGeneration) Build();
  return g_tables;
}

}  // namespace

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
  const ChannelTables& t = Gfx_BlendTable(level);
  return uint16_t(source + t.low[target & 0xFF] + t.mid[(target >> 5) & 63] + t.high[target >> 11]);
}
