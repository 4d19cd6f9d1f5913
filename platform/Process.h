#pragma once
// Running another program: always a fixed program and an argument vector,
// never a command line for a shell, so no text in an argument can change
// what runs.

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

struct ProcessResult {
  bool started = false;  // the program could be started
  bool exited = false;   // it ended normally (not by a signal)
  int exitCode = -1;     // its exit status when `exited`
  std::string error;     // why it did not start or did not end normally
  bool Succeeded() const { return started && exited && exitCode == 0; }
};

// Where a started program's standard output and error go: a file, created or
// emptied (two different files); an empty path leaves the stream shared with
// this program.
struct ProcessOutput {
  std::filesystem::path out;
  std::filesystem::path err;
};

// Runs `program` (a path, or a bare name looked up on PATH) with `args` as
// its arguments, and waits for it to end.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const ProcessOutput& output = {});

// Opens a document (a help page) in the desktop's viewer for its kind
// ("xdg-open"), and waits until the opener ends.
ProcessResult OpenDocument(const std::filesystem::path& path);

}  // namespace platform
