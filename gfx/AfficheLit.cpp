// Lit, faded and special draws of 8-bit sprites. The lit colour table, lit
// plane and decode buffer are the surface's, reused by its every draw.
#include <algorithm>
#include <cstring>

#include "gfx/Affiche.h"
#include "gfx/PixelFormat.h"
#include "gfx/PixelRoutines.h"

namespace {

void BuildLitTable(uint16_t* out, const uint16_t* colours, int light) {
  const int f = (light * 31) >> 5;
  if (light == 15 || light == 16)
    Gfx_HalveColours16(out, colours, f, 256);
  else
    Gfx_LightColours16(out, colours, f, 256);
}

void BuildFadedTable(uint16_t* out, const uint16_t* colours, int fade) {
  const int l = ((fade * 31) >> 5) * 8;
  for (int i = 0; i < 256; ++i) {
    const int r = std::min(Color_GetRed(colours[i]), l);
    const int g = std::min(Color_GetGreen(colours[i]), l);
    const int b = std::min(Color_GetBlue(colours[i]), l);
    out[i] = Color_MakePixel16(r, g, b);
  }
}

// The plane with every level scaled by v / 32; run planes keep their counts.
const uint8_t* BuildLitPlane(std::vector<uint8_t>& out, const uint8_t* plane, size_t size, bool raw, int v) {
  if (!plane || size == 0) return nullptr;
  out.assign(plane, plane + size);
  for (size_t i = raw ? 0 : 1; i < size; i += raw ? 1 : 2) out[i] = uint8_t((out[i] * v) >> 5);
  return out.data();
}

}  // namespace

