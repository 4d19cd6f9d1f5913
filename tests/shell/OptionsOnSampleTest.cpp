// The options file read at loading and written at the end of the game.
#include <gtest/gtest.h>

#include "platform/File.h"
#include "platform/IniFile.h"
#include "tests/shell/ShellHarness.h"

namespace {

TEST(OptionsOnSample, OnlyGameSpeedGivesItsPeriodAndTheRestStayDefault) {
  shelltest::ShellHarness h;
  const std::string text = "[CONFIG]\r\nGameSpeed=128\r\n";
  // Written before Start, since the options are read while the game loads.
  ASSERT_TRUE(platform::WriteWholeFile(h.ConfigDir() / "Orlo.ini", std::vector<uint8_t>(text.begin(), text.end())));
  ASSERT_TRUE(h.Start());
  EXPECT_EQ(h.State()->framePeriod, 27u);
  EXPECT_EQ(h.State()->scrollPeriod, 0u);
  const CGameOptions defaults;
  const CGameOptions& o = h.State()->options;
  EXPECT_EQ(o.gameSpeed, 128);
  // GameSpeed came from the file, and Stereo is not compared here.
  for (const OptionKey& key : OptionKeys())
    if (std::string(key.name) != "GameSpeed" && std::string(key.name) != "Stereo")
      EXPECT_EQ(o.*key.field, defaults.*key.field) << key.name;
  // The file is looked at only after the game has quit, because it is written on the way out.
  h.Close();
  EXPECT_TRUE(h.PumpUntil([&] { return h.Quit(); }, 50));
  platform::IniFile ini(h.ConfigDir() / "Orlo.ini");
  // The file began with one key; the other six were added with the values in use. The fallback of
  // -1 below would show a missing key.
  EXPECT_EQ(ini.Keys("CONFIG").size(), 7u);
  EXPECT_EQ(ini.GetInt("CONFIG", "GameSpeed", -1), 128);
  EXPECT_EQ(ini.GetInt("CONFIG", "SoundFX", -1), 179);
}

}  // namespace
