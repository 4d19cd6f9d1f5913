// The ksa tool, run as a program.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "media/SoundFiles.h"
#include "platform/File.h"
#include "tests/support/TempDir.h"
#include "tests/support/Tool.h"

namespace {

// Runs the ksa tool as a program on files in a temporary directory and checks its exit status, its
// error text and the files it writes. A sound goes from a WAV file to KSA and back, and the result
// is compared with the samples it started from. Bad input must end with status 1 and the library's
// message.
testsupport::ToolRun RunKsa(const std::vector<std::string>& args) { return testsupport::RunTool("ksa", args); }

class KsaToolTest : public ::testing::Test {
 protected:
  testsupport::TempDir dir_;
};

TEST_F(KsaToolTest, EncodeThenDecodeKeepsTheSound) {
  for (uint16_t channels : {1, 2}) {
    PcmSound s;
    s.channels = channels;
    s.rate = 8000;  // any rate
    // i counts interleaved samples, so neighbouring samples differ by at most about 120 (6000 *
    // 0.02), in stereo too.
    for (int i = 0; i < 1001 * channels; ++i) s.samples.push_back(int16_t(6000 * std::sin(i * 0.02)));
    ASSERT_TRUE(platform::WriteWholeFile(dir_ / "in.wav", BuildWave(s)));
    const auto encode = RunKsa({"encode", (dir_ / "in.wav").string(), (dir_ / "x.ksa").string()});
    ASSERT_EQ(encode.status, 0) << encode.err;
    const auto decode = RunKsa({"decode", (dir_ / "x.ksa").string(), (dir_ / "out.wav").string()});
    ASSERT_EQ(decode.status, 0) << decode.err;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(platform::ReadWholeFile(dir_ / "out.wav", bytes));
    PcmSound back;
    std::string error;
    ASSERT_TRUE(ParseWave(bytes, back, error)) << error;
    EXPECT_EQ(back.channels, channels);
    EXPECT_EQ(back.rate, 8000u);
    ASSERT_EQ(back.samples.size(), s.samples.size());
    // The first sample must come back exactly, while the later ones are held to a tolerance.
    EXPECT_EQ(back.samples[0], s.samples[0]);
    // The step needs a few samples to grow; past them ADPCM follows closely.
    for (size_t i = 40; i < s.samples.size(); ++i) ASSERT_NEAR(back.samples[i], s.samples[i], 400) << i;
  }
}

TEST_F(KsaToolTest, ErrorsPrintTheLibraryTextAndExitOne) {
  ASSERT_TRUE(platform::WriteWholeFile(dir_ / "bad.ksa", std::string(64, 'x')));
  const auto bad = RunKsa({"decode", (dir_ / "bad.ksa").string(), (dir_ / "o.wav").string()});
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.err.find("Adpcm Error : File is not a valid KSA file."), std::string::npos) << bad.err;
  // A refused decode must leave no output file behind.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "o.wav"));

  PcmSound empty;
  ASSERT_TRUE(platform::WriteWholeFile(dir_ / "empty.wav", BuildWave(empty)));
  const auto none = RunKsa({"encode", (dir_ / "empty.wav").string(), (dir_ / "o.ksa").string()});
  EXPECT_EQ(none.status, 1);
  EXPECT_NE(none.err.find("Adpcm Error : PcmSize parameter must not be 0."), std::string::npos) << none.err;

  auto eight = BuildWave(empty);
  // Byte 34 of a plain WAV header is the low byte of the bits per sample, so this claims 8-bit
  // sound.
  eight[34] = 8;
  ASSERT_TRUE(platform::WriteWholeFile(dir_ / "eight.wav", eight));
  EXPECT_EQ(RunKsa({"encode", (dir_ / "eight.wav").string(), (dir_ / "o.ksa").string()}).status, 1);
  EXPECT_EQ(RunKsa({"encode", (dir_ / "missing.wav").string(), (dir_ / "o.ksa").string()}).status, 1);
  // An unknown command gives 2, apart from the 1 of a failed conversion.
  EXPECT_EQ(RunKsa({"play", "a", "b"}).status, 2);
}

}  // namespace
