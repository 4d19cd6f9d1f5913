// The extra program of the main menu: only a program inside the install
// folder runs, without our descriptors, and the main menu comes back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "data/ExternalStrings.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/window/Keys.h"
#include "screens/MainMenus.h"
#include "shell/game/FrontEndSeams.h"
#include "tests/shell/ShellHarness.h"
#include "tests/support/SampleSet.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using shelltest::ScreenDriver;
using shelltest::ShellHarness;

// A script that leaves "ran.txt" beside itself.
void WriteProgram(const fs::path& path) {
  fs::create_directories(path.parent_path());
  const std::string text = "#!/bin/sh\necho ran > \"$(dirname \"$0\")/ran.txt\"\n";
  ASSERT_TRUE(platform::WriteWholeFile(path, std::vector<uint8_t>(text.begin(), text.end())));
  fs::permissions(path, fs::perms::owner_all);
}

int Count(const std::vector<std::string>& lines, const std::string& text) {
  int n = 0;
  for (const std::string& line : lines) n += line.find(text) != std::string::npos;
  return n;
}

TEST(FrontEndProgramOnSample, OnlyAProgramInsideTheInstallRunsAndTheMenuComesBackWithoutVideos) {
  testsupport::TempDir temp;
  const fs::path install = temp / "install";
  ASSERT_TRUE(ShellHarness::CopyInstall(testsupport::SampleSet(), install));
  WriteProgram(install / "Extra" / "run.sh");
  WriteProgram(temp / "outside" / "run.sh");

  struct Case {
    std::string program;  // path reference 8 with value reference 8
    fs::path marker;      // written when the program ran
    bool runs;
  };
  const Case cases[] = {
      {"extra\\RUN.SH", install / "Extra" / "ran.txt", true},
      {"..\\outside\\run.sh", temp / "outside" / "ran.txt", false},
      {(temp / "outside" / "run.sh").string(), temp / "outside" / "ran.txt", false},
      {"..\\..\\bin\\sh", {}, false},
      {"Extra\\missing", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    shelltest::HarnessOptions o;
    o.install = install;
    o.frontEnd = true;
    ShellHarness h(o);
    ASSERT_TRUE(h.Start());
    h.Context().pathRefs[8] = c.program;
    std::string noProgram;
    ASSERT_NE(data::ExternalStrings(), nullptr);
    data::ExternalStrings()->GetString(143, noProgram);
    ASSERT_FALSE(noProgram.empty());
    ScreenDriver driver(h);
    driver.Then(screens::kMainMenuTemplate, driver.ClickOn(screens::mainmenu::kProgram))
        .Then(screens::kMainMenuTemplate, driver.Press(platform::vk::kEscape));
    EXPECT_TRUE(h.PumpUntil([&] { return h.Quit(); }, 200));
    EXPECT_TRUE(driver.Done()) << "the main menu came back";
    EXPECT_EQ(h.ExitCode(), 0);
    EXPECT_EQ(h.Showed(noProgram), !c.runs);
    if (!c.marker.empty()) EXPECT_EQ(platform::FileExists(c.marker), c.runs);
    // Start-up played the videos; the way back from the program does not.
    EXPECT_EQ(Count(h.LogLines(), "video ZELT.ZQS"), 1);
    fs::remove(install / "Extra" / "ran.txt");
    fs::remove(temp / "outside" / "ran.txt");
  }
}

TEST(ExtraProgram, TheChildGetsNoDescriptorOfOurs) {
  // A descriptor opened without close-on-exec, as a library may leave one.
  const int fd = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(fd, 3);
  const auto run = platform::RunProcess("/bin/sh", {"-c", "exec 2>/dev/null; : <&" + std::to_string(fd)});
  ::close(fd);
  ASSERT_TRUE(run.started) << run.error;
  ASSERT_TRUE(run.exited);
  EXPECT_NE(run.exitCode, 0) << "descriptor " << fd << " reached the child";
  // The standard streams still do.
  EXPECT_TRUE(platform::RunProcess("/bin/sh", {"-c", ": <&0 && : >&1"}).Succeeded());
}

}  // namespace
