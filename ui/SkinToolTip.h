#pragma once
// The tooltip window of a skinned dialog: a small top-most popup with the
// tool's text, shown once the pointer has rested on a tool for a moment and
// hidden when the pointer leaves, presses, or after a while. Timing follows
// the platform clock through window timers.

#include <memory>
#include <string>

#include "platform/text/Font.h"
#include "ui/SkinWindow.h"

namespace ui {

class CSkinTipWindow : public CSkinWindow {
 public:
  static constexpr uint32_t kInitialMs = 500;
  static constexpr uint32_t kAutoPopMs = 5000;

  // The pointer moved over `tool` at `screen`; an empty text shows nothing.
  void Hover(const platform::Window* tool, platform::Point screen, const std::string& text, platform::Window* owner);
  // A press, a release or leaving the tools.
  void Cancel();
  bool IsShowing() const { return IsCreated() && IsShown(); }
  const std::string& ShownText() const { return text_; }

 protected:
  void OnTimer(uint32_t id) override;
  void OnPaint() override;
  void OnDestroy() override;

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
