// The vaultix tool, run as a program: pack, list, extract and its errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/File.h"
#include "tests/support/TempDir.h"
#include "tests/support/Tool.h"

namespace fs = std::filesystem;

namespace {

using testsupport::ToolRun;

ToolRun RunTool(const std::vector<std::string>& args) { return testsupport::RunTool("vaultix", args); }

}  // namespace

TEST(VaultixTool, PackListExtract) {
  testsupport::TempDir dir;
  fs::create_directories(dir / "src" / "Sounds");
  // The two texts are 11 and 2 bytes long, the sizes the listing must give below.
  platform::WriteWholeFile(dir / "src" / "Sounds" / "Cri.ksa", std::string("sound bytes"));
  platform::WriteWholeFile(dir / "src" / "readme.txt", std::string("hi"));
  std::string big = (dir / "x.big").string();

  ToolRun pack = RunTool({"pack", big, (dir / "src").string()});
  ASSERT_EQ(pack.status, 0) << pack.err;
  ToolRun list = RunTool({"list", big});
  EXPECT_EQ(list.status, 0);
  // Names are listed relative to the packed folder, in upper case and with backslashes, whatever
  // the case on disk.
  EXPECT_EQ(list.out, "11 SOUNDS\\CRI.KSA\n2 README.TXT\n");
  // With no output path the member goes to standard output, and a lower-case name still finds it.
  ToolRun toStdout = RunTool({"extract", big, "sounds\\cri.ksa"});
  EXPECT_EQ(toStdout.status, 0);
  EXPECT_EQ(toStdout.out, "sound bytes");
  ToolRun toFile = RunTool({"extract", big, "README.TXT", (dir / "out.txt").string()});
  EXPECT_EQ(toFile.status, 0);
  std::vector<uint8_t> got;
  ASSERT_TRUE(platform::ReadWholeFile(dir / "out.txt", got));
  EXPECT_EQ(std::string(got.begin(), got.end()), "hi");

  ToolRun missing = RunTool({"extract", big, "NOPE.TXT"});
  EXPECT_EQ(missing.status, 1);
  // The whole stream is compared, so any extra output fails the test too.
  EXPECT_EQ(missing.err, "Vaultix Error : File doesn't exist in Vaultix or Vaultix is corrupted.\n");
  platform::WriteWholeFile(dir / "junk.big", std::string("not an archive at all"));
  ToolRun junk = RunTool({"list", (dir / "junk.big").string()});
  EXPECT_EQ(junk.status, 1);
  EXPECT_EQ(junk.err, "Vaultix Error : Wrong Vaultix version. Use the last 'Vaultix.exe'.\n");
  // The target is the good archive from above on purpose, so that the last listing can show it
  // survived.
  ToolRun noDir = RunTool({"pack", big, (dir / "none").string()});
  EXPECT_EQ(noDir.status, 1);
  // Searching backwards from position 0 can match only at the start, so this checks the prefix and
  // leaves the reason open.
  EXPECT_EQ(noDir.err.rfind("Vaultix Error : ", 0), 0u);
  ToolRun list2 = RunTool({"list", big});  // a failed pack left the archive as it was
  EXPECT_EQ(list2.out, list.out);
}
