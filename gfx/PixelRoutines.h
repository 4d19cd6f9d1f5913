#pragma once
// Plain routines that move 16-bit pixels. They never allocate and never
// report errors; a null target or source makes them return at once. Pixel
// layout comes from the process-wide format (gfx/PixelFormat.h).
#include <cstdint>

// Clip margins: what a surface's clip test found outside its clip rectangle,
// passed by the draw call to the clipped routine it picks. Nothing about a
// draw is kept between calls, so surfaces may draw on several threads.
struct ClipMargins {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const ClipMargins&) const = default;
};

// Opacity levels.
inline constexpr uint8_t kLevelClear = 0;
inline constexpr uint8_t kLevelOpaque = 31;
inline constexpr uint8_t kLevelShadow = 255;

// Blend and light tables for the current format (rebuilt when it changes),
// indexed by a channel's value at its full width. A blend of level l (1..30)
// gives per channel source + (31 - l)/31 of the target, saturating; a light
// of level l (0..31) gives each channel scaled by l/31 (31: unchanged).
struct ChannelTables {
  uint8_t red[32];
  uint8_t green[64];
  uint8_t blue[32];
  int redShift = 11;
  int greenMask = 0x3F;
};
// Built when the format is applied (on the thread that applies it), so draws
// on other threads only read them.
void Gfx_BuildPixelTables();
const ChannelTables& Gfx_BlendTable(int level);  // level clamped to 1..30
const ChannelTables& Gfx_LightTable(int level);  // level clamped to 0..31

// Source s over target d through the blend table of one level.
inline uint16_t Gfx_ApplyBlend(const ChannelTables& t, uint16_t s, uint16_t d) {
  const int rs = t.redShift, gm = t.greenMask;
  int r = ((s >> rs) & 31) + t.red[(d >> rs) & 31];
  int g = ((s >> 5) & gm) + t.green[(d >> 5) & gm];
  int b = (s & 31) + t.blue[d & 31];
  r = r > 31 ? 31 : r;
  g = g > gm ? gm : g;
  b = b > 31 ? 31 : b;
  return uint16_t(r << rs | g << 5 | b);
}
// Pixel s through the light table of one level.
inline uint16_t Gfx_ApplyLight(const ChannelTables& t, uint16_t s) {
  const int rs = t.redShift, gm = t.greenMask;
  return uint16_t(t.red[(s >> rs) & 31] << rs | t.green[(s >> 5) & gm] << 5 | t.blue[s & 31]);
}

// Target t blended at level through the tables. Levels above 30 (also the
// 255 packed data may carry where no shadow is meant) count as opaque.
uint16_t Gfx_BlendPixel(uint16_t source, uint16_t target, int level);

// Rectangle operations.
void Gfx_CopyRect16(int sx, int sy, int tx, int ty, int width, int height, int sourceWidth, const uint16_t* source,
                    int targetWidth, uint16_t* target);
void Gfx_MoveRect16(int sx, int sy, int tx, int ty, int width, int height, int sourceWidth, const uint16_t* source,
                    int targetWidth, uint16_t* target, int mode);
void Gfx_FillRect16(int x, int y, int width, int height, int targetWidth, uint16_t* target, uint16_t colour, int blend);
void Gfx_BlendRow16(uint16_t* target, int count, uint16_t colour);

// Colour arrays.
void Gfx_HalveColours16(uint16_t* target, const uint16_t* source, int level, int count);
void Gfx_LightColours16(uint16_t* target, const uint16_t* source, int level, int count);
void Gfx_RepackPixels16(uint16_t* target, const uint16_t* source, uint16_t key, int count);

// Sprite blitters: x, y = top-left of the drawn picture; width, height = the
// picture's full size. Planes: "Plane" members take a run plane of (count,
// level) pairs made for the drawn size, "Alpha" members a byte per source
// pixel. Clipped members (and the two reduced 16-bit plane members) take the
// margins, counted in drawn pixels.
#define ORLO_BLIT16(name) \
  void name(int x, int y, int width, int height, int targetWidth, uint16_t* target, const uint16_t* source)
#define ORLO_BLIT16C(name)                                                                                  \
  void name(int x, int y, int width, int height, int targetWidth, uint16_t* target, const uint16_t* source, \
            const ClipMargins& margins)
#define ORLO_BLIT16P(name)                                                                                  \
  void name(int x, int y, int width, int height, int targetWidth, uint16_t* target, const uint16_t* source, \
            const uint8_t* plane)
#define ORLO_BLIT16PC(name)                                                                                 \
  void name(int x, int y, int width, int height, int targetWidth, uint16_t* target, const uint16_t* source, \
            const uint8_t* plane, const ClipMargins& margins)
#define ORLO_BLIT8(name)                                                                                   \
  void name(int x, int y, int width, int height, int targetWidth, uint16_t* target, const uint8_t* source, \
            const uint16_t* colours)
#define ORLO_BLIT8C(name)                                                                                  \
  void name(int x, int y, int width, int height, int targetWidth, uint16_t* target, const uint8_t* source, \
            const uint16_t* colours, const ClipMargins& margins)
#define ORLO_BLIT8P(name)                                                                                  \
  void name(int x, int y, int width, int height, int targetWidth, uint16_t* target, const uint8_t* source, \
            const uint16_t* colours, const uint8_t* plane)
