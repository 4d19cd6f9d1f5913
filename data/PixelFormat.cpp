/*
 * Keeps the current 16-bit pixel layout and converts colours to and from it. PixelFormat_SetDepth
 * picks the layout, and SpriteLib_Start then derives the masks, calls the hooks and makes the clan
 * pixels, so the depth has to be set first. The conversions read g_PixelFormat at each call;
 * pixels made earlier are not converted when it changes. Colour triplets are stored blue, green,
 * red.
 */
#include "data/PixelFormat.h"

#include <cstdio>

#include "platform/MessageBox.h"
#include "platform/ProcessContext.h"

PixelFormat g_PixelFormat;
uint16_t g_ShiftMask16[4] = {0x7BEF, 0x39E7, 0x18E3, 0x0861};
uint32_t g_ShiftMask32[4] = {0x7BEF7BEF, 0x39E739E7, 0x18E318E3, 0x08610861};
uint32_t g_TopBits32[8] = {};
// Goes up with each SpriteLib_Start, even when the layout stays the same.
uint32_t g_PixelFormatGeneration = 1;

// Built-in clan colours (blue, green, red) until the palette file replaces them.
uint8_t g_ClanColours[kClanColourCount * 3] = {
    20,  120, 255, 20,  20,  20,  255, 90,  90,  255, 0,   255, 191, 232, 247, 40,  40,  220, 60,
    200, 60,  220, 200, 40,  40,  220, 220, 200, 60,  200, 30,  90,  140, 150, 150, 150, 240, 240,
    240, 80,  40,  20,  20,  80,  20,  140, 40,  100, 100, 160, 200, 0,   180, 255, 160, 100, 40,
    120, 120, 0,   70,  30,  140, 200, 90,  20,  90,  170, 250, 110, 180, 110, 50,  60,  110, 170,
    170, 60,  100, 100, 200, 40,  160, 200, 30,  30,  140, 200, 220, 230, 20,  60,  60,  120};
uint16_t g_ClanPixels[kClanColourCount] = {};

namespace {

// Entry i fits a pixel shifted right by i + 1: it clears the bits that have slid from one colour
// field into the next.
constexpr uint16_t kMasks565[4] = {0x7BEF, 0x39E7, 0x18E3, 0x0861};
constexpr uint16_t kMasks555[4] = {0x3DEF, 0x1CE7, 0x0C63, 0x0421};
constexpr uint16_t kTop565[8] = {0x0000, 0x0010, 0x0400, 0x0410, 0x8000, 0x8010, 0x8400, 0x8410};
constexpr uint16_t kTop555[8] = {0x0000, 0x0010, 0x0200, 0x0210, 0x4000, 0x4010, 0x4200, 0x4210};

// Puts the same value in both halves, so that one 32-bit operation serves two pixels.
uint32_t Doubled(uint16_t v) { return (uint32_t(v) << 16) | v; }
}  // namespace

// Any depth other than 16 selects the 15-bit layout.
void PixelFormat_SetDepth(int depth) {
  if (depth == 16) {
    g_PixelFormat = PixelFormat{16, 11, 0x3F, 2, 0xFFFF};
  } else {
    g_PixelFormat = PixelFormat{15, 10, 0x1F, 3, 0x7FFF};
  }
}

void SpriteLib_SetHooks(const SpriteLibHooks& hooks) {
  platform::EditHooks().spriteLibOpen = hooks.open;
  platform::EditHooks().spriteTableReset = hooks.resetSpriteTable;
}

void SpriteLib_Start() {
  const bool is565 = g_PixelFormat.redShift == 11;
  const uint16_t* masks = is565 ? kMasks565 : kMasks555;
  const uint16_t* top = is565 ? kTop565 : kTop555;
  for (int i = 0; i < 4; ++i) {
    g_ShiftMask16[i] = masks[i];
    g_ShiftMask32[i] = Doubled(masks[i]);
  }
  for (int i = 0; i < 8; ++i) g_TopBits32[i] = Doubled(top[i]);
  // The masks and this number are settled before the hooks run, so code called from them already
  // sees the new layout.
  ++g_PixelFormatGeneration;

  SpriteLibDisplayConfig config{uint8_t(g_PixelFormat.bitsPerPixel == 15 ? 1 : 0),
                                uint8_t(g_PixelFormat.redShift),
                                3,
                                5,
                                uint8_t(g_PixelFormat.greenLoss),
                                0,
                                3};
  if (auto open = platform::Hooks().spriteLibOpen) {
    const int code = open(config);
    // Exit is requested whichever button closes the box, and the steps below still run.
    if (code != 0) {
      char text[96];
      std::snprintf(text, sizeof text, "initialize sprite library return error code %d", code);
      platform::ShowMessageBox(text, "Fatal error", platform::MbButtons::AbortRetryIgnore, platform::MbIcon::Question);
      platform::RequestExit();
    }
  }
  if (auto reset = platform::Hooks().spriteTableReset) reset();
  // Clan pixels depend on the layout and are made anew at each start.
  for (int c = 0; c < kClanColourCount; ++c) {
    const uint8_t* t = &g_ClanColours[c * 3];
    g_ClanPixels[c] = Color_MakePixel16(t[2], t[1], t[0]);
  }
}

