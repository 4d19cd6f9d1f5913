#pragma once
// Records warnings and message boxes for the life of the object, so tests
// can check what a reader reported (and that good input reports nothing).

#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/MessageBox.h"

namespace testsupport {

class LogCapture {
 public:
  LogCapture() {
    oldSink_ = platform::SetLogSink([this](platform::LogLevel level, std::string_view text) {
      if (level != platform::LogLevel::Info) warnings.emplace_back(text);
    });
    oldBoxes_ = platform::SetMessageBoxBackend([this](const platform::MessageBoxRequest& r) {
      boxes.push_back(r);
      return platform::FirstButton(r.buttons);
    });
  }
  ~LogCapture() {
    platform::SetLogSink(oldSink_);
    platform::SetMessageBoxBackend(oldBoxes_);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  bool Quiet() const { return warnings.empty() && boxes.empty(); }
  bool AnyWarningHas(const std::string& part) const {
    for (const auto& w : warnings)
      if (w.find(part) != std::string::npos) return true;
    return false;
  }

  std::vector<std::string> warnings;
  std::vector<platform::MessageBoxRequest> boxes;

 private:
  platform::LogSink oldSink_;
  platform::MessageBoxBackend oldBoxes_;
};

}  // namespace testsupport
