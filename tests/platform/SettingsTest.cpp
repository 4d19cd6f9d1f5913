/*
 * Drives the settings store through real files in a temporary directory and reads the results back
 * both as values and as raw bytes. Registry and profile calls share one configuration directory,
 * so a test has to redirect that directory before its first call. Private INI calls take their
 * file's path instead. Comparing the bytes shows that a write changes just the line it is meant
 * for, while reading values back shows how names and numbers are matched.
 */
#include <gtest/gtest.h>

#include "platform/File.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "tests/support/TempDir.h"

TEST(Settings, RegistryRoundTripPersists) {
  // Has to stand before the first Registry call: the store is then created under cfg.path(), where
  // the registry.ini check below looks for it, and starts without a Semaphore value.
  testsupport::ScopedConfigDir cfg;
  using namespace platform;
  EXPECT_FALSE(Registry::GetString(kGameKey, "Semaphore").has_value());
  ASSERT_TRUE(Registry::SetString(kGameKey, "Semaphore", "OrloInstance"));
  ASSERT_TRUE(Registry::SetDword(kGameKey, "SetupType", 2));
  ASSERT_TRUE(Registry::SetString(kAppPathKey, "Path", "/opt/orlo"));
  // Written as "Semaphore" and read as "semaphore": value names match without regard to case.
  EXPECT_EQ(Registry::GetString(kGameKey, "semaphore"), "OrloInstance");
  EXPECT_EQ(Registry::GetDword(kGameKey, "SetupType"), 2u);
  EXPECT_FALSE(Registry::GetDword(kGameKey, "Semaphore").has_value());  // not a number
  EXPECT_EQ(Registry::GetString(kAppPathKey, "Path"), "/opt/orlo");
  EXPECT_TRUE(platform::FileExists(cfg.path() / "registry.ini"));
  EXPECT_TRUE(Registry::DeleteValue(kGameKey, "SetupType"));
  EXPECT_FALSE(Registry::GetDword(kGameKey, "SetupType").has_value());
  // Deleting one value must leave its neighbour in the same key alone.
  EXPECT_EQ(Registry::GetString(kGameKey, "Semaphore"), "OrloInstance");

  EXPECT_EQ(GetProfileString("ZELT_ZUZIRIV_CONFIG", "ZELT_ZUZIRIV_Repertoire", "none"), "none");
  ASSERT_TRUE(WriteProfileString("ZELT_ZUZIRIV_CONFIG", "ZELT_ZUZIRIV_Repertoire", "/opt/orlo"));
  EXPECT_EQ(GetProfileString("zelt_zuziriv_config", "ZELT_ZUZIRIV_Repertoire", "none"), "/opt/orlo");
}

TEST(Settings, PrivateProfileWriteKeepsOtherLines) {
  testsupport::TempDir dir;
  auto ini = dir / "Orlo.ini";
  // A comment, CRLF line ends and a second section give a careless rewrite something to lose.
  platform::WriteWholeFile(ini,
                           std::string("; options\r\n[CONFIG]\r\nSoundFX=80\r\nMusic=60\r\n\r\n[OTHER]\r\nx=1\r\n"));
  EXPECT_EQ(platform::GetPrivateProfileInt(ini, "config", "soundfx", 0), 80);
  EXPECT_EQ(platform::GetPrivateProfileInt(ini, "CONFIG", "Resolution", 7), 7);
  ASSERT_TRUE(platform::WritePrivateProfileString(ini, "CONFIG", "Music", "40"));
  // The key is new, so it goes after the last entry of [CONFIG] and before the blank line, not at
  // the end of the file, where it would belong to [OTHER].
  ASSERT_TRUE(platform::WritePrivateProfileString(ini, "CONFIG", "Resolution", "1"));
  ASSERT_TRUE(platform::WritePrivateProfileString(ini, "NEW", "k", "v"));
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(platform::ReadWholeFile(ini, bytes));
  EXPECT_EQ(
      std::string(bytes.begin(), bytes.end()),
      "; options\r\n[CONFIG]\r\nSoundFX=80\r\nMusic=40\r\nResolution=1\r\n\r\n[OTHER]\r\nx=1\r\n\r\n[NEW]\r\nk=v\r\n")
      << "line ends of the file are kept";
}

