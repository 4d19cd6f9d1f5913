/*
 * Checks two settings the network code takes from the registry: the application identifier and the
 * last player name. Tests that touch the registry first create a ScopedConfigDir, so they begin
 * without stored values. Both settings are then written and read back, including values that must
 * be refused.
 */
#include <gtest/gtest.h>

#include "net/AppGuid.h"
#include "net/PlayerNameSetting.h"
#include "net/SessionName.h"
#include "platform/Settings.h"
#include "tests/support/TempDir.h"

namespace {

TEST(NetAppGuid, ParsesTheBracedTextIntoItsBytes) {
  // The first group is stored as a little-endian 32-bit number and the next two as 16-bit ones, so
  // 6B1F3A52 becomes 52 3A 1F 6B. The last two groups keep their written order. Blanks around the
  // braces and either letter case are accepted.
  const platform::net::AppId want{0x52, 0x3A, 0x1F, 0x6B, 0x7D, 0x0C, 0x58, 0x4E,
                                  0x9A, 0x21, 0x3D, 0x4F, 0x5E, 0x6A, 0x7B, 0x8C};
  for (const char* good : {"{6B1F3A52-0C7D-4E58-9A21-3D4F5E6A7B8C}", "  {6b1f3a52-0c7d-4e58-9a21-3d4f5e6a7b8c}\n"}) {
    auto id = ParseApplicationGuid(good);
    ASSERT_TRUE(id.has_value()) << good;
    EXPECT_EQ(*id, want) << good;
  }
  const char* bad[] = {
      "",
      "6B1F3A52-0C7D-4E58-9A21-3D4F5E6A7B8C",      // no braces
      "{6B1F3A52-0C7D-4E58-9A21-3D4F5E6A7B8C",     // no closing brace
      "{6B1F3A52-0C7D-4E58-9A21}",                 // a group missing
      "{6B1F3A52-0C7D-4E58-9A21-3D4F5E6A7B8C-1}",  // a group too many
      "{6B1F3A5-0C7D-4E58-9A21-3D4F5E6A7B8C}",     // a digit missing
      "{6B1F3A52-0C7D-4E58-9A21-3D4F5E6A7B8CD}",   // a digit too many
      "{6B1F3A52-0C7D-4E58-9A2G-3D4F5E6A7B8C}",    // not a digit
      "{6B1F3A52-0C7D-4E58-9A21-3D4F5E6A7B 8}",    // a blank inside
      "x{6B1F3A52-0C7D-4E58-9A21-3D4F5E6A7B8C}",   // text outside
  };
  for (const char* b : bad) EXPECT_FALSE(ParseApplicationGuid(b).has_value()) << b;
}

TEST(NetAppGuid, ComesFromTheGamesSetting) {
  testsupport::ScopedConfigDir config;
  platform::net::AppId id{};
  // With no setting stored, the read reports failure instead of making up an identifier.
  EXPECT_FALSE(Net_ReadApplicationGuid(&id));
  ASSERT_TRUE(platform::Registry::SetString(platform::kGameKey, "GUID", "{00000001-0002-0003-0405-060708090A0B}"));
  ASSERT_TRUE(Net_ReadApplicationGuid(&id));
  EXPECT_EQ(id, (platform::net::AppId{1, 0, 0, 0, 2, 0, 3, 0, 4, 5, 6, 7, 8, 9, 10, 11}));
}

TEST(NetPlayerName, TheLastUsedElseTheLoginName) {
  testsupport::ScopedConfigDir config;
  // Taken before a name is stored, so it is the fallback that the end of the test compares with.
  const std::string first = DefaultPlayerName();
  EXPECT_TRUE(IsValidPlayerName(first)) << first;
  EXPECT_TRUE(RememberPlayerName("Anna"));
  EXPECT_EQ(DefaultPlayerName(), "Anna");
  // A refused name must leave the remembered one in place, as the check after these two shows.
  EXPECT_FALSE(RememberPlayerName("An|na"));
  EXPECT_FALSE(RememberPlayerName(""));
  EXPECT_EQ(DefaultPlayerName(), "Anna");
  // A damaged setting is not taken.
  ASSERT_TRUE(platform::Registry::SetString(platform::kGameKey, "NetPlayerName", "much|too|long|a|name"));
  EXPECT_EQ(DefaultPlayerName(), first);
}

}  // namespace
