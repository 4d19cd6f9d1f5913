/*
 * Checks the plug-in's init against a table of formats, sizes and headers, then checks that
 * cleanup returns 1 before and after a successful init.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "codec/Vx6Plugin.h"

namespace {

struct Header {
  unsigned char bytes[64] = {};
  // n must not exceed 64, as nothing checks it; bytes past n stay zero.
  explicit Header(const char* start, size_t n) { std::memcpy(bytes, start, n); }
};

TEST(Vx6Init, ChecksTheMovie) {
  // The length 5 takes in the byte after the four-character tag, so "ZMV6x" differs from the
  // accepted header in that byte alone.
  const Header good("ZMV6\0", 5), lower("zmv6\0", 5), mixed("zMv6\0", 5), longer("ZMV6x", 5), other("ZMV5\0", 5),
      shorter("ZMV\0\0", 5);
  // Most refused rows change one argument of an accepted row: height 481 against 480 shows that an
  // odd height fails, while 2 and 0 pass.
  struct Case {
    int format, height, width;
    const Header* header;
    int expect;
  } cases[] = {
      {16, 480, 640, &good, 1},   {15, 480, 640, &good, 1},   {16, 480, 640, &lower, 1},   {16, 480, 640, &mixed, 1},
      {16, 480, 640, &longer, 0}, {16, 480, 640, &other, 0},  {16, 480, 640, &shorter, 0}, {16, 481, 640, &good, 0},
      {16, 480, 512, &good, 0},   {8, 480, 640, &good, 0},    {24, 480, 640, &good, 0},    {16, 2, 640, &good, 1},
      {16, 0, 640, &good, 1},     {16, 480, 640, nullptr, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ZMVPI_Init(c.format, c.height, c.width, c.header ? c.header->bytes : nullptr), c.expect)
        << c.format << " " << c.height << " " << c.width;
  }
}

// Before any init as well: see the plug-in loading test, which starts from a fresh library.
TEST(Vx6Init, CleanupAlwaysSucceeds) {
  EXPECT_EQ(ZMVPI_Cleanup(), 1);
  const Header good("ZMV6\0", 5);
  ASSERT_EQ(ZMVPI_Init(16, 8, 640, good.bytes), 1);
  EXPECT_EQ(ZMVPI_Cleanup(), 1);
  // No init comes between these two calls, so a repeated cleanup must succeed too.
  EXPECT_EQ(ZMVPI_Cleanup(), 1);
}

}  // namespace
