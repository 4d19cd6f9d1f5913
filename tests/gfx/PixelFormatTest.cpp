/*
 * Checks packing, splitting and converting 16-bit colours, and the masks derived from their
 * layout, against fixed values for 5-6-5 and 5-5-5. The active layout is global state, so a test
 * that depends on it holds a guard that sets the depth, restarts the sprite library and returns to
 * 16 bits at scope end. The last test follows that restart through a failed library load, then has
 * to put the names, exit request and reset hook back for later tests.
 */
#include <gtest/gtest.h>

#include "gfx/PixelFormat.h"
#include "gfx/SpriteLib.h"
#include "platform/MessageBox.h"

namespace {

struct FormatGuard {
  explicit FormatGuard(int depth) {
    PixelFormat_SetDepth(depth);
    SpriteLib_Start();
  }
  ~FormatGuard() {
    PixelFormat_SetDepth(16);
    SpriteLib_Start();
  }
};

TEST(PixelFormat, MakePixelInBothFormats) {
  struct Case {
    int depth, r, g, b;
    uint16_t want;
  };
  // The 8, 4, 8 cases tell the layouts apart: green 4 keeps a bit in six (4 >> 2 = 1) but none in
  // five (4 >> 3 = 0), giving 0x0821 and 0x0401.
  for (const Case& c : {Case{16, 255, 255, 255, 0xFFFF}, Case{16, 255, 0, 0, 0xF800}, Case{15, 255, 255, 255, 0x7FFF},
                        Case{15, 255, 0, 0, 0x7C00}, Case{16, 8, 4, 8, 0x0821}, Case{15, 8, 4, 8, 0x0401},
                        Case{16, 0, 255, 0, 0x07E0}, Case{15, 0, 255, 0, 0x03E0}}) {
    FormatGuard g(c.depth);
    EXPECT_EQ(Color_MakePixel16(c.r, c.g, c.b), c.want) << c.depth << " " << c.r << "," << c.g << "," << c.b;
  }
}

TEST(PixelFormat, ComponentsAndConversions) {
  {
    FormatGuard g(16);
    // The bits lost in packing come back as zeros, so full red is 31 * 8 = 248 and full green 63 *
    // 4 = 252, not 255.
    EXPECT_EQ(Color_GetRed(0xF800), 248);
    EXPECT_EQ(Color_GetGreen(0x07E0), 252);
    EXPECT_EQ(Color_GetBlue(0x001F), 248);
    EXPECT_EQ(Color_From565(0xF800), 0xF800);
    EXPECT_EQ(Color_From555(0x7C00), 0xF800);
    uint8_t rec[4] = {9, 9, 9, 9};
    Color_SplitPixel(rec, 0x001F, false);
    EXPECT_EQ(rec[0], 248);
    EXPECT_EQ(rec[1], 0);
    EXPECT_EQ(rec[2], 0);
    EXPECT_EQ(rec[3], 0);
    int r, gg, b;
    Color_Unpack16(0xFFFF, &r, &gg, &b);
    EXPECT_EQ(r, 31);
    EXPECT_EQ(gg, 63);
    EXPECT_EQ(b, 31);
  }
  {
    FormatGuard g(15);
    EXPECT_EQ(Color_From565(0xF800), 0x7C00);
    EXPECT_EQ(Color_From555(0x7C00), 0x7C00);
    EXPECT_EQ(Color_GetGreen(0x03E0), 248);
  }
}

TEST(PixelFormat, DerivedMasksFollowTheFormat) {
  {
    FormatGuard g(16);
    // A right shift by one drops each channel's low bit into the channel below; 0x7BEF clears
    // those bits, 15, 10 and 4. Entry 3 does the same for a shift by four.
    EXPECT_EQ(g_ShiftMask16[0], 0x7BEF);
    EXPECT_EQ(g_ShiftMask32[3], 0x08610861u);
    EXPECT_EQ(g_TopBits32[7], 0x84108410u);
  }
  {
    FormatGuard g(15);
    EXPECT_EQ(g_ShiftMask16[0], 0x3DEF);
    EXPECT_EQ(g_ShiftMask16[3], 0x0421);
    EXPECT_EQ(g_TopBits32[2], 0x02000200u);
  }
}

TEST(PixelFormat, ConvertPaletteAndClanPixels) {
  FormatGuard g(16);
  const uint8_t pal[6] = {0, 0, 255, 255, 0, 0};  // red, blue (stored blue, green, red)
  uint16_t out[2];
  Color_ConvertPalette16(pal, out, 2);
  EXPECT_EQ(out[0], 0xF800);
  EXPECT_EQ(out[1], 0x001F);
  EXPECT_EQ(g_ClanPixels[0], Color_MakePixel16(g_ClanColours[2], g_ClanColours[1], g_ClanColours[0]));
}

TEST(PixelFormat, FindDarkest) {
  const uint8_t t[9] = {10, 10, 10, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(Color_FindDarkest(t, 3), 1);
  EXPECT_EQ(Color_FindDarkest(t, 0), 0);
  const uint8_t u[6] = {20, 20, 20, 10, 10, 10};
  EXPECT_EQ(Color_FindDarkest(u, 2), 1);
}

int g_resets = 0;

TEST(PixelFormat, StartBindsTheSpriteLibraryAndReportsFailure) {
  SpriteLib_SetSpriteTableReset([] { ++g_resets; });
  platform::ClearExitRequest();
  g_resets = 0;
  {
    FormatGuard g(15);
    const SpriteLibDisplayConfig seen = SprDll_KeptConfig();
    EXPECT_EQ(seen.is555, 1);
    EXPECT_EQ(seen.redShift, 10);
    EXPECT_EQ(seen.greenLoss, 3);
    EXPECT_TRUE(SprDll_IsBound());
    EXPECT_FALSE(platform::IsExitRequested());
    // The guard's destructor restarts the library under these names, so the load fails at the
    // closing brace, before the names are reset.
    SprDll_SetLibraryNames("gone5.dll", "gone6.dll");
  }
  SprDll_SetLibraryNames(nullptr, nullptr);
  EXPECT_TRUE(platform::IsExitRequested());
  EXPECT_GE(g_resets, 2);
  platform::ClearExitRequest();
  SpriteLib_SetSpriteTableReset(nullptr);
  SpriteLib_Start();
  EXPECT_TRUE(SprDll_IsBound());
}

}  // namespace
