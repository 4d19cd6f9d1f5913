#pragma once
// Running the project's programs from a test: one way, by a fixed program and
// an argument vector. A program that is not built fails the test (the test's
// target depends on it, so a missing one is a fault, not a reason to skip).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/File.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "tests/support/TempDir.h"

namespace testsupport {

// Where the built programs are: $ORLO_BIN_DIR (set by ctest), else beside
// the test program, as tools and tests share one output folder.
inline std::filesystem::path ToolPath(const std::string& name) {
  const char* bin = std::getenv("ORLO_BIN_DIR");
  return (bin && *bin ? std::filesystem::path(bin) : platform::ProgramDirectory()) / name;
}

struct ToolRun {
  int status = -1;  // the exit code; -1 when it did not start or did not end normally
  std::string out;  // what it wrote to its standard output
  std::string err;  // and to its standard error
};

// Runs the program `name` with `args` and waits for it.
inline ToolRun RunTool(const std::string& name, const std::vector<std::string>& args) {
  ToolRun run;
  const std::filesystem::path tool = ToolPath(name);
  if (!std::filesystem::exists(tool)) {
    ADD_FAILURE() << name << " is not built (looked for " << tool << ")";
    return run;
  }
  TempDir streams;
  const platform::ProcessOutput output{streams / "out", streams / "err"};
  const platform::ProcessResult r = platform::RunProcess(tool.string(), args, output);
  if (r.exited) run.status = r.exitCode;
  std::vector<uint8_t> bytes;
  if (platform::ReadWholeFile(output.out, bytes)) run.out.assign(bytes.begin(), bytes.end());
  if (platform::ReadWholeFile(output.err, bytes)) run.err.assign(bytes.begin(), bytes.end());
  if (!r.started) run.err = r.error;
  return run;
}

}  // namespace testsupport
