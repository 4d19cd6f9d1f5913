#include <gtest/gtest.h>

#include "platform/File.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "tests/support/TempDir.h"

TEST(Settings, RegistryRoundTripPersists) {
  testsupport::ScopedConfigDir cfg;
  using namespace platform;
  EXPECT_FALSE(Registry::GetString(kGameKey, "Semaphore").has_value());
  ASSERT_TRUE(Registry::SetString(kGameKey, "Semaphore", "OrloInstance"));
  ASSERT_TRUE(Registry::SetDword(kGameKey, "SetupType", 2));
  ASSERT_TRUE(Registry::SetString(kAppPathKey, "Path", "/opt/orlo"));
  EXPECT_EQ(Registry::GetString(kGameKey, "semaphore"), "OrloInstance");
  EXPECT_EQ(Registry::GetDword(kGameKey, "SetupType"), 2u);
  EXPECT_FALSE(Registry::GetDword(kGameKey, "Semaphore").has_value());  // not a number
  EXPECT_EQ(Registry::GetString(kAppPathKey, "Path"), "/opt/orlo");
  EXPECT_TRUE(platform::FileExists(cfg.path() / "registry.ini"));
  EXPECT_TRUE(Registry::DeleteValue(kGameKey, "SetupType"));
  EXPECT_FALSE(Registry::GetDword(kGameKey, "SetupType").has_value());
  EXPECT_EQ(Registry::GetString(kGameKey, "Semaphore"), "OrloInstance");

  EXPECT_EQ(GetProfileString("ZELT_ZUZIRIV_CONFIG", "ZELT_ZUZIRIV_Repertoire", "none"), "none");
  ASSERT_TRUE(WriteProfileString("ZELT_ZUZIRIV_CONFIG", "ZELT_ZUZIRIV_Repertoire", "/opt/orlo"));
  EXPECT_EQ(GetProfileString("zelt_zuziriv_config", "ZELT_ZUZIRIV_Repertoire", "none"), "/opt/orlo");
}

TEST(Settings, PrivateProfileWriteKeepsOtherLines) {
  testsupport::TempDir dir;
  auto ini = dir / "Orlo.ini";
  platform::WriteWholeFile(ini,
                           std::string("; options\r\n[CONFIG]\r\nSoundFX=80\r\nMusic=60\r\n\r\n[OTHER]\r\nx=1\r\n"));
  EXPECT_EQ(platform::GetPrivateProfileInt(ini, "config", "soundfx", 0), 80);
  EXPECT_EQ(platform::GetPrivateProfileInt(ini, "CONFIG", "Resolution", 7), 7);
  ASSERT_TRUE(platform::WritePrivateProfileString(ini, "CONFIG", "Music", "40"));
  ASSERT_TRUE(platform::WritePrivateProfileString(ini, "CONFIG", "Resolution", "1"));
  ASSERT_TRUE(platform::WritePrivateProfileString(ini, "NEW", "k", "v"));
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(platform::ReadWholeFile(ini, bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
            "; options\n[CONFIG]\nSoundFX=80\nMusic=40\nResolution=1\n\n[OTHER]\nx=1\n\n[NEW]\nk=v\n");
}