#define ORLO_BLIT8PC(name)                                                                                 \
  void name(int x, int y, int width, int height, int targetWidth, uint16_t* target, const uint8_t* source, \
            const uint16_t* colours, const uint8_t* plane, const ClipMargins& margins)

ORLO_BLIT16(Gfx_Blit16);
ORLO_BLIT16C(Gfx_Blit16Clip);
ORLO_BLIT16P(Gfx_Blit16Alpha);
ORLO_BLIT16PC(Gfx_Blit16AlphaClip);
ORLO_BLIT16P(Gfx_Blit16Plane);
ORLO_BLIT16PC(Gfx_Blit16PlaneClip);
ORLO_BLIT16PC(Gfx_Blit16PlaneHalf);
ORLO_BLIT16PC(Gfx_Blit16PlaneQuarter);

ORLO_BLIT8(Gfx_Blit8);
ORLO_BLIT8C(Gfx_Blit8Clip);
ORLO_BLIT8(Gfx_Blit8Half);
ORLO_BLIT8(Gfx_Blit8Quarter);
ORLO_BLIT8C(Gfx_Blit8HalfClip);
ORLO_BLIT8C(Gfx_Blit8QuarterClip);
ORLO_BLIT8P(Gfx_Blit8Plane);
ORLO_BLIT8P(Gfx_Blit8PlaneAlt);
ORLO_BLIT8PC(Gfx_Blit8PlaneClip);
ORLO_BLIT8P(Gfx_Blit8PlaneHalf);
ORLO_BLIT8P(Gfx_Blit8PlaneQuarter);
ORLO_BLIT8PC(Gfx_Blit8PlaneHalfClip);
ORLO_BLIT8PC(Gfx_Blit8PlaneQuarterClip);
ORLO_BLIT8PC(Gfx_Blit8AlphaClip);
ORLO_BLIT8(Gfx_Blit8Mirror);
ORLO_BLIT8(Gfx_Blit8MirrorHalf);
ORLO_BLIT8(Gfx_Blit8MirrorQuarter);
ORLO_BLIT8C(Gfx_Blit8MirrorClip);
ORLO_BLIT8C(Gfx_Blit8MirrorHalfClip);
ORLO_BLIT8C(Gfx_Blit8MirrorQuarterClip);
ORLO_BLIT8(Gfx_Blit8Turn);
ORLO_BLIT8(Gfx_Blit8TurnHalf);
ORLO_BLIT8(Gfx_Blit8TurnQuarter);
ORLO_BLIT8C(Gfx_Blit8TurnClip);
ORLO_BLIT8C(Gfx_Blit8TurnHalfClip);
ORLO_BLIT8C(Gfx_Blit8TurnQuarterClip);
ORLO_BLIT8(Gfx_Blit8Flip);
ORLO_BLIT8(Gfx_Blit8FlipHalf);
ORLO_BLIT8(Gfx_Blit8FlipQuarter);
ORLO_BLIT8C(Gfx_Blit8FlipClip);
ORLO_BLIT8C(Gfx_Blit8FlipHalfClip);
ORLO_BLIT8C(Gfx_Blit8FlipQuarterClip);

#undef ORLO_BLIT16
#undef ORLO_BLIT16C
#undef ORLO_BLIT16P
#undef ORLO_BLIT16PC
#undef ORLO_BLIT8
#undef ORLO_BLIT8C
#undef ORLO_BLIT8P
#undef ORLO_BLIT8PC

// Expands an 8-bit picture through its run plane into packed 16-bit pixels;
// clear runs take the key colour.
void Gfx_ExpandPlane8To16(const uint8_t* source, uint16_t* target, int pixelCount, uint16_t key,
                          const uint16_t* colours, const uint8_t* plane);
// Rows of (count, index) pairs through the colour table; colour 0 is clear.
void Gfx_BlitRunsPal16(int x, int y, int width, int height, int targetWidth, uint16_t* target, const uint8_t* runs,
                       const uint16_t* colours);
// Copies the pixels whose level is above 15 from source to target (one
// buffer width), clip margins applied.
void Gfx_MaskedCopy16(int sx, int sy, int tx, int ty, int width, int height, int bufferWidth, uint16_t* target,
                      const uint16_t* source, const uint8_t* plane, const ClipMargins& margins);
// Copies through shade steps 0..31 given as (count, step) runs.
void Gfx_ShadeCopy16(int sx, int sy, int tx, int ty, int width, int height, int sourceWidth, const uint16_t* source,
                     int targetWidth, uint16_t* target, const uint8_t* pairs);
void Gfx_DarkCopy16(int sx, int sy, int tx, int ty, int width, int height, int sourceWidth, const uint16_t* source,
                    int targetWidth, uint16_t* target, const uint8_t* pairs);
void Gfx_ShadeCopyClip16(int sx, int sy, int tx, int ty, int width, int height, int sourceWidth, const uint16_t* source,
                         int targetWidth, uint16_t* target, const uint8_t* pairs, const ClipMargins& margins);
void Gfx_DarkCopyClip16(int sx, int sy, int tx, int ty, int width, int height, int sourceWidth, const uint16_t* source,
                        int targetWidth, uint16_t* target, const uint8_t* pairs, const ClipMargins& margins);