uint32_t CAffiche::DrawRandom::Next() {
  // Full-period xorshift; drawing only, never the simulation's generator.
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

void CAffiche::SetDrawSeed(uint32_t seed) { random_.state = seed ? seed : 0x9E3779B9u; }

void CAffiche::BlitLit8(int x, int y, const uint8_t* pixels, const uint16_t* table, const uint8_t* plane,
                        bool planeRaw) {
  Blit8(x, y, sprite_.width, sprite_.height, display_.pixels, display_.width, pixels, table, plane, planeRaw);
}

void CAffiche::DrawSpriteLit(int x, int y, int light, int fade, int mode) {
  if (sprite_.kind >= kKindLibrary && sprite_.kind != 255) {
    PutImageCarado(x, y, 1, light, mode);
    return;
  }
  const int w = sprite_.width, h = sprite_.height;
  if (ClipTest(x, y, x + w, y + h).code == 0) return;
  if (!sprite_.data8 || !sprite_.colours) {
    if (sprite_.pixels16) {
      const int kind = sprite_.kind;
      const int hx = sprite_.hotX, hy = sprite_.hotY;
      sprite_.hotX = sprite_.hotY = 0;  // the caller placed the sprite already
      DrawSprite(x, y);
      sprite_.hotX = hx, sprite_.hotY = hy, sprite_.kind = kind;
    }
    return;
  }
  const int z = Z();
  const uint8_t* plane = CurrentPlane();
  const bool raw = CurrentPlaneRaw();
  const size_t planeSize = raw ? size_t(w) * h : size_t(std::max(sprite_.planeSize[z], 0));
  const size_t cells = size_t(std::max(w, 0)) * size_t(std::max(h, 0));

  if (sprite_.packing != 0) {
    std::vector<uint8_t>& decode = scratch_.decode;
    if (decode.size() < cells + 1) decode.resize(cells + 1);
    if (!ExpandPackedInto(decode.data(), decode.size(), 1)) return;
    if (light >= 31 && fade >= 31) {
      BlitLit8(x, y, decode.data(), sprite_.colours, plane, raw);
      return;
    }
    const uint16_t* table = sprite_.colours;
    const uint8_t* lit = plane;
    if (light < 31) {
      BuildLitTable(scratch_.litTable, sprite_.colours, light);
      table = scratch_.litTable;
      lit = BuildLitPlane(scratch_.litPlane, plane, planeSize, raw, light);
    }
    // Fading lowers the plane only, as for an unpacked sprite: a sprite
    // must look the same whether its frames are packed or not.
    if (fade < 31) lit = BuildLitPlane(scratch_.litPlane, plane, planeSize, raw, fade);
    BlitLit8(x, y, decode.data(), table, lit, raw);
    return;
  }

  if (light >= 31 && fade >= 31) {
    // The special modes recolour every sprite; their plane changes apply
    // where there is a plane.
    if (mode < 1 || mode > 3) {
      BlitLit8(x, y, sprite_.data8, sprite_.colours, plane, raw);
      return;
    }
    std::vector<uint8_t> pixels(sprite_.data8, sprite_.data8 + cells);
    uint16_t table[256];
    std::memcpy(table, sprite_.colours, sizeof table);
    const uint8_t* lit = BuildLitPlane(scratch_.litPlane, plane, planeSize, raw, 32);  // a copy
    if (mode == 1) {
      // One tone: every translucent pixel takes colour 0, made a dark grey.
      table[0] = 0x1515;
      size_t at = 0;
      for (size_t i = 0; plane && i < planeSize && at < cells;) {
        const int count = raw ? 1 : plane[i];
        const uint8_t value = raw ? plane[i] : plane[i + 1];
        const size_t n = std::min(size_t(count), cells - at);
        if (value >= 1 && value <= 30) std::memset(&pixels[at], 0, n);
        at += n;
        i += raw ? 1 : 2;
      }
    } else if (mode == 2) {
      // Ghost: one flat grey, opaque parts vanish, the rest flickers.
      std::fill_n(table, 256, Color_MakePixel16(16, 16, 16));
      for (size_t i = raw ? 0 : 1; lit && i < planeSize; i += raw ? 1 : 2) {
        const uint8_t v = scratch_.litPlane[i];
        scratch_.litPlane[i] = (v > 30 || v == 0) ? 0 : uint8_t(random_.Next() % 31);
      }
    } else {
      // Statue: greys scaled so the reddest entry comes out light.
      int m = 0;
      if (sprite_.palette)
        for (int i = 0; i < 256; ++i) m = std::max<int>(m, sprite_.palette[3 * i + 2]);
      m = std::min(2 * m, 255);
      for (int i = 0; i < 256; ++i) {
        const int red = sprite_.palette ? sprite_.palette[3 * i + 2] : 0;
        const int g = m > 0 ? std::min(std::min(2 * red, 255) * 200 / m, 255) : 0;
        table[i] = Color_MakePixel16(g, g, g);
      }
    }
    BlitLit8(x, y, pixels.data(), table, lit, raw);
    return;
  }

  const uint16_t* table = sprite_.colours;
  const uint8_t* lit = plane;
  if (light < 31) {
    BuildLitTable(scratch_.litTable, sprite_.colours, light);
    table = scratch_.litTable;
    lit = BuildLitPlane(scratch_.litPlane, plane, planeSize, raw, light);
  }
  if (fade < 31) lit = BuildLitPlane(scratch_.litPlane, plane, planeSize, raw, fade);
  BlitLit8(x, y, sprite_.data8, table, lit, raw);
}

void CAffiche::DrawSpriteAtCell(int cx, int cy, int light, int fade) {
  light = std::min(light, 31);
  if (light <= 0) return;
  int x = 0, y = 0;
  CellToScreen(cx, cy, &x, &y);
  DrawSpriteLit(x, y, light, std::min(fade, 31), 0);
}

void CAffiche::DrawSpriteLitOriented(int x, int y, int light, int fade, int orientation) {
  if (!sprite_.data8 || !sprite_.colours || sprite_.packing != 0) return;
  const uint16_t* table = sprite_.colours;
  if (light < 31) {
    BuildLitTable(scratch_.litTable, sprite_.colours, light);
    table = scratch_.litTable;
  } else if (fade < 31) {
    BuildFadedTable(scratch_.litTable, sprite_.colours, fade);
    table = scratch_.litTable;
  }
  BlitOriented(x, y, sprite_.width, sprite_.height, display_.pixels, display_.width, sprite_.data8, table,
               CurrentPlane(), orientation);
}