TEST(Settings, RegistryWriteKeepsUnrelatedLines) {
  testsupport::ScopedConfigDir cfg;
  using namespace platform;
  const std::string before = "# kept by hand\n[HKEY_CURRENT_USER\\Software\\Other]\nName=Someone\n\n[" +
                             std::string(kGameKey) + "]\n; note\nSemaphore=Old\nExtra=1\n";
  WriteWholeFile(cfg.path() / "registry.ini", before);
  ASSERT_TRUE(Registry::SetString(kGameKey, "Semaphore", "New"));
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(ReadWholeFile(cfg.path() / "registry.ini", bytes));
  std::string after(bytes.begin(), bytes.end());
  std::string want = before;
  // 13 is the length of "Semaphore=Old", so exactly that entry is swapped and the rest of the text
  // must match byte for byte.
  want.replace(want.find("Semaphore=Old"), 13, "Semaphore=New");
  EXPECT_EQ(after, want);
}

TEST(Settings, TextsThatWouldBreakTheFileAreRefused) {
  testsupport::ScopedConfigDir cfg;
  using namespace platform;
  ASSERT_TRUE(Registry::SetString(kGameKey, "Semaphore", "Safe"));
  // Each text would change the file's structure if written as it is. A line feed or a lone
  // carriage return in a value starts a new line, "=" in a key moves the point where key and value
  // split, and brackets read as a section header.
  struct Case {
    std::string section, key, value;
  } cases[] = {
      {std::string(kGameKey), "Semaphore", "x\n[HKEY_LOCAL_MACHINE\\Evil]\nPath=/tmp"},
      {std::string(kGameKey), "Semaphore", "x\rSetupType=0"},
      {std::string(kGameKey), "Semaphore=2", "x"},
      {std::string(kGameKey), "[Other]", "x"},
      {std::string(kGameKey), "", "x"},
      {"Bad]Section", "k", "x"},
      {"", "k", "x"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(Registry::SetString(c.section, c.key, c.value)) << c.key << " / " << c.value;
    EXPECT_FALSE(WriteProfileString(c.section, c.key, c.value)) << c.key << " / " << c.value;
  }
  EXPECT_EQ(Registry::GetString(kGameKey, "Semaphore"), "Safe");
  EXPECT_FALSE(Registry::GetString("HKEY_LOCAL_MACHINE\\Evil", "Path").has_value());
  // Read as a string, so that a SetupType line slipped in by the "\r" case would show whatever its
  // text was.
  EXPECT_FALSE(Registry::GetString(kGameKey, "SetupType").has_value());
}

TEST(Settings, DwordReadsOnlyWholeUnsigned32BitNumbers) {
  testsupport::ScopedConfigDir cfg;
  using namespace platform;
  // "010" is decimal 10 and not octal 8, while "0x1F" is 1 * 16 + 15 = 31. 4294967295 is the
  // largest 32-bit value; one more is refused instead of wrapping to 0. A leading blank is
  // skipped, but a sign or trailing letters make the whole text no number.
  struct Case {
    const char* stored;
    std::optional<uint32_t> want;
  } cases[] = {
      {"0", 0u},
      {"1", 1u},
      {"010", 10u},
      {"0x1F", 31u},
      {"4294967295", 0xFFFFFFFFu},
      {"4294967296", {}},
      {"-1", {}},
      {"+1", {}},
      {"12abc", {}},
      {"", {}},
      {"0x", {}},
      {" 7", 7u},
      {"99999999999999999999999", {}},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Registry::SetString(kGameKey, "SetupType", c.stored));
    EXPECT_EQ(Registry::GetDword(kGameKey, "SetupType"), c.want) << "'" << c.stored << "'";
  }
}
