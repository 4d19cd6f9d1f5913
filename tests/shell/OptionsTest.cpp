// The options file: clamped reads, the seven keys written, where it lives.
#include <gtest/gtest.h>

#include "data/DataFolders.h"
#include "platform/File.h"
#include "platform/IniFile.h"
#include "shell/GameOptions.h"
#include "tests/support/TempDir.h"

namespace {

// Makes the folders on the way first, so a test can name a path such as System/Orlo.ini in an
// empty folder.
void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  ASSERT_TRUE(platform::WriteWholeFile(path, std::vector<uint8_t>(text.begin(), text.end())));
}

TEST(Options, ReadsClampedValuesAndKeepsDefaultsForMissingKeys) {
  struct Case {
    const char* file;
    CGameOptions expected;
    // What ReadOptions should return: true only where the file gives all seven keys.
    bool all;
  };
  const CGameOptions d;
  // Builds an expected value from the defaults plus one change, so a case names just the fields
  // its file affects.
  auto with = [&](auto change) {
    CGameOptions o = d;
    change(o);
    return o;
  };
  // Out-of-range numbers go to the nearest limit: 300 becomes 255, -7 becomes 0 and a Stereo of 3
  // becomes 1. A Resolution of -1 ends at the default, while 5 is kept. Keys under another section
  // count as missing.
  const Case cases[] = {
      {"[CONFIG]\nGameSpeed=128\n", with([](CGameOptions& o) { o.gameSpeed = 128; }), false},
      {"[CONFIG]\nGameSpeed=300\nScrollSpeed=-7\n", with([](CGameOptions& o) {
         o.gameSpeed = 255;
         o.scrollSpeed = 0;
       }),
       false},
      {"[CONFIG]\nResolution=-1\n", d, false},
      {"[CONFIG]\nResolution=5\nStereo=3\n", with([](CGameOptions& o) {
         o.resolution = 5;
         o.stereo = 1;
       }),
       false},
      {"[CONFIG]\nSoundFX=1\nMusic=2\nAmbiance=3\nStereo=1\nResolution=2\nGameSpeed=4\nScrollSpeed=5\n",
       CGameOptions{1, 2, 3, 1, 2, 4, 5}, true},
      {"[OTHER]\nGameSpeed=128\n", d, false},
  };
  testsupport::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    WriteText(dir / "Orlo.ini", c.file);
    // Fresh for each case, so a value from the case before cannot pass for a default.
    CGameOptions o;
    EXPECT_EQ(ReadOptions(o, dir / "Orlo.ini"), c.all);
    for (const OptionKey& key : OptionKeys()) EXPECT_EQ(o.*key.field, c.expected.*key.field) << key.name;
  }
  CGameOptions untouched;
  EXPECT_FALSE(ReadOptions(untouched, dir / "missing.ini"));
}

// The faster the speed, the shorter the period: 0 gives 55, 128 gives 27 and 255 gives no wait at
// all.
TEST(Options, PeriodsFollowTheSpeeds) {
  EXPECT_EQ(OptionPeriod(128), 27u);
  EXPECT_EQ(OptionPeriod(255), 0u);
  EXPECT_EQ(OptionPeriod(0), 55u);
}

TEST(Options, WritesAllSevenKeysIntoANewFileAndReadsThemBack) {
  testsupport::TempDir dir;
  // The folder "sub" does not exist yet, so WriteOptions has to make it.
  const auto path = dir / "sub" / "Orlo.ini";
  // Seven different values, all within their ranges, so that two fields swapped in writing or
  // reading would show.
  const CGameOptions written{10, 20, 30, 1, 2, 40, 50};
  ASSERT_TRUE(WriteOptions(written, path));
  platform::IniFile ini(path);
  // The order of the keys is compared as well as their names.
  EXPECT_EQ(ini.Keys("CONFIG"), (std::vector<std::string>{"SoundFX", "Music", "Ambiance", "Stereo", "Resolution",
                                                          "GameSpeed", "ScrollSpeed"}));
  CGameOptions read;
  EXPECT_TRUE(ReadOptions(read, path));
  for (const OptionKey& key : OptionKeys()) EXPECT_EQ(read.*key.field, written.*key.field) << key.name;
}

TEST(Options, TheConfigFolderCopyComesBeforeTheInstallsOwn) {
  testsupport::ScopedConfigDir config;
  testsupport::TempDir install;
  // The install folder is a setting of the whole process, so it is put back at the end for the
  // tests that follow.
  const std::string previous = GetInstallFolder();
  SetInstallFolder(install.path().string() + "/");
  WriteText(install / "System" / "Orlo.ini", "[CONFIG]\nGameSpeed=1\n");
  // With no file in the config folder the install's own is read, but writing already goes to the
  // config folder and leaves the install as it was.
  EXPECT_EQ(OptionsReadPath(), install / "System" / "Orlo.ini");
  EXPECT_EQ(OptionsWritePath(), config.path() / "Orlo.ini");
  WriteText(config.path() / "Orlo.ini", "[CONFIG]\nGameSpeed=2\n");
  EXPECT_EQ(OptionsReadPath(), config.path() / "Orlo.ini");
  SetInstallFolder(previous);
}

}  // namespace
