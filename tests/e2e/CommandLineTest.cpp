// The program's command line and exit codes, run as a player runs it.
#include <gtest/gtest.h>

#include "platform/File.h"
#include "platform/IniFile.h"
#include "platform/Settings.h"
#include "platform/video/Tga.h"
#include "tests/support/SampleSet.h"
#include "tests/support/TempDir.h"
#include "tests/support/Tool.h"

namespace {

using testsupport::RunTool;

// A config folder with the sample install registered, as its installer leaves it.
class RegisteredInstall {
 public:
  // Members are built before the constructor body runs, so the config folder is in place when
  // these values are written.
  RegisteredInstall() {
    platform::Registry::SetString(platform::kGameKey, "Semaphore", "ORLO_1_00_SINGLE_INSTANCE");
    platform::Registry::SetDword(platform::kGameKey, "SetupType", 1);
    platform::Registry::SetString(platform::kAppPathKey, "Path", testsupport::SampleSet().string());
  }
  const std::filesystem::path& Config() const { return config_.path(); }

 private:
  // Held as a member so that the config folder lasts as long as the object; a test must keep the
  // object alive across its RunTool call.
  testsupport::ScopedConfigDir config_;
};

// The file name is fixed, so two scripts written into one folder would share a path.
std::filesystem::path WriteScript(const testsupport::TempDir& dir, const std::string& text) {
  const auto path = dir / "run.script";
  platform::WriteWholeFile(path, std::vector<uint8_t>(text.begin(), text.end()));
  return path;
}

TEST(CommandLine, BadOptionsEndWithCodeOneAndSayWhy) {
  // Nothing is registered here, so the option errors must not depend on an installed game.
  testsupport::ScopedConfigDir config;
  struct Case {
    std::vector<std::string> args;
    const char* said;
  };
  // Besides an unknown name, the cases cover a missing value, an option without the one it needs,
  // a step of zero and a limit that is not a number.
  const Case cases[] = {
      {{"--bogus"}, "unknown option \"--bogus\""},           {{"--install"}, "--install needs a folder"},
      {{"--script", "x"}, "--script goes with --headless"},  {{"--headless", "--step", "0"}, "--step needs"},
      {{"--headless", "--max-ms", "ten"}, "--max-ms needs"},
  };
  for (const Case& c : cases) {
    const auto run = RunTool("Orlo", c.args);
    EXPECT_EQ(run.status, 1) << c.args[0];
    EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("usage: Orlo"), std::string::npos);
  }
}

TEST(CommandLine, ABadScriptLineIsNamedByFileAndLine) {
  testsupport::ScopedConfigDir config;
  testsupport::TempDir dir;
  const auto script = WriteScript(dir, "# fine\n0 move 1 2\n\n10 jump 3 4\n");
  const auto run = RunTool("Orlo", {"--headless", "--script", script.string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find(script.string() + ":4: unknown command \"jump\""), std::string::npos) << run.err;
}

TEST(CommandLine, AnUnregisteredGameShowsItsBoxOnTheErrorStream) {
  testsupport::ScopedConfigDir config;
  const auto run = RunTool("Orlo", {"--headless"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("Error: ORLO was not properly registered."), std::string::npos) << run.err;
}

TEST(CommandLineOnSample, TheTimeLimitEndsWithCodeTwo) {
  RegisteredInstall install;
  // No script closes the game here, so only the time limit can end the run.
  const auto run = RunTool("Orlo", {"--headless", "--no-video", "--max-ms", "300", "--step", "20"});
  EXPECT_EQ(run.status, 2) << run.err;
  EXPECT_NE(run.err.find("--max-ms"), std::string::npos);
}

TEST(CommandLineOnSample, AScriptedCloseEndsWithCodeZeroAndWritesTheOptions) {
  RegisteredInstall install;
  testsupport::TempDir dir;
  // The close asks the quit question; its Yes button sits at (264, 261) at 640 x 480.
  const auto script = WriteScript(dir, "0 move 10 10\n100 key Pause\n200 close\n400 click 264 261\n");
  // The limit is a backstop: if the close or the click fails, the run ends with code 2 instead of
  // going on.
  const auto run = RunTool("Orlo", {"--headless", "--no-video", "--script", script.string(), "--max-ms", "60000"});
  EXPECT_EQ(run.status, 0) << run.err;
  platform::IniFile ini(install.Config() / "Orlo.ini");
  // The folder starts fresh and the test writes no options itself, so all seven keys come from the
  // program. An option added or dropped there changes this number.
  EXPECT_EQ(ini.Keys("CONFIG").size(), 7u);
}

TEST(CommandLineOnSample, AShotIsTheScreenOfTheModeTheOptionsChoose) {
  RegisteredInstall install;
  // This must be written before the program starts. The value 1 selects 800 x 600, which the
  // picture's size confirms below.
  platform::WritePrivateProfileString(install.Config() / "Orlo.ini", "CONFIG", "Resolution", "1");
  testsupport::TempDir dir;
  const auto shot = dir / "screen.tga";
  // The second line fails on purpose; it ends the run without a close and shows that the error
  // names the script line.
  const auto script = WriteScript(dir, "100 shot " + shot.string() + "\n110 shot /no/such/folder/x.tga\n");
  const auto run = RunTool("Orlo", {"--headless", "--no-video", "--script", script.string()});
  EXPECT_EQ(run.status, 1) << "the second picture cannot be written";
  EXPECT_NE(run.err.find(script.string() + ":2: cannot write"), std::string::npos) << run.err;
  platform::RgbImage image;
  std::string error;
  // The first picture must still be whole after the second one failed.
  ASSERT_TRUE(platform::ReadTga(shot, image, error)) << error;
  EXPECT_EQ(image.width, 800);
  EXPECT_EQ(image.height, 600);
}

TEST(CommandLineOnSample, AMissingInstallFolderEndsWithCodeOne) {
  RegisteredInstall install;
  // The registered path is a good one, so the error naming this folder shows that --install takes
  // precedence over it.
  const auto run = RunTool("Orlo", {"--headless", "--install", "/nonexistent/orlo"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("Can't open /nonexistent/orlo/System/Creature.cfg"), std::string::npos) << run.err;
}

}  // namespace
