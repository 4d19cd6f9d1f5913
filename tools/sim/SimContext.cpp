// Hooks of a headless run.
#include "tools/sim/SimContext.h"

#include <ostream>

namespace sim {

// Replaces the process-wide clock, log sink and message box handler with its own and keeps the
// former ones for the destructor to put back. Log lines and box texts both go through Take, which
// drops Info lines, then stores the text while holding or writes it to the error stream. Holding
// is on from the start until Release.
SimContext::SimContext(std::ostream& err) : err_(err) {
  previousClock_ = platform::InstallClock(&clock_);
  previousSink_ = platform::SetLogSink([this](platform::LogLevel level, std::string_view text) { Take(level, text); });
  // Nobody answers a box: it is logged and takes its first button.
  previousBoxes_ = platform::SetMessageBoxBackend([this](const platform::MessageBoxRequest& box) {
    Take(platform::LogLevel::Warning, box.text);
    return platform::FirstButton(box.buttons);
  });
  wasExitRequested_ = platform::IsExitRequested();
}

SimContext::~SimContext() {
  platform::SetMessageBoxBackend(previousBoxes_);
  platform::SetLogSink(previousSink_);
  platform::InstallClock(previousClock_);
  // A request that stood before the run is left standing; only one made during it is cleared.
  if (!wasExitRequested_) platform::ClearExitRequest();
}

std::vector<std::string> SimContext::Release() {
  holding_ = false;
  std::vector<std::string> lines;
  lines.swap(held_);
  return lines;
}

void SimContext::Show(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) err_ << "orlo-sim: " << line << "\n";
}

void SimContext::Take(platform::LogLevel level, std::string_view text) {
  if (level == platform::LogLevel::Info) return;
  if (holding_)
    held_.emplace_back(text);
  else
    err_ << "orlo-sim: " << text << "\n";
}

}  // namespace sim
