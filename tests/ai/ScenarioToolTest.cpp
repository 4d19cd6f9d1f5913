// orlo-sna: a text form built into a block, a block dumped as text and
// checked as the game checks it; bad files name themselves, bad arguments
// give the usage.
#include <gtest/gtest.h>

#include "ai/ScenarioPool.h"
#include "platform/File.h"
#include "tests/support/TempDir.h"
#include "tests/support/Tool.h"

namespace {

TEST(ScenarioTool, BuildDumpAndCheck) {
  testsupport::TempDir dir;
  // The text ends its triggers with a blank line and a zone record, so one source exercises both
  // record kinds through the tool.
  const std::string text = "T,0,1,0,1\nT,0,1,1,12,Hold the ford\nT,0,2,0,3,2\nT,0,2,1,11\n\nZ,1,1,2,3,4\n";
  const auto source = dir.path() / "Level.txt", block = dir.path() / "Level.sna";
  ASSERT_TRUE(platform::WriteWholeFile(source, text));
  auto run = testsupport::RunTool("orlo-sna", {"build", source.string(), block.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  run = testsupport::RunTool("orlo-sna", {"check", block.string()});
  EXPECT_EQ(run.status, 0) << run.err;
  run = testsupport::RunTool("orlo-sna", {"dump", block.string()});
  EXPECT_EQ(run.status, 0) << run.err;
  scenario::CScenarioPool pool;
  ASSERT_EQ(pool.LoadText(text), "");
  // The expected dump comes from a pool that has itself gone from text to block and back. The
  // tool's output is thus held to the form the pool writes for a loaded block, not to the spelling
  // of the source text.
  ASSERT_GE(pool.LoadBlock(pool.BuildBlock()), 0);
  EXPECT_EQ(run.out, pool.DumpText());

  // Bad input: one line naming the file and the fault, exit 1.
  const auto bad = dir.path() / "Bad.txt", cut = dir.path() / "Cut.sna";
  ASSERT_TRUE(platform::WriteWholeFile(bad, std::string("T,0,1,0,1\nT,0,1,1,99\n")));
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(platform::ReadWholeFile(block, bytes));
  // The block just built passed its check, so cutting it to 60 bytes is the sole reason for the
  // header message below.
  bytes.resize(60);
  ASSERT_TRUE(platform::WriteWholeFile(cut, bytes));
  // Command type 99 stands on the second line after a valid first one, which shows that the
  // message counts lines from 1.
  const std::pair<std::vector<std::string>, std::string> failures[] = {
      {{"build", bad.string(), (dir.path() / "Out.sna").string()}, bad.string() + ": line 2: not a command type"},
      {{"check", cut.string()}, cut.string() + ": block shorter than its header"},
      {{"dump", cut.string()}, cut.string() + ": block shorter than its header"},
      {{"check", (dir.path() / "None.sna").string()}, "cannot be read"},
  };
  for (const auto& [args, message] : failures) {
    run = testsupport::RunTool("orlo-sna", args);
    EXPECT_EQ(run.status, 1) << message;
    EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
  // A refused build leaves no output file behind.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "Out.sna"));
  // No command, a build without its output path and an unknown command all give status 2, apart
  // from the 1 of bad input.
  for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"build", "x"}, {"lint", "x"}}) {
    run = testsupport::RunTool("orlo-sna", args);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("usage"), std::string::npos);
  }
}

}  // namespace
