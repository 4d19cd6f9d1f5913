#pragma once
// A program started beside this one, whose standard output is read through a
// pipe line by line and which can be killed: the other machine of a network
// test. A fixed program and an argument vector, never a shell string.

#include <optional>
#include <string>
#include <vector>

namespace platform {

class ChildProcess {
 public:
  ChildProcess() = default;
  ~ChildProcess();  // kills and reaps a child still running
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Start(const std::string& program, const std::vector<std::string>& args);
  bool Running() const { return pid_ > 0; }
  // The next line of its output (without the line end), waiting at most
  // `waitMs`; none at a time-out or at the end of its output.
  std::optional<std::string> ReadLine(unsigned waitMs);
  // Ends it at once (SIGKILL), as a crash or a pulled cable would.
  void Kill();
  // Waits for it to end; its exit status, or -1 when a signal ended it.
  int Wait();
  const std::string& Error() const { return error_; }

 private:
  int pid_ = -1;
  int out_ = -1;
  std::string pending_;
  std::string error_;
};

}  // namespace platform
