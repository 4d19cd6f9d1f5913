// The game palette's clan colours: written, read into the clan table, and a
// short or missing file refused without touching the table.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "gfx/PixelFormat.h"
#include "platform/File.h"
#include "tests/support/TempDir.h"
#include "world/ClanColours.h"

namespace {

// The clan table is the process's: each test puts it back.
class ClanColours : public ::testing::Test {
 protected:
  void SetUp() override { std::memcpy(saved_, g_ClanColours, sizeof saved_); }
  void TearDown() override { std::memcpy(g_ClanColours, saved_, sizeof saved_); }
  // The trailing slash matters: the tests append the rest of the path straight to this string.
  std::string Folder() const { return dir_.path().string() + "/"; }
  testsupport::TempDir dir_;

 private:
  uint8_t saved_[kClanColourCount * 3] = {};
};

TEST_F(ClanColours, StandardColoursAreDistinctAndReadIntoTheClanTable) {
  const ClanColourTable clans = GamePalette_StandardClans();
  std::set<uint32_t> distinct;
  // Each colour's three bytes are packed into one 24-bit key, so clans that share one or two
  // components still count as distinct.
  for (int c = 0; c < 32; ++c)
    distinct.insert(uint32_t(clans[size_t(3 * c)]) << 16 | uint32_t(clans[size_t(3 * c + 1)]) << 8 |
                    clans[size_t(3 * c + 2)]);
  EXPECT_EQ(distinct.size(), 32u);
  const std::vector<uint8_t> palette = GamePalette_Build(clans);
  ASSERT_EQ(palette.size(), size_t(kGamePaletteBytes));
  ASSERT_TRUE(GamePalette_Write(Folder() + "System\\GamPal.pal", palette));
  std::string error;
  ASSERT_TRUE(LoadClanColours(Folder(), &error)) << error;
  EXPECT_EQ(std::memcmp(g_ClanColours, clans.data(), clans.size()), 0);
  // Clan 5's three bytes start at 3 * 5 = 15, and they are passed last byte first.
  EXPECT_EQ(g_ClanPixels[5], Color_MakePixel16(clans[17], clans[16], clans[15]));
}

TEST_F(ClanColours, ShortOrMissingFileIsABadFileAndKeepsTheTable) {
  uint8_t before[kClanColourCount * 3];
  std::memcpy(before, g_ClanColours, sizeof before);
  std::string error;
  // Nothing has been written to the folder yet, so this is the missing file.
  EXPECT_FALSE(LoadClanColours(Folder(), &error));
  EXPECT_NE(error.find("Bad file"), std::string::npos);
  // 95 bytes is one short of 32 colours of 3. If the first write fails for want of the folder, the
  // right side creates it and writes again.
  ASSERT_TRUE(platform::WriteWholeFile(dir_.path() / "System" / "GamPal.pal", std::vector<uint8_t>(95, 7)) ||
              (std::filesystem::create_directories(dir_.path() / "System") &&
               platform::WriteWholeFile(dir_.path() / "System" / "GamPal.pal", std::vector<uint8_t>(95, 7))));
  // Cleared so that the first load's message cannot satisfy the next search.
  error.clear();
  EXPECT_FALSE(LoadClanColours(Folder(), &error));
  EXPECT_NE(error.find("Bad file"), std::string::npos);
  // The copy predates both loads, so one comparison covers both refusals; a partial read would
  // leave 7s.
  EXPECT_EQ(std::memcmp(g_ClanColours, before, sizeof before), 0);
  // Exactly 96 bytes are enough.
  ASSERT_TRUE(platform::WriteWholeFile(dir_.path() / "System" / "GamPal.pal", std::vector<uint8_t>(96, 9)));
  EXPECT_TRUE(LoadClanColours(Folder(), &error));
  // Byte 95 is the last one of clan 31, so the read reached the table's end.
  EXPECT_EQ(g_ClanColours[95], 9);
}

}  // namespace
