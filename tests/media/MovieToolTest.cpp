// orlo-movie run as a program: make -> info -> frames round trips, play,
// bad arguments and damaged or unreadable files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "media/SoundFiles.h"
#include "platform/File.h"
#include "platform/video/Bitmap16.h"
#include "platform/video/Tga.h"
#include "tests/media/MovieFixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/Tool.h"
#include "tools/vx6/MovieFrameEncoder.h"

namespace {

testsupport::ToolRun RunMovie(const std::vector<std::string>& args) { return testsupport::RunTool("orlo-movie", args); }

// Counts newlines, so a last line without one is not counted.
int Lines(const std::string& text) { return int(std::count(text.begin(), text.end(), '\n')); }

// A picture as RGB: a colour field with a bar that moves with k.
platform::RgbImage Picture(int k, int width = 640, int height = 48) {
  platform::RgbImage image{width, height, std::vector<uint8_t>(size_t(width) * height * 3)};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // The bar is 32 pixels wide and moves 40 each time, so it never overlaps its last place:
      // picture 1 has it at 40 to 71, picture 2 at 80 to 111.
      const bool bar = x >= k * 40 && x < k * 40 + 32;
      uint8_t* p = &image.rgb[(size_t(y) * width + x) * 3];
      // The values stay within a byte for the sizes used here: blue falls by 4 a row, from 200 to
      // 12 at row 47, and red reaches 160 at picture 4. Red would wrap from picture 7 on, blue
      // from row 51 on.
      p[0] = bar ? 248 : uint8_t(40 * k), p[1] = bar ? 0 : 96, p[2] = bar ? 0 : uint8_t(200 - 8 * y / 2);
    }
  return image;
}

// Pixels are widened to RGB because the tool's pictures are read back from TGA files as RGB; the
// view takes rows of 640 pixels without padding.
platform::RgbImage Decoded(const std::vector<uint16_t>& pixels, int height, int bits) {
  platform::PixelView v{const_cast<uint16_t*>(pixels.data()), 640, height, 640,
                        bits == 15 ? platform::PixelFormat::Rgb555 : platform::PixelFormat::Rgb565};
  return platform::ToRgb(v);
}

class MovieToolTest : public ::testing::Test {
 protected:
  std::vector<std::string> WritePictures(int count) {
    std::vector<std::string> names;
    for (int k = 0; k < count; ++k) {
      names.push_back((dir_ / ("p" + std::to_string(k) + ".tga")).string());
      // EXPECT is used because ASSERT cannot stand in a function that returns a value.
      EXPECT_TRUE(platform::WriteTga(names.back(), Picture(k)));
    }
    return names;
  }
  std::string WriteWave(int channels, uint32_t rate, double seconds, const char* name = "s.wav") {
    const std::string path = (dir_ / name).string();
    EXPECT_TRUE(platform::WriteWholeFile(path, BuildWave(moviefixture::Sine(channels, rate, seconds))));
    return path;
  }
  testsupport::TempDir dir_;
};

