/*
 * Checks how the sprite library is chosen, loaded, bound and called through its entries. A
 * processor class picks a file name, SprDll_Load binds that file or leaves nothing bound, and the
 * Spr_ calls then go through the bound entries. The binding, the last error, the library names and
 * the processor probe are shared by the whole process. So a test that draws or converts calls
 * BindSpriteLibrary first, and a test that replaces the names or the probe passes nullptr
 * afterwards to drop its own.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "gfx/Affiche.h"
#include "gfx/SpriteLib.h"
#include "platform/File.h"
#include "platform/MessageBox.h"
#include "tests/data/BoxRecorder.h"
#include "tests/gfx/SurfaceTestSupport.h"
#include "tests/support/TempDir.h"

using namespace surfacetest;

namespace {

// The buffer starts as "unchanged", so a code for which no message is written shows up as that
// word instead of as stray memory.
std::string ErrorText(int code) {
  char text[300] = "unchanged";
  SprDll_GetErrorText(code, text, sizeof text);
  return text;
}

TEST(SpriteLibBinding, ProcessorClassPicksTheLibrary) {
  struct Case {
    int family;
    bool mmx;
    int cls;
    const char* file;
  };
  // The family and the MMX flag together give the class: family 5 is 2 without MMX and 3 with it,
  // family 6 is 4 or 5. Classes 4 and 5 take gfxdrv6.dll; the lower ones, and -1 for the unlisted
  // family 15, take gfxdrv5.dll.
  const Case cases[] = {
      {6, true, 5, "gfxdrv6.dll"},  {6, false, 4, "gfxdrv6.dll"},  {5, true, 3, "gfxdrv5.dll"},
      {5, false, 2, "gfxdrv5.dll"}, {4, false, 1, "gfxdrv5.dll"},  {-1, false, 1, "gfxdrv5.dll"},
      {0, false, 0, "gfxdrv5.dll"}, {15, true, -1, "gfxdrv5.dll"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SprDll_ClassOfFamily(c.family, c.mmx), c.cls) << c.family;
    EXPECT_STREQ(SprDll_FileForClass(c.cls), c.file) << c.family;
  }
  EXPECT_STREQ(kProcessorNames[5], "PentiumII");
  EXPECT_STREQ(kProcessorNames[3], "PentiumMMX");
}

TEST(SpriteLibBinding, BothBuildsLoadFromTheProgramFolderWithAllEntries) {
  for (const char* name : {"gfxdrv5.dll", "gfxdrv6.dll", "GFXDRV6.DLL"}) {
    ASSERT_EQ(SprDll_Load(name), kSprOk) << name;
    for (int i = 0; i < kSprEntryCount; ++i) EXPECT_TRUE(SprDll_HasEntry(i)) << SprDll_Label(i);
  }
  EXPECT_EQ(ErrorText(0), "Rien a signaler");
  // A family outside the table loads the older build with the first name.
  SprDll_SetProcessorProbe([](bool* mmx) {
    *mmx = true;
    return 15;
  });
  BindSpriteLibrary();
  EXPECT_EQ(SprDll_ProcessorClass(), -1);
  SprDll_SetProcessorProbe(nullptr);
}

TEST(SpriteLibBinding, RefusesLibrariesOutsideTheProgramFolder) {
  testsupport::TempDir dir;
  // Three names carry a folder part, even one that leads to a known file name; the fourth is a
  // bare name that is not one of the two builds. Each failed load must also leave nothing bound.
  for (const std::string& name : {(dir.path() / "gfxdrv6.so").string(), std::string("../bin/gfxdrv6.dll"),
                                  std::string("sub/gfxdrv6.dll"), std::string("gfxdrv9.dll")}) {
    EXPECT_EQ(SprDll_Load(name.c_str()), kSprNoLibrary) << name;
    EXPECT_FALSE(SprDll_IsBound());
    // The space after \xE9 is part of the message and also ends the hex escape, which would
    // otherwise take in following hex digits.
    EXPECT_EQ(ErrorText(1), "DLL " + name + " non trouv\xE9 ");
  }
  EXPECT_EQ(ErrorText(6), "unchanged");
}

TEST(SpriteLibBinding, ALibraryWithoutTheEntriesIsReleased) {
  // The result is kSprNoLabel, not kSprNoLibrary: the refusal comes from the missing entries, and
  // the message names the first label looked for.
  EXPECT_EQ(SprDll_Load("VX6_640x16"), kSprNoLabel);
  EXPECT_FALSE(SprDll_IsBound());
  for (int i = 0; i < kSprEntryCount; ++i) EXPECT_FALSE(SprDll_HasEntry(i));
  EXPECT_EQ(ErrorText(2), "Label SprDll_Init dans DLL non trouv\xE9 ");
}

TEST(SpriteLibBinding, AMissingLibraryStopsTheProgram) {
  BoxRecorder boxes;
  // An exit request left from earlier would make the check below pass by itself, so it is cleared
  // first. At the end it is cleared again and the real library is bound for the tests that follow.
  platform::ClearExitRequest();
  SprDll_SetLibraryNames("gone5.dll", "gone6.dll");
  SpriteLib_Start();
  SprDll_SetLibraryNames(nullptr, nullptr);
  EXPECT_TRUE(platform::IsExitRequested());
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].caption, "Fatal error");
  EXPECT_NE(boxes.boxes[0].text.find("error code 1"), std::string::npos);
  EXPECT_EQ(SprDll_LastResult(), kSprNoLibrary);
  platform::ClearExitRequest();
  BindSpriteLibrary();
}

TEST(SpriteLibBinding, DrawingEntriesReportFailureAsFive) {
  BindSpriteLibrary();
  SprBlitParams none;
  EXPECT_EQ(Spr_Aff(&none, 0, 0), kSprDrawFailed);  // no data: the entry returns 0
  std::vector<uint8_t> ix(4, 1), op(4, 31);
  const auto palette = TestPalette();
  auto sprite = Rle116_Encode(ix.data(), op.data(), 2, 2, palette.data(), 2, 2);
  uint16_t colours[256] = {};
  colours[1] = 0x1234;
  // The target is 4 pixels wide, so the 2 x 2 sprite drawn at (1, 1) starts at index 1 * 4 + 1 = 5
  // and ends at (2, 2), index 10.
  std::vector<uint16_t> target(16, 0);
  SprBlitParams p;
  p.data = sprite.data();
  p.colours = colours;
  p.kind = 116;
  p.clipTop = 0, p.clipLeft = 0, p.clipBottom = 4, p.clipRight = 4;
  p.target = target.data();
  p.targetWidth = 4;
  EXPECT_EQ(Spr_Aff(&p, 1, 1), kSprOk);
  EXPECT_EQ(target[5], 0x1234);
  EXPECT_EQ(target[10], 0x1234);
  EXPECT_EQ(target[0], 0);
  p.kind = 0;
  EXPECT_EQ(Spr_AffCurs(&p, 0, 0), kSprDrawFailed);
}

TEST(SpriteLibBinding, SpriteFilesNeedTheirMagic) {
  BindSpriteLibrary();
  testsupport::TempDir dir;
  const auto bad = dir.path() / "bad.spr";
  const auto good = dir.path() / "good.spr";
  std::vector<uint8_t> bytes = {'S', 'P', 'R', 'Z', 'E', 'L', 'T', 'X', 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
  ASSERT_TRUE(platform::WriteWholeFile(bad, bytes));
  // The two files differ only in the eighth byte, so the trailing space counts as part of the
  // magic.
  bytes[7] = ' ';
  ASSERT_TRUE(platform::WriteWholeFile(good, bytes));
  uint8_t buffer[64] = {};
  EXPECT_EQ(Spr_LoadFile(bad.string().c_str(), buffer, sizeof buffer), kSprNotSpr);
  EXPECT_EQ(Spr_LoadFile(good.string().c_str(), buffer, sizeof buffer), kSprOk);
  // The eight magic bytes are not stored: the flags word fills bytes 0 to 3 and the data starts at
  // byte 4.
  EXPECT_EQ(buffer[4], 1);
  const std::string missing = (dir.path() / "none.spr").string();
  EXPECT_EQ(Spr_LoadFile(missing.c_str(), buffer, sizeof buffer), kSprNoFile);
  EXPECT_EQ(ErrorText(3), missing + " non trouv\xE9 ");
}

TEST(SpriteLibBinding, PaletteConversionsFollowTheDisplay) {
  BindSpriteLibrary();
  uint8_t block[1024] = {};
  block[0] = 0, block[1] = 0, block[2] = 255;  // red (blue, green, red, 0)
  block[4] = 255;                              // blue
  // The block is converted in place from four bytes per entry to two, so entry 1 moves from byte 4
  // to byte 2.
  EXPECT_EQ(Spr_ConvPal16(block), 256);
  EXPECT_EQ(block[0] | block[1] << 8, 0xF800);
  EXPECT_EQ(block[2] | block[3] << 8, 0x001F);
  // A sprite set starts with its count, 2, followed by one 32-bit offset per sprite, 12 and 20.
  // Sprite 0 therefore begins at byte 12, with its width there and its height at byte 14. Index 2
  // is past the count and gives -1.
  uint8_t set[32] = {2, 0, 0, 0, 12, 0, 0, 0, 20, 0, 0, 0};
  set[12] = 7, set[14] = 9;  // sprite 0: width 7, height 9
  EXPECT_EQ(Spr_GetNb(set), 2);
  EXPECT_EQ(Spr_Gett(set, 1, 0), 20);
  EXPECT_EQ(Spr_Gett(set, 2, 0), -1);
  EXPECT_EQ(Spr_Getz(set, 0, 0, 0), 7 | 9 << 16);
  // Moves the offset of sprite 1 by 4, from 20 to 24.
  EXPECT_EQ(Spr_ModOff(set, 1, 4, 0), 24);
}

}  // namespace
