#include "platform/Process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <system_error>

extern char** environ;

namespace platform {

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const ProcessOutput& output) {
  ProcessResult r;
  if (program.empty()) {
    r.error = "no program to run";
    return r;
  }
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  // The child starts with no blocked signals and SIGPIPE at its default,
  // whatever this program chose for itself (the network code ignores it).
  posix_spawnattr_t attr;
  ::posix_spawnattr_init(&attr);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  ::posix_spawnattr_setsigmask(&attr, &none);
  ::posix_spawnattr_setsigdefault(&attr, &defaults);
  ::posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  // The output files are opened in the child; a file that cannot be opened
  // makes the start fail. Every other descriptor of ours (a library's file
  // or socket opened without close-on-exec) is closed in the child.
  posix_spawn_file_actions_t files;
  ::posix_spawn_file_actions_init(&files);
  ::posix_spawn_file_actions_addclosefrom_np(&files, 3);
  const int flags = O_WRONLY | O_CREAT | O_TRUNC;
  if (!output.out.empty()) ::posix_spawn_file_actions_addopen(&files, 1, output.out.c_str(), flags, 0600);
  if (!output.err.empty()) ::posix_spawn_file_actions_addopen(&files, 2, output.err.c_str(), flags, 0600);
  pid_t pid = 0;
  int rc = ::posix_spawnp(&pid, program.c_str(), &files, &attr, argv.data(), environ);
  ::posix_spawn_file_actions_destroy(&files);
  ::posix_spawnattr_destroy(&attr);
  if (rc != 0) {
    r.error = "cannot start " + program + ": " + std::strerror(rc);
    return r;
  }
  r.started = true;
  int status = 0;
  pid_t w;
  do {
    w = ::waitpid(pid, &status, 0);
  } while (w < 0 && errno == EINTR);
  if (w < 0) {
    r.error = "cannot wait for " + program + ": " + std::strerror(errno);
    return r;
  }
  if (WIFEXITED(status)) {
    r.exited = true;
    r.exitCode = WEXITSTATUS(status);
    // The exec failure of a spawned child shows as status 127.
    if (r.exitCode != 0) r.error = program + " ended with status " + std::to_string(r.exitCode);
  } else if (WIFSIGNALED(status)) {
    r.error = program + " was ended by signal " + std::to_string(WTERMSIG(status));
  }
  return r;
}

ProcessResult OpenDocument(const std::filesystem::path& path) {
  if (path.empty()) {
    ProcessResult r;
    r.error = "no document to open";
    return r;
  }
  // An absolute path never starts with '-', so the opener cannot take the
  // document for an option.
  std::error_code ec;
  std::filesystem::path full = std::filesystem::absolute(path, ec);
  if (ec) full = path;
  return RunProcess("xdg-open", {full.string()});
}

}  // namespace platform