TEST_F(MovieToolTest, MakeInfoFramesRoundTrip) {
  struct Case {
    const char* format;
    int bits;
    int channels;
    uint32_t rate;
    const char* sound;  // the info's "sound" value
  };
  // The sound text is matched exactly, with null for a silent movie. Both soundtracks must report
  // 15 frames a second although their rates and channels differ.
  const Case cases[] = {
      {"565", 16, 0, 0, "null"},
      {"555", 15, 1, 44100, "{\"channels\": 1, \"rate\": 44100, \"frame_rate\": 15}"},
      {"565", 16, 2, 22050, "{\"channels\": 2, \"rate\": 22050, \"frame_rate\": 15}"},
  };
  const auto pictures = WritePictures(5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sound);
    const std::string out = (dir_ / "m.zqs").string();
    std::vector<std::string> args = {"make", out};
    args.insert(args.end(), pictures.begin(), pictures.end());
    args.insert(args.end(), {"--format", c.format, "--fps", "15"});
    // A soundtrack shorter than 32 pictures still times them at 15.
    if (c.channels) args.insert(args.end(), {"--sound", WriteWave(c.channels, c.rate, 0.5)});
    const auto make = RunMovie(args);
    ASSERT_EQ(make.status, 0) << make.err;
    // A successful make is silent on both streams.
    EXPECT_EQ(make.out + make.err, "");

    const auto info = RunMovie({"info", out});
    ASSERT_EQ(info.status, 0) << info.err;
    // The header's frame count is one more than the pictures held, hence 6 for 5. Each picture has
    // a group of its own, and half a second of sound fits in one chunk.
    EXPECT_EQ(info.out,
              "{\"width\": 640, \"height\": 48, \"bits\": " + std::to_string(c.bits) +
                  ", \"frames\": 6, \"pictures\": 5, \"groups\": 5, \"picture_chunks\": 5, \"sound_chunks\": " +
                  (c.channels ? "1" : "0") + ", \"sound\": " + c.sound + "}\n");

    const std::string prefix = (dir_ / "f").string();
    const auto frames = RunMovie({"frames", out, prefix});
    ASSERT_EQ(frames.status, 0) << frames.err;
    // Each picture is what a decoder of the writer's records holds.
    vx6::CMovieFrameEncoder encoder(48, c.bits, 90);
    // The source pictures are packed to the movie's own 16-bit layout before encoding, since 555
    // and 565 round green differently.
    const auto pf = c.bits == 16 ? platform::PixelFormat::Rgb565 : platform::PixelFormat::Rgb555;
    for (int k = 0; k < 5; ++k) {
      const auto rgb = Picture(k);
      std::vector<uint16_t> pixels(640 * 48);
      for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = platform::PackPixel(pf, rgb.rgb[3 * i], rgb.rgb[3 * i + 1], rgb.rgb[3 * i + 2]);
      // The first picture is coded alone and the later ones against the encoder's state, so one
      // encoder has to take all five in order.
      k == 0 ? encoder.Intra(pixels.data()) : encoder.Inter(pixels.data());
      platform::RgbImage got;
      std::string error;
      char name[16];
      std::snprintf(name, sizeof name, "%04d.tga", k);
      ASSERT_TRUE(platform::ReadTga(prefix + name, got, error)) << error;
      // The coding is lossy, so the tool's picture is compared with what the encoder itself
      // decoded, not with the source.
      EXPECT_EQ(got.rgb, Decoded(encoder.Decoded(), 48, c.bits).rgb) << k;
    }
    // Files are numbered from 0000, so five pictures end at 0004; going by the frame count of 6
    // would leave this one too.
    EXPECT_FALSE(std::filesystem::exists(prefix + "0005.tga"));
  }
}

TEST_F(MovieToolTest, PlayShowsEveryPictureAndExitsZero) {
  const auto path = dir_ / "m.zqs";
  ASSERT_TRUE(platform::WriteWholeFile(path, moviefixture::Make(6, 48, 2)));
  const auto play = RunMovie({"play", path.string()});
  ASSERT_EQ(play.status, 0) << play.err;
  // At the movie's pace on the real clock a busy machine may drop a late
  // picture: every picture is decoded, and each is shown or dropped.
  int shown = -1, dropped = -1;
  // The summary follows the picture lines, so the search runs from the end of the output.
  const size_t last = play.out.rfind("m.zqs: ");
  ASSERT_NE(last, std::string::npos) << play.out;
  ASSERT_EQ(std::sscanf(play.out.c_str() + last, "m.zqs: 6 decoded, %d shown, %d dropped, 0 refused", &shown, &dropped),
            2)
      << play.out;
  EXPECT_EQ(shown + dropped, 6);
  // One line for each picture shown plus the summary line.
  EXPECT_EQ(Lines(play.out), shown + 1) << play.out;
  // An rfind limited to position 0 tests that the output begins with this text.
  EXPECT_EQ(play.out.rfind("picture 0 at 0 ms", 0), 0u) << play.out;
}

