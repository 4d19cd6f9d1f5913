#pragma once
// Records the message boxes shown during a test and answers them from a
// script (default: the first button).

#include <deque>
#include <vector>

#include "platform/MessageBox.h"

class BoxRecorder {
 public:
  BoxRecorder() {
    previous_ = platform::SetMessageBoxBackend([this](const platform::MessageBoxRequest& r) {
      boxes.push_back(r);
      if (answers.empty()) return platform::FirstButton(r.buttons);
      platform::MbResult a = answers.front();
      answers.pop_front();
      return a;
    });
  }
  ~BoxRecorder() { platform::SetMessageBoxBackend(previous_); }
  BoxRecorder(const BoxRecorder&) = delete;
  BoxRecorder& operator=(const BoxRecorder&) = delete;

  std::vector<platform::MessageBoxRequest> boxes;
  std::deque<platform::MbResult> answers;

 private:
  platform::MessageBoxBackend previous_;
};
