// The program's start-up videos, run as a player runs it: the logo, then the
// intro, on the headless clock from the first moment; a scripted Space skips
// the logo; --no-video plays none.
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/File.h"
#include "platform/Settings.h"
#include "tests/media/MovieFixtures.h"
#include "tests/support/SampleSet.h"
#include "tests/support/TempDir.h"
#include "tests/support/Tool.h"

namespace {

// "movie NAME: d decoded, s shown" lines of the error stream, in order.
std::vector<std::pair<std::string, int>> Played(const std::string& err) {
  std::vector<std::pair<std::string, int>> out;
  size_t at = 0;
  while ((at = err.find("movie ", at)) != std::string::npos) {
    // One byte more than the 63 characters sscanf may store, for the closing zero.
    char name[64] = {};
    int decoded = 0, shown = 0;
    // All three fields must be read; other text that happens to contain "movie " is passed over.
    // The decoded count is parsed only to reach the shown one.
    if (std::sscanf(err.c_str() + at, "movie %63[^:]: %d decoded, %d shown", name, &decoded, &shown) == 3)
      out.emplace_back(name, shown);
    // Six is the length of "movie ", so the next search starts past this match and the loop always
    // moves on.
    at += 6;
  }
  return out;
}

TEST(VideoRunOnSample, LogoThenIntroAtStartUpAndNoneWithNoVideo) {
  testsupport::ScopedConfigDir config;
  // Everything but the video folder is linked from the sample. ZQS has to be a real folder, since
  // writing through a link would change the sample itself.
  testsupport::TempDir install;
  // The sample install with videos of our own.
  for (const auto& entry : std::filesystem::directory_iterator(testsupport::SampleSet()))
    if (entry.path().filename() != "ZQS")
      std::filesystem::create_symlink(entry.path(), install.path() / entry.path().filename());
  std::filesystem::create_directories(install.path() / "ZQS");
  ASSERT_TRUE(platform::WriteWholeFile(install.path() / "ZQS" / "ZELT.ZQS", moviefixture::Make(30, 96)));
  // The 30 is the number of pictures, which the shown counts below are measured against.
  ASSERT_TRUE(platform::WriteWholeFile(install.path() / "ZQS" / "INTRO.ZQS", moviefixture::Make(30, 96, 2)));
  // No install path is registered in this test; --install gives the folder instead.
  platform::Registry::SetString(platform::kGameKey, "Semaphore", "ORLO_1_00_SINGLE_INSTANCE");
  platform::Registry::SetDword(platform::kGameKey, "SetupType", 1);
  testsupport::TempDir dir;
  const auto script = dir.path() / "skip.script";
  const std::string text = "500 key Space\n";
  ASSERT_TRUE(platform::WriteWholeFile(script, std::vector<uint8_t>(text.begin(), text.end())));

  const auto run = testsupport::RunTool(
      "Orlo", {"--install", install.path().string(), "--headless", "--script", script.string(), "--max-ms", "5000"});
  EXPECT_EQ(run.status, 2) << "the time limit ends the run in the front end";
  const auto played = Played(run.err);
  // The checks below index both entries, so a wrong count must stop the test here.
  ASSERT_EQ(played.size(), 2u) << run.err;
  EXPECT_EQ(played[0].first, "ZELT.ZQS");
  EXPECT_GT(played[0].second, 0);
  // More than 0 and fewer than 30 pictures means that the logo started and was then cut short.
  EXPECT_LT(played[0].second, 30) << "Space at 500 ms skipped the logo";
  EXPECT_EQ(played[1].first, "INTRO.ZQS");
  // The full count shows that the one Space skipped the logo only and did not carry over to the
  // intro.
  EXPECT_EQ(played[1].second, 30);

  // The install still holds both videos, so an empty list can only come from --no-video.
  const auto quiet = testsupport::RunTool(
      "Orlo", {"--install", install.path().string(), "--headless", "--no-video", "--max-ms", "1000"});
  EXPECT_EQ(quiet.status, 2);
  EXPECT_TRUE(Played(quiet.err).empty()) << quiet.err;
}

TEST(VideoRunOnSample, TheSampleLogoAndIntroPlayWholeAtStartUp) {
  testsupport::ScopedConfigDir config;
  platform::Registry::SetString(platform::kGameKey, "Semaphore", "ORLO_1_00_SINGLE_INSTANCE");
  platform::Registry::SetDword(platform::kGameKey, "SetupType", 1);
  platform::Registry::SetString(platform::kAppPathKey, "Path", testsupport::SampleSet().string());
  // The limit has to leave room for both sample videos, because the run has no other end.
  const auto run = testsupport::RunTool("Orlo", {"--headless", "--step", "20", "--max-ms", "12000"});
  EXPECT_EQ(run.status, 2) << "the time limit ends the run in the front end";
  const auto played = Played(run.err);
  ASSERT_EQ(played.size(), 2u) << run.err;
  EXPECT_EQ(played[0].first, "ZELT.ZQS");
  EXPECT_EQ(played[1].first, "INTRO.ZQS");
  // Nothing dropped or refused: the headless clock waits for every picture.
  for (const auto& [name, shown] : played) {
    EXPECT_GT(shown, 0) << name;
    // Played returns only the shown count, so the line is looked up again for the other numbers.
    const size_t line = run.err.find("movie " + name + ": ");
    // Cut at the line's end, so that the counts of a later movie cannot satisfy the check.
    const std::string counts = run.err.substr(line, run.err.find('\n', line) - line);
    // The space before the first 0 matters: without it "10 dropped" would match as well.
    EXPECT_NE(counts.find(" 0 dropped, 0 refused"), std::string::npos) << counts;
  }
}

}  // namespace
