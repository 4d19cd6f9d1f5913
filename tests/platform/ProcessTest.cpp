/*
 * Starts real programs and checks what comes back about their start, exit code, signals and
 * output. Arguments must reach the program as separate texts without a shell reading them, which
 * is shown by letting a fixed script write them to a file. Opening a document is tested through a
 * replacement for xdg-open, found by way of PATH. The shell programs used here stay fixed, and
 * only their arguments and output files vary.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/Process.h"
#include "tests/support/TempDir.h"

namespace {

using platform::RunProcess;

std::string ReadText(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(Process, ReportsExitStatusAndStartFailures) {
  struct Case {
    std::string program;
    bool started, exited;
    int code;
  };
  // A bare name is looked up, while a name with a slash is taken as a path. The code -1 stands for
  // a program that never started and is not compared with the result.
  const Case cases[] = {
      {"true", true, true, 0},
      {"false", true, true, 1},
      {"/bin/true", true, true, 0},
      {"no-such-program-orlo", false, false, -1},
      {"/no/such/dir/program", false, false, -1},
      {"", false, false, -1},
  };
  for (const Case& c : cases) {
    auto r = RunProcess(c.program, {});
    EXPECT_EQ(r.started, c.started) << c.program << ": " << r.error;
    EXPECT_EQ(r.exited, c.exited) << c.program;
    if (c.exited) {
      EXPECT_EQ(r.exitCode, c.code) << c.program;
    }
    EXPECT_EQ(r.Succeeded(), c.code == 0) << c.program;
    if (!r.Succeeded()) {
      EXPECT_FALSE(r.error.empty()) << c.program;
    }
  }
}

TEST(Process, ArgumentsReachTheProgramUnchanged) {
  testsupport::TempDir dir;
  const auto out = dir / "args.txt";
  const auto pwned = dir / "pwned";
  // The script is fixed; the dangerous texts only ever travel as arguments.
  const std::vector<std::string> tricky = {
      "a b",
      "; touch " + pwned.string(),
      "$(touch " + pwned.string() + ")",
      "`touch " + pwned.string() + "`",
      "| cat",
      "&& echo x",
      "'\"\\",
      "*",
      "-n",
      "",
  };
  // After -c and the script, sh takes the next argument as $0 and the rest as "$@". The output
  // file is therefore $0, and the tricky texts are all the loop sees. The brackets make an empty
  // argument visible as "[]".
  std::vector<std::string> args = {"-c", "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$0\"", out.string()};
  args.insert(args.end(), tricky.begin(), tricky.end());
  auto r = RunProcess("sh", args);
  ASSERT_TRUE(r.Succeeded()) << r.error;
  std::string want;
  for (const auto& a : tricky) want += "[" + a + "]\n";
  EXPECT_EQ(ReadText(out), want);
  // A shell reading any of the touch texts would have created this file.
  EXPECT_FALSE(std::filesystem::exists(pwned));
}

TEST(Process, KilledProgramIsNotSuccess) {
  // $$ is the shell's own process number, so it kills itself. It did start, but a program ended by
  // a signal has no exit code, hence started without exited.
  auto r = RunProcess("sh", {"-c", "kill -9 $$"});
  EXPECT_TRUE(r.started);
  EXPECT_FALSE(r.exited);
  EXPECT_FALSE(r.Succeeded());
  EXPECT_NE(r.error.find("signal 9"), std::string::npos) << r.error;
}

// Puts a stand-in "xdg-open" first on PATH that records its arguments.
class FakeOpener : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto script = dir_ / "xdg-open";
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \""
                          << (dir_ / "opened").string() << "\"\n";
    // The script must be executable, or it could not be started in place of the real opener.
    chmod(script.c_str(), 0755);
    const char* path = std::getenv("PATH");
    oldPath_ = path ? path : "";
    // The folder goes in front of the old PATH, so its xdg-open is found before an installed one.
    setenv("PATH", (dir_.path().string() + ":" + oldPath_).c_str(), 1);
  }
  void TearDown() override { setenv("PATH", oldPath_.c_str(), 1); }
  std::string Opened() { return ReadText(dir_ / "opened"); }

  testsupport::TempDir dir_;
  std::string oldPath_;
};

TEST_F(FakeOpener, OpensTheDocumentAsOneAbsoluteArgument) {
  auto r = platform::OpenDocument("/opt/orlo/Help/Index page; rm -rf ~.html");
  ASSERT_TRUE(r.Succeeded()) << r.error;
  EXPECT_EQ(Opened(), "[/opt/orlo/Help/Index page; rm -rf ~.html]\n");
}

TEST_F(FakeOpener, DashLeadingDocumentIsNotAnOption) {
  auto r = platform::OpenDocument("--manual");
  ASSERT_TRUE(r.Succeeded()) << r.error;
  // The relative name is made absolute and so begins with a slash; passed on as it was, the opener
  // could read it as an option.
  EXPECT_EQ(Opened(), "[" + (std::filesystem::current_path() / "--manual").string() + "]\n");
}

TEST(Process, EmptyDocumentIsRefused) {
  auto r = platform::OpenDocument("");
  EXPECT_FALSE(r.started);
  EXPECT_FALSE(r.error.empty());
}

}  // namespace

namespace {

TEST(Process, ChildGetsDefaultSignalsWhateverWeIgnore) {
  struct sigaction ignore {
  }, old{};
  // An ignored signal stays ignored across exec, so the child would inherit this setting unless it
  // is reset on the way.
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &old);
  // SIGPIPE is signal 13: bit 0x1000 of the child's ignored-signal mask.
  auto r = platform::RunProcess(
      "sh", {"-c", "m=$(sed -n 's/^SigIgn:[[:space:]]*//p' /proc/$$/status); [ $(( 0x$m & 0x1000 )) -eq 0 ]"});
  // The old setting is put back before the check, so a failure does not leave the signal ignored
  // for later tests.
  sigaction(SIGPIPE, &old, nullptr);
  EXPECT_TRUE(r.Succeeded()) << r.error;
}

}  // namespace

namespace {

TEST(Process, OutputGoesToTheNamedFiles) {
  testsupport::TempDir dir;
  const platform::ProcessOutput output{dir / "out.txt", dir / "err.txt"};
  // The old text is longer than "to out", so a file that was not emptied first would still show
  // its tail. The stream is a temporary and closes at the end of this statement, before the
  // program starts.
  std::ofstream(output.out) << "stale text that must go";
  auto r = RunProcess("sh", {"-c", "printf 'to out'; printf 'to err' >&2; exit 3"}, output);
  EXPECT_TRUE(r.started);
  // A nonzero exit must not keep the output from reaching the files.
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_EQ(ReadText(output.out), "to out");
  EXPECT_EQ(ReadText(output.err), "to err");
  // An output file that cannot be made keeps the program from starting.
  auto bad = RunProcess("true", {}, {dir / "no" / "such" / "folder" / "out.txt", {}});
  EXPECT_FALSE(bad.started);
  EXPECT_FALSE(bad.error.empty());
}

}  // namespace
