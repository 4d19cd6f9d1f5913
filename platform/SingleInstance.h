#pragma once
// One running instance per name. The name is held through a lock on a file
// in the config folder, which the system drops when the holder ends, so a
// crashed instance never blocks the next start.

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

class SingleInstance {
 public:
  enum class State {
    Held,            // this object holds the name
    AlreadyRunning,  // another live holder has it
    Failed,          // the name could not be checked (see Error)
    Released,        // held once, given up by Release
  };

  explicit SingleInstance(std::string_view name);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  State GetState() const { return state_; }
  bool Held() const { return state_ == State::Held; }
  const std::string& Error() const { return error_; }
  // Gives the name up; the next holder may take it at once.
  void Release();

  // The file that stands for `name` (any byte of the name is allowed: it is
  // encoded into one plain file name, never a path).
  static std::filesystem::path LockFileFor(std::string_view name);

 private:
  int fd_ = -1;
  State state_ = State::Failed;
  std::string error_;
};

}  // namespace platform