// Expects channels of 0 to 255. Each is shifted until its top bit meets the top of its field, and
// the masks drop the low bits: red 255, green 128, blue 0 in the 16-bit layout give 0xF800 +
// 0x0400 = 0xFC00.
uint16_t Color_MakePixel16(int red, int green, int blue) {
  const bool is16 = g_PixelFormat.bitsPerPixel == 16;
  const uint32_t r = (uint32_t(red) << (g_PixelFormat.redShift - 3)) & (is16 ? 0xF800u : 0x7C00u);
  const uint32_t g = (uint32_t(green) << (5 - g_PixelFormat.greenLoss)) & (is16 ? 0x07E0u : 0x03E0u);
  const uint32_t b = (uint32_t(blue) >> 3) & 0x1F;
  return uint16_t((r + g + b) & g_PixelFormat.white);
}

void Color_ConvertPalette16(const uint8_t* triplets, uint16_t* pixels, int n) {
  for (int i = 0; i < n; ++i) pixels[i] = Color_MakePixel16(triplets[3 * i + 2], triplets[3 * i + 1], triplets[3 * i]);
}

void Color_Unpack16(uint16_t pixel, int* red, int* green, int* blue) {
  *red = (pixel >> g_PixelFormat.redShift) & 0x1F;
  *green = (pixel >> 5) & g_PixelFormat.greenMask;
  *blue = pixel & 0x1F;
}

// These three scale a field back to 8 bits with its low bits zero, so full red gives 31 * 8 = 248,
// not 255. The mask removes bits left over from higher fields.
int Color_GetRed(uint16_t pixel) { return ((pixel >> g_PixelFormat.redShift) * 8) & 0xFF; }
int Color_GetGreen(uint16_t pixel) { return ((pixel >> 5) << g_PixelFormat.greenLoss) & 0xFF; }
int Color_GetBlue(uint16_t pixel) { return (pixel * 8) & 0xFF; }

// Widens the fields to 8 bits and packs them again for the current layout; when that is 565 too,
// the pixel comes back unchanged.
uint16_t Color_From565(uint16_t pixel) {
  return Color_MakePixel16((pixel >> 11) << 3, ((pixel >> 5) & 0x3F) << 2, (pixel & 0x1F) << 3);
}

uint16_t Color_From555(uint16_t pixel) {
  return Color_MakePixel16(((pixel >> 10) & 0x1F) << 3, ((pixel >> 5) & 0x1F) << 3, (pixel & 0x1F) << 3);
}

void Color_SplitPixel(uint8_t record[4], uint16_t pixel, bool is555) {
  if (is555) pixel = Color_From555(pixel);
  record[0] = uint8_t(Color_GetBlue(pixel));
  record[1] = uint8_t(Color_GetGreen(pixel));
  record[2] = uint8_t(Color_GetRed(pixel));
  record[3] = 0;
}

// Fourth powers make the strongest channel decide: a grey of 60, 60, 60 is darker here than a lone
// channel of 100. Pure black ends the search, a tie keeps the first entry, and n = 0 gives 0.
int Color_FindDarkest(const uint8_t* triplets, int n) {
  int best = 0;
  double bestSum = 0;
  for (int i = 0; i < n; ++i) {
    const double b = triplets[3 * i], g = triplets[3 * i + 1], r = triplets[3 * i + 2];
    if (b == 0 && g == 0 && r == 0) return i;
    const double sum = r * r * r * r + g * g * g * g + b * b * b * b;
    if (i == 0 || sum < bestSum) {
      best = i;
      bestSum = sum;
    }
  }
  return best;
}
