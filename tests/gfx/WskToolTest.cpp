// The wsk tool end to end: TGA -> from-tga -> to-tga gives the same pixels
// within 16-bit quantisation; damaged input fails cleanly.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gfx/Image.h"
#include "gfx/PixelFormat.h"
#include "platform/File.h"
#include "tests/support/TempDir.h"
#include "tests/support/Tool.h"

namespace {

// The wsk tool's exit code.
int RunTool(const std::vector<std::string>& args) { return testsupport::RunTool("wsk", args).status; }

// Drives the wsk tool through its exit codes and the files it leaves in a temporary folder. Tga()
// makes the input: an 18-byte header for uncompressed true colour with rows from the top down,
// then pixels in blue, green, red order; width and height must stay below 256, as one byte of each
// is filled. The round trip puts two pictures into one image, takes them out again and compares
// them through CImage. The second test gives the tool input and a command it has to refuse.
std::vector<uint8_t> Tga(int w, int h, int depth, const std::vector<uint8_t>& px) {
  std::vector<uint8_t> b = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, uint8_t(w), 0, uint8_t(h), 0, uint8_t(depth), 0x20};
  b.insert(b.end(), px.begin(), px.end());
  return b;
}

TEST(WskTool, TgaRoundTrip) {
  testsupport::TempDir dir;
  std::vector<uint8_t> a, b;
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 9; ++x) {
      a.insert(a.end(), {uint8_t(x * 28), uint8_t(y * 40), 200, uint8_t(255)});
      b.insert(b.end(), {uint8_t(255 - x * 20), 7, uint8_t(y * 50)});
    }
  ASSERT_TRUE(platform::WriteWholeFile(dir / "a.tga", Tga(9, 6, 32, a)));
  ASSERT_TRUE(platform::WriteWholeFile(dir / "b.tga", Tga(9, 6, 24, b)));
  const std::string out = (dir / "o.wsk").string();
  for (bool lz : {false, true}) {
    std::vector<std::string> args = {"from-tga"};
    if (lz) args.push_back("--lz");
    args.insert(args.end(), {out, (dir / "a.tga").string(), (dir / "b.tga").string()});
    ASSERT_EQ(RunTool(args), 0);
    ASSERT_EQ(RunTool({"info", out}), 0);
    ASSERT_EQ(RunTool({"to-tga", out, (dir / "f").string()}), 0);
    PixelFormat_SetDepth(16);
    SpriteLib_Start();
    for (int n = 0; n < 2; ++n) {
      CImage back;
      ASSERT_TRUE(back.LoadTga((dir / (n ? "f_002.tga" : "f_001.tga")).string(), 0, 0, 0));
      ASSERT_EQ(back.GetWidth(), 9);
      ASSERT_EQ(back.GetBits(), 24);
      const std::vector<uint8_t>& src = n ? b : a;
      // a.tga has 4 bytes a pixel and its alpha is skipped; the picture read back has 3.
      const int stride = n ? 3 : 4;
      for (int k = 0; k < 54; ++k)
        for (int c = 0; c < 3; ++c) {
          const int want = src[size_t(k) * stride + c], got = back.GetDeepPixels()[3 * k + c];
          const int drop = c == 1 ? 3 : 7;  // 6 bits of green, 5 of red and blue
          // The lost low bits come back as 0: blue 28 becomes 24, green 7 becomes 4.
          EXPECT_EQ(got, want & ~drop) << "frame " << n << " pixel " << k << " channel " << c;
        }
    }
  }
}

TEST(WskTool, DamagedInputFails) {
  testsupport::TempDir dir;
  // The first four letters are right, so the refusal has to come from a check after the magic.
  ASSERT_TRUE(platform::WriteWholeFile(dir / "bad.wsk", std::string("KSUW not really an image")));
  ASSERT_TRUE(platform::WriteWholeFile(dir / "bad.tga", std::string("short")));
  EXPECT_EQ(RunTool({"info", (dir / "bad.wsk").string()}), 1);
  EXPECT_EQ(RunTool({"to-tga", (dir / "bad.wsk").string(), (dir / "x").string()}), 1);
  EXPECT_EQ(RunTool({"from-tga", (dir / "o.wsk").string(), (dir / "bad.tga").string()}), 1);
  EXPECT_EQ(RunTool({"info", (dir / "missing.wsk").string()}), 1);
  // An unknown command gives 2, input that cannot be used gives 1.
  EXPECT_EQ(RunTool({"bogus"}), 2);
}

}  // namespace
