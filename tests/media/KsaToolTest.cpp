// The ksa tool, run as a program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "media/SoundFiles.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "tests/support/TempDir.h"

namespace {

std::filesystem::path Tool() {
  // Tools and tests share one output folder.
  const char* bin = std::getenv("ORLO_BIN_DIR");
  return (bin ? std::filesystem::path(bin) : platform::ProgramDirectory()) / "ksa";
}

// Runs ksa with `args`, its error output going to `errPath`; the exit code.
int RunKsa(const std::vector<std::string>& args, const std::filesystem::path& errPath) {
  const std::string tool = Tool().string();
  pid_t pid = fork();
  if (pid == 0) {
    int fd = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0) dup2(fd, 2);
    std::vector<char*> argv{const_cast<char*>(tool.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(tool.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadText(const std::filesystem::path& p) {
  std::vector<uint8_t> b;
  platform::ReadWholeFile(p, b);
  return std::string(b.begin(), b.end());
}

class KsaToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(Tool())) GTEST_SKIP() << "ksa is not built";
  }
  testsupport::TempDir dir_;
};

TEST_F(KsaToolTest, EncodeThenDecodeKeepsTheSound) {
  for (uint16_t channels : {1, 2}) {
    PcmSound s;
    s.channels = channels;
    s.rate = 8000;  // any rate
    for (int i = 0; i < 1001 * channels; ++i) s.samples.push_back(int16_t(6000 * std::sin(i * 0.02)));
    ASSERT_TRUE(platform::WriteWholeFile(dir_ / "in.wav", BuildWave(s)));
    const auto err = dir_ / "err.txt";
    ASSERT_EQ(RunKsa({"encode", (dir_ / "in.wav").string(), (dir_ / "x.ksa").string()}, err), 0) << ReadText(err);
    ASSERT_EQ(RunKsa({"decode", (dir_ / "x.ksa").string(), (dir_ / "out.wav").string()}, err), 0) << ReadText(err);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(platform::ReadWholeFile(dir_ / "out.wav", bytes));
    PcmSound back;
    std::string error;
    ASSERT_TRUE(ParseWave(bytes, back, error)) << error;
    EXPECT_EQ(back.channels, channels);
    EXPECT_EQ(back.rate, 8000u);
    ASSERT_EQ(back.samples.size(), s.samples.size());
    EXPECT_EQ(back.samples[0], s.samples[0]);
    // The step needs a few samples to grow; past them ADPCM follows closely.
    for (size_t i = 40; i < s.samples.size(); ++i) ASSERT_NEAR(back.samples[i], s.samples[i], 400) << i;
  }
}

TEST_F(KsaToolTest, ErrorsPrintTheLibraryTextAndExitOne) {
  const auto err = dir_ / "err.txt";
  ASSERT_TRUE(platform::WriteWholeFile(dir_ / "bad.ksa", std::string(64, 'x')));
  EXPECT_EQ(RunKsa({"decode", (dir_ / "bad.ksa").string(), (dir_ / "o.wav").string()}, err), 1);
  EXPECT_NE(ReadText(err).find("Adpcm Error : File is not a valid KSA file."), std::string::npos) << ReadText(err);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "o.wav"));

  PcmSound empty;
  ASSERT_TRUE(platform::WriteWholeFile(dir_ / "empty.wav", BuildWave(empty)));
  EXPECT_EQ(RunKsa({"encode", (dir_ / "empty.wav").string(), (dir_ / "o.ksa").string()}, err), 1);
  EXPECT_NE(ReadText(err).find("Adpcm Error : PcmSize parameter must not be 0."), std::string::npos);

  auto eight = BuildWave(empty);
  eight[34] = 8;
  ASSERT_TRUE(platform::WriteWholeFile(dir_ / "eight.wav", eight));
  EXPECT_EQ(RunKsa({"encode", (dir_ / "eight.wav").string(), (dir_ / "o.ksa").string()}, err), 1);
  EXPECT_EQ(RunKsa({"encode", (dir_ / "missing.wav").string(), (dir_ / "o.ksa").string()}, err), 1);
  EXPECT_EQ(RunKsa({"play", "a", "b"}, err), 2);
}

}  // namespace
