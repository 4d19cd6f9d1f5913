// The sprite-library file reader: flags steer the library's conversions,
// which must only ever see the file's own bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gfx/SpriteLib.h"
#include "platform/File.h"
#include "tests/gfx/SurfaceTestSupport.h"
#include "tests/support/TempDir.h"

using namespace surfacetest;

namespace {

std::vector<uint8_t> SprFile(uint32_t flags, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> b = {'S', 'P', 'R', 'Z', 'E', 'L', 'T', ' '};
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(flags >> (8 * i)));
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

int Load(const std::vector<uint8_t>& file, std::vector<uint8_t>& buffer) {
  testsupport::TempDir dir;
  const auto path = dir.path() / "s.spr";
  EXPECT_TRUE(platform::WriteWholeFile(path, file));
  // Guard bytes after the file's share show any write past it.
  buffer.assign(file.size() - 4 + 16, 0xAA);
  return Spr_LoadFile(path.string().c_str(), buffer.data(), file.size() - 4);
}

TEST(SpriteFile, ConversionOnA565DisplayReadsTheCountFromTheData) {
  BindSpriteLibrary();
  // Count 2, then the 5-5-5 pixels white and pure red.
  const auto file = SprFile(0x80, {2, 0, 0, 0, 0xFF, 0x7F, 0x00, 0x7C});
  std::vector<uint8_t> buffer;
  ASSERT_EQ(Load(file, buffer), kSprOk);
  EXPECT_EQ(buffer[0], 0x80);                       // the flags word stays
  EXPECT_EQ(buffer[4] | buffer[5] << 8, 2);         // the count stays
  EXPECT_EQ(buffer[8] | buffer[9] << 8, 0xFFFF);    // white in 5-6-5
  EXPECT_EQ(buffer[10] | buffer[11] << 8, 0xF800);  // red in 5-6-5
  for (size_t i = file.size() - 4; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], 0xAA) << i;
}

TEST(SpriteFile, CountsBeyondTheFileAndShortFilesAreRefused) {
  BindSpriteLibrary();
  struct Case {
    uint32_t flags;
    std::vector<uint8_t> data;
    int result;
  };
  const Case cases[] = {
      {0x80, {0xFF, 0xFF, 0xFF, 0x7F}, kSprNotSpr},  // 16-byte file, a huge count
      {0x80, {3, 0, 0, 0, 1, 2, 3, 4}, kSprNotSpr},  // three pixels promised, two present
      {0x80, {1, 0}, kSprNotSpr},                    // no room for the count
      {0x80, {0, 0, 0, 0}, kSprOk},                  // nothing to convert
      {0x04, {1, 2, 3, 4}, kSprOk},                  // palette block missing: skipped
      {0x08, std::vector<uint8_t>(100, 1), kSprOk},  // likewise
      {0x00, {}, kSprOk},                            // header and flags only
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> buffer;
    EXPECT_EQ(Load(SprFile(c.flags, c.data), buffer), c.result) << c.flags << " " << c.data.size();
    const size_t used = c.data.size() + 8;
    for (size_t i = used; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], 0xAA) << c.flags << " byte " << i;
  }
}

TEST(SpriteFile, A555DisplayLeavesThePixelsAlone) {
  FormatScope format(15);
  BindSpriteLibrary();
  const auto file = SprFile(0x80, {0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x7C});
  std::vector<uint8_t> buffer;
  ASSERT_EQ(Load(file, buffer), kSprOk);
  EXPECT_EQ(buffer[8] | buffer[9] << 8, 0x7C00);
}

}  // namespace
