// The vaultix tool, run as a program: pack, list, extract and its errors.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/File.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

fs::path ToolPath() {
  const char* bin = std::getenv("ORLO_BIN_DIR");
  return bin ? fs::path(bin) / "vaultix" : fs::path();
}

struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the tool with arguments that our own test created (no quoting needed).
ToolRun RunTool(const std::string& args, const fs::path& dir) {
  ToolRun r;
  fs::path errFile = dir / "stderr.txt";
  std::string command = ToolPath().string() + " " + args + " 2>" + errFile.string();
  FILE* p = popen(command.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  int status = pclose(p);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::vector<uint8_t> err;
  if (platform::ReadWholeFile(errFile, err)) r.err.assign(err.begin(), err.end());
  return r;
}

}  // namespace

TEST(VaultixTool, PackListExtract) {
  if (ToolPath().empty() || !fs::exists(ToolPath())) GTEST_SKIP() << "vaultix not built (run through ctest)";
  testsupport::TempDir dir;
  fs::create_directories(dir / "src" / "Sounds");
  platform::WriteWholeFile(dir / "src" / "Sounds" / "Cri.ksa", std::string("sound bytes"));
  platform::WriteWholeFile(dir / "src" / "readme.txt", std::string("hi"));
  std::string big = (dir / "x.big").string();

  ToolRun pack = RunTool("pack " + big + " " + (dir / "src").string(), dir.path());
  ASSERT_EQ(pack.status, 0) << pack.err;
  ToolRun list = RunTool("list " + big, dir.path());
  EXPECT_EQ(list.status, 0);
  EXPECT_EQ(list.out, "11 SOUNDS\\CRI.KSA\n2 README.TXT\n");
  ToolRun toStdout = RunTool("extract " + big + " 'sounds\\cri.ksa'", dir.path());
  EXPECT_EQ(toStdout.status, 0);
  EXPECT_EQ(toStdout.out, "sound bytes");
  ToolRun toFile = RunTool("extract " + big + " README.TXT " + (dir / "out.txt").string(), dir.path());
  EXPECT_EQ(toFile.status, 0);
  std::vector<uint8_t> got;
  ASSERT_TRUE(platform::ReadWholeFile(dir / "out.txt", got));
  EXPECT_EQ(std::string(got.begin(), got.end()), "hi");

  ToolRun missing = RunTool("extract " + big + " NOPE.TXT", dir.path());
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "Vaultix Error : File doesn't exist in Vaultix or Vaultix is corrupted.\n");
  platform::WriteWholeFile(dir / "junk.big", std::string("not an archive at all"));
  ToolRun junk = RunTool("list " + (dir / "junk.big").string(), dir.path());
  EXPECT_EQ(junk.status, 1);
  EXPECT_EQ(junk.err, "Vaultix Error : Wrong Vaultix version. Use the last 'Vaultix.exe'.\n");
  ToolRun noDir = RunTool("pack " + big + " " + (dir / "none").string(), dir.path());
  EXPECT_EQ(noDir.status, 1);
  EXPECT_EQ(noDir.err.rfind("Vaultix Error : ", 0), 0u);
  ToolRun list2 = RunTool("list " + big, dir.path());  // a failed pack left the archive as it was
  EXPECT_EQ(list2.out, list.out);
}
