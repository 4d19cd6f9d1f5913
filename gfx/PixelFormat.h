#pragma once
// The process-wide 16-bit pixel layout (5-6-5 or 5-5-5) and the colour
// helpers that follow it. The shell writes the format for the display mode,
// then calls SpriteLib_Start, which derives the masks the pixel routines use
// and starts the sprite-blitter library for it.
#include <cstdint>

#include "gfxdrv/SprBlitParams.h"

struct PixelFormat {
  int bitsPerPixel = 16;    // 16 for 5-6-5, 15 for 5-5-5
  int redShift = 11;        // 11 or 10
  int greenMask = 0x3F;     // green after shifting down by 5: 0x3F or 0x1F
  int greenLoss = 2;        // bits dropped from 8-bit green: 2 or 3
  uint16_t white = 0xFFFF;  // all bits of the format: 0xFFFF or 0x7FFF
};

// Written by the shell before SpriteLib_Start.
extern PixelFormat g_PixelFormat;

// Sets the globals for a display depth: 16 gives 5-6-5, anything else 5-5-5.
void PixelFormat_SetDepth(int depth);
inline bool PixelFormat_Is565() { return g_PixelFormat.redShift == 11; }

// Derived by SpriteLib_Start. Shift masks keep the bits that stay inside their
// component after shifting a pixel right by 1, 2, 3 and 4 (index 0..3); the
// 32-bit forms hold the mask in both halves so two pixels go in one word.
extern uint16_t g_ShiftMask16[4];
extern uint32_t g_ShiftMask32[4];
// Entry i: top bit of blue (bit 0 of i), green (bit 1), red (bit 2), doubled.
extern uint32_t g_TopBits32[8];
// Raised by every SpriteLib_Start, so tables built from the format can tell
// when to rebuild.
extern uint32_t g_PixelFormatGeneration;

// The 32 clan colours as triplets (blue, green, red), filled by the shell
// from the palette file, and the same colours as pixels of the current format.
inline constexpr int kClanColourCount = 32;
extern uint8_t g_ClanColours[kClanColourCount * 3];
extern uint16_t g_ClanPixels[kClanColourCount];

// The seven-byte display description handed to the sprite library.
using SpriteLibDisplayConfig = SprDisplayConfig;

// The object-sprite table lives in the world; the shell installs its reset,
// which SpriteLib_Start calls after every start (null: none).
void SpriteLib_SetSpriteTableReset(void (*reset)());

// Derives the masks, the format tables' generation and the clan pixels from
// g_PixelFormat, binds and starts the sprite-blitter library for it (a
// failure is a fatal error box and the exit request), then resets the
// object-sprite table.
void SpriteLib_Start();
// The same without the library: for programs and tests that draw only
// through the pixel routines.
void PixelFormat_Apply();

uint16_t Color_MakePixel16(int red, int green, int blue);
// Colours are triplets blue, green, red.
void Color_ConvertPalette16(const uint8_t* triplets, uint16_t* pixels, int n);
void Color_Unpack16(uint16_t pixel, int* red, int* green, int* blue);
int Color_GetRed(uint16_t pixel);
int Color_GetGreen(uint16_t pixel);
int Color_GetBlue(uint16_t pixel);
uint16_t Color_From565(uint16_t pixel);
uint16_t Color_From555(uint16_t pixel);
// record = blue, green, red, 0 (8 bits each).
void Color_SplitPixel(uint8_t record[4], uint16_t pixel, bool is555);
int Color_FindDarkest(const uint8_t* triplets, int n);
