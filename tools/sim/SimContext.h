#pragma once
// The process-wide hooks of one headless run, installed for its length and
// put back after: a manual clock that moves one tick per frame, the log and
// message boxes. While the map loads their texts are held back, so a run
// that cannot start prints only its one error line; after that they go to
// the error stream as they come.
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/MessageBox.h"

namespace sim {

class SimContext {
 public:
  explicit SimContext(std::ostream& err);
  ~SimContext();
  SimContext(const SimContext&) = delete;
  SimContext& operator=(const SimContext&) = delete;

  // Loading went well: what it logged is shown now, later lines at once.
  void LoadDone() { Show(Release()); }
  // Holds back what is logged from now on, until Release hands it over.
  void Hold() { holding_ = true; }
  std::vector<std::string> Release();
  void Show(const std::vector<std::string>& lines);
  platform::ManualClock& Clock() { return clock_; }
  // Whether something asked the program to end since the run began.
  bool ExitRequested() const { return !wasExitRequested_ && platform::IsExitRequested(); }

 private:
  void Take(platform::LogLevel level, std::string_view text);

  std::ostream& err_;
  platform::ManualClock clock_;
  platform::Clock* previousClock_ = nullptr;
  platform::LogSink previousSink_;
  platform::MessageBoxBackend previousBoxes_;
  bool wasExitRequested_ = false;
  bool holding_ = true;
  std::vector<std::string> held_;
};

}  // namespace sim
