#pragma once
// A headless window system on a manual clock for one test.

#include <memory>

#include "platform/Clock.h"
#include "platform/video/HeadlessVideo.h"
#include "platform/window/WindowSystem.h"

namespace testsupport {

class HeadlessScreen {
 public:
  explicit HeadlessScreen(platform::DisplayMode mode = platform::Mode565(640, 480),
                          std::vector<platform::DisplayMode> modes = {})
      : clock_(1000) {
    previous_ = platform::InstallClock(&clock_);
    if (modes.empty()) modes = {mode};
    auto video = std::make_unique<platform::HeadlessVideo>(modes, mode);
    video_ = video.get();
    system_ = std::make_unique<platform::WindowSystem>(std::move(video));
  }
  ~HeadlessScreen() {
    system_.reset();
    platform::InstallClock(previous_);
  }

  platform::WindowSystem& system() { return *system_; }
  platform::HeadlessVideo& video() { return *video_; }
  platform::ManualClock& clock() { return clock_; }

  // The quit message ended a Pump.
  bool QuitSeen() const { return quitSeen_; }
  // Dispatches every waiting message up to the quit message; returns how many.
  int Pump() {
    int n = 0;
    platform::Message m;
    while (system_->Peek(m)) {
      if (m.id == platform::msg::kQuit && !m.window) {
        quitSeen_ = true;
        break;
      }
      system_->Translate(m);
      system_->Dispatch(m);
      ++n;
    }
    return n;
  }

 private:
  platform::ManualClock clock_;
  platform::Clock* previous_ = nullptr;
  platform::HeadlessVideo* video_ = nullptr;
  std::unique_ptr<platform::WindowSystem> system_;
  bool quitSeen_ = false;
};

}  // namespace testsupport
