#pragma once
// The tooltip window of a skinned dialog: a small top-most popup with the
// tool's text, shown once the pointer has rested on a tool for a moment and
// hidden when the pointer leaves, presses, or after a while. Timing follows
// the platform clock through window timers.

#include <memory>
#include <string>

#include "platform/text/Font.h"
#include "platform/window/Window.h"

namespace ui {

class CSkinTipWindow : public platform::Window {
 public:
  static constexpr uint32_t kInitialMs = 500;
  static constexpr uint32_t kAutoPopMs = 5000;

  // The pointer moved over `tool` at `screen`; an empty text shows nothing.
  void Hover(const platform::Window* tool, platform::Point screen, const std::string& text, platform::Window* owner);
  // A press, a release or leaving the tools.
  void Cancel();
  bool IsShowing() const { return IsCreated() && IsShown(); }
  const std::string& ShownText() const { return text_; }

  platform::LResult OnMessage(uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

 private:
  enum class Phase { Idle, Waiting, Showing };
  void ShowTip();

  const platform::Window* tool_ = nullptr;
  std::string text_;
  platform::Point at_;
  Phase phase_ = Phase::Idle;
  std::shared_ptr<platform::Font> font_;
};

}  // namespace ui