TEST_F(MovieToolTest, BadArgumentsExitTwo) {
  const auto p = WritePictures(1)[0];
  const std::string out = (dir_ / "o.zqs").string();
  // The picture named here exists and is valid, so the arguments alone are to blame. Status 2 with
  // the usage text sets these cases apart from bad files, which give 1.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"bogus"},
      {"make", out},
      {"make", out, p, "--format", "24"},
      {"make", out, p, "--fps", "0"},
      {"make", out, p, "--fps", "x"},
      {"make", out, p, "--sound"},
      {"make", out, p, "--loud"},
      {"info"},
      {"info", out, out},
      {"frames", out},
      {"play"},
  };
  for (const auto& args : cases) {
    const auto run = RunMovie(args);
    EXPECT_EQ(run.status, 2) << ::testing::PrintToString(args);
    EXPECT_NE(run.err.find("usage: orlo-movie"), std::string::npos);
  }
  // The make cases with a valid picture must fail before creating their output.
  EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(MovieToolTest, DamagedOrUnreadableFilesExitOneWithOneLine) {
  const auto good = moviefixture::Make(12, 48, 2);
  auto put32 = [](std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
  };
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* code;
  };
  std::vector<Case> cases;
  // Empty bytes mean that the file is never written, which makes this the missing-file case.
  cases.push_back({"missing.zqs", {}, "error -7"});
  // At 100 bytes the text is longer than the 64-byte header, so it is not refused for being
  // shorter than one.
  cases.push_back({"text.zqs", std::vector<uint8_t>(100, 'x'), "error -4"});
  cases.push_back({"cut.zqs", std::vector<uint8_t>(good.begin(), good.begin() + 5000), "error -3"});
  auto tag = good;
  // Behind the header come the group's size and the first chunk's size, 4 bytes each, so 72 is the
  // first letter of that chunk's tag.
  tag[64 + 8] = 'Q';
  cases.push_back({"tag.zqs", tag, "error -3"});
  auto mono = good;
  mono[6] &= 0x7F;  // the header says mono, the soundtrack is stereo
  cases.push_back({"mono.zqs", mono, "error -29"});
  auto grown = good;
  // This overwrites the first chunk's size with one far beyond its group and the file.
  put32(grown, 64 + 4, 0x7FFFFFF0);
  cases.push_back({"grown.zqs", grown, "error -3"});
  auto wide = good;
  // The width is stored low byte first: 800 becomes 32 and 3.
  wide[8] = 800 & 255, wide[9] = 800 >> 8;
  cases.push_back({"wide.zqs", wide, "error -14"});

  for (const Case& c : cases) {
    const auto path = dir_ / c.name;
    if (!c.bytes.empty()) ASSERT_TRUE(platform::WriteWholeFile(path, c.bytes));
    for (const char* command : {"info", "frames", "play"}) {
      SCOPED_TRACE(std::string(command) + " " + c.name);
      std::vector<std::string> args = {command, path.string()};
      if (std::string(command) == "frames") args.push_back((dir_ / "f").string());
      const auto run = RunMovie(args);
      EXPECT_EQ(run.status, 1);
      // The three commands must fail alike: one line naming the file and the error code, and
      // nothing on standard output, so no picture line may come out before the damage is found.
      EXPECT_EQ(Lines(run.err), 1) << run.err;
      EXPECT_NE(run.err.find(c.name), std::string::npos) << run.err;
      EXPECT_NE(run.err.find(c.code), std::string::npos) << run.err;
      EXPECT_EQ(run.out, "");
    }
  }
  EXPECT_FALSE(std::filesystem::exists(dir_ / "f0000.tga"));

  // make: unreadable inputs name the file; nothing is written.
  const auto pictures = WritePictures(2);
  ASSERT_TRUE(platform::WriteTga(dir_ / "small.tga", Picture(0, 640, 24)));
  ASSERT_TRUE(platform::WriteTga(dir_ / "narrow.tga", Picture(0, 320, 48)));
  const std::string out = (dir_ / "o.zqs").string();
  // Each entry pairs the arguments with the file the error must name. For small.tga the first
  // picture sets a height of 48, so the second, 24 high, is the one blamed. A wave at 8000 Hz and
  // a picture passed as sound are refused too, and the last case fails on an output directory that
  // does not exist.
  const std::vector<std::pair<std::vector<std::string>, std::string>> makes = {
      {{"make", out, pictures[0], (dir_ / "small.tga").string()}, "small.tga"},
      {{"make", out, (dir_ / "narrow.tga").string()}, "narrow.tga"},
      {{"make", out, (dir_ / "none.tga").string()}, "none.tga"},
      {{"make", out, pictures[0], "--sound", WriteWave(2, 8000, 0.2, "slow.wav")}, "slow.wav"},
      {{"make", out, pictures[0], "--sound", pictures[1]}, "p1.tga"},
      {{"make", (dir_ / "no" / "such" / "o.zqs").string(), pictures[0]}, "o.zqs"},
  };
  for (const auto& [args, named] : makes) {
    const auto run = RunMovie(args);
    EXPECT_EQ(run.status, 1) << named;
    EXPECT_EQ(Lines(run.err), 1) << run.err;
    EXPECT_NE(run.err.find(named), std::string::npos) << run.err;
  }
  // No failed make may leave an output file, even where its first picture was readable.
  EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace
