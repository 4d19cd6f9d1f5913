/*
 * Runs a program with its standard output joined to a pipe and hands that output back a line at a
 * time. Start fills pid_ and out_, ReadLine gathers bytes in pending_ and closes out_ when the
 * output ends, and Wait reaps the child and releases what is left. Kill only sends the signal, so
 * Wait has to follow before Start accepts another program.
 */
#include "platform/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

extern char** environ;

namespace platform {

ChildProcess::~ChildProcess() {
  // Kill comes first because Wait blocks until the child has ended.
  Kill();
  Wait();
}

bool ChildProcess::Start(const std::string& program, const std::vector<std::string>& args) {
  if (Running()) {
    error_ = "already running";
    return false;
  }
  int pipeFds[2];
  // Close-on-exec keeps both ends out of other programs started meanwhile; the duplicate made as
  // descriptor 1 does not inherit the flag, so the child keeps its output.
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
    error_ = std::string("cannot make a pipe: ") + std::strerror(errno);
    return false;
  }
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  ::posix_spawn_file_actions_init(&files);
  ::posix_spawn_file_actions_adddup2(&files, pipeFds[1], 1);
  ::posix_spawn_file_actions_addclosefrom_np(&files, 3);
  pid_t pid = 0;
  const int rc = ::posix_spawnp(&pid, program.c_str(), &files, nullptr, argv.data(), environ);
  ::posix_spawn_file_actions_destroy(&files);
  ::close(pipeFds[1]);
  // The parent's write end is closed by now; while it stayed open, read would never report the end
  // of the child's output.
  if (rc != 0) {
    ::close(pipeFds[0]);
    // posix_spawnp returns its error number, so rc is used here and not errno.
    error_ = "cannot start " + program + ": " + std::strerror(rc);
    return false;
  }
  pid_ = pid;
  out_ = pipeFds[0];
  pending_.clear();
  return true;
}

std::optional<std::string> ChildProcess::ReadLine(unsigned waitMs) {
  using Clock = std::chrono::steady_clock;
  const auto until = Clock::now() + std::chrono::milliseconds(waitMs);
  for (;;) {
    // Buffered lines are served before the deadline is checked, so several lines from one read
    // come out one per call, even with a wait of 0.
    if (size_t end = pending_.find('\n'); end != std::string::npos) {
      std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return line;
    }
    if (out_ < 0) return std::nullopt;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    if (left <= 0) return std::nullopt;
    pollfd p{out_, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return std::nullopt;
    char buffer[4096];
    const ssize_t n = ::read(out_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(out_);
      out_ = -1;
      continue;
    }
    pending_.append(buffer, static_cast<size_t>(n));
  }
}

void ChildProcess::Kill() {
  if (pid_ > 0) ::kill(pid_, SIGKILL);
}

int ChildProcess::Wait() {
  int code = -1;
  if (pid_ > 0) {
    int status = 0;
    pid_t w;
    do {
      w = ::waitpid(pid_, &status, 0);
    } while (w < 0 && errno == EINTR);
    if (w == pid_ && WIFEXITED(status)) code = WEXITSTATUS(status);
    // Keeps a later Kill from signalling a process number the system may have given to another
    // program.
    pid_ = -1;
  }
  if (out_ >= 0) ::close(out_);
  out_ = -1;
  return code;
}

}  // namespace platform
