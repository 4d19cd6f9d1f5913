#include <gtest/gtest.h>

#include "net/SessionName.h"

namespace {

TEST(NetSessionName, FormatsAndParsesGoodNames) {
  const SessionNameFields f{"Coast", "Anna", 1, 4, 3, 7, 4000000000u, "bring boats"};
  const std::string s = FormatSessionName(f);
  EXPECT_EQ(s, "Coast|Anna|1|4|3|7|4000000000|bring boats");
  EXPECT_EQ(ParseSessionName(s), f);
  const SessionNameFields full{"G", "H", 8, 8, 0, 0, 0, ""};
  EXPECT_EQ(ParseSessionName("G|H|8|8|0|0|0|"), full);
  EXPECT_EQ(ParseSessionName(FormatSessionName(full)), full);
}

TEST(NetSessionName, RefusesBadStrings) {
  const char* bad[] = {
      "",
      "Coast|Anna|1|4|3|7|0",               // seven fields
      "Coast|Anna|1|4|3|7|0|notes|more",    // nine
      "|Anna|1|4|3|7|0|",                   // no game name
      "Coast||1|4|3|7|0|",                  // no host name
      "A-very-long-game|Anna|1|4|3|7|0|",   // game name of 16
      "Coast|A-very-long-host|1|4|3|7|0|",  // host name of 16
      "Coast|Anna|0|4|3|7|0|",              // no human
      "Coast|Anna|1|9|3|7|0|",              // nine rows
      "Coast|Anna|1|0|0|7|0|",              // no rows
      "Coast|Anna|5|4|0|7|0|",              // more humans than rows
      "Coast|Anna|2|4|3|7|0|",              // more slots than rows
      "Coast|Anna|1|4|3|4294967296|0|",     // setting over 32 bits
      "Coast|Anna|1|4|3|-1|0|",             // a sign
      "Coast|Anna|1|4|3| 7|0|",             // a space
      "Coast|Anna|1|4|3|07x|0|",            // not a number
      "Coast|Anna|1|4|3||0|",               // empty number
      "Coast|Anna|1|4|3|00000000007|0|",    // eleven digits
      "Coa\x01st|Anna|1|4|3|7|0|",          // a control character
  };
  for (const char* s : bad) EXPECT_FALSE(ParseSessionName(s).has_value()) << s;
  EXPECT_FALSE(ParseSessionName(std::string("Coast|Anna|1|4|3|7|0|") + std::string(512, 'n')).has_value());
  EXPECT_TRUE(ParseSessionName(std::string("Coast|Anna|1|4|3|7|0|") + std::string(511, 'n')).has_value());
  // The formatter refuses what could not be read back.
  EXPECT_EQ(FormatSessionName({"Co|ast", "Anna", 1, 4, 3, 0, 0, ""}), "");
  EXPECT_EQ(FormatSessionName({"Coast", "Anna", 1, 4, 3, 0, 0, "a|b"}), "");
  EXPECT_EQ(FormatSessionName({"Coast", "Anna", 1, 9, 3, 0, 0, ""}), "");
}

TEST(NetSessionName, PlayerNamesAreShortAndPlain) {
  for (const char* good : {"A", "Anna", "Anna Berg", "fifteen-chars-x"}) EXPECT_TRUE(IsValidPlayerName(good)) << good;
  for (const char* bad : {"", "sixteen-chars-xx", "An|na", "An\tna", "Anna\x7f"})
    EXPECT_FALSE(IsValidPlayerName(bad)) << bad;
}

}  // namespace
