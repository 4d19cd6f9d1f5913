/*
 * Runs the tooltip as a three-phase machine on a single timer. Hover stores the tool, text and
 * position and starts the wait; the first tick makes ShowTip size, place and show the popup and
 * restart the same timer as its time limit, and the next tick cancels it. Cancel and OnDestroy
 * both lead back to Idle.
 */
#include "ui/SkinToolTip.h"

#include "platform/window/WindowSystem.h"

namespace ui {

namespace {
constexpr uint32_t kTimerId = 1;
constexpr platform::ColorRef kBack = platform::Rgb(255, 255, 225);
}  // namespace

void CSkinTipWindow::Hover(const platform::Window* tool, platform::Point screen, const std::string& text,
                           platform::Window* owner) {
  // On the same tool the wait is not restarted: the position follows the pointer until the tip
  // shows, then stays fixed.
  if (tool == tool_ && phase_ != Phase::Idle) {
    if (phase_ == Phase::Waiting) at_ = screen;
    return;
  }
  Cancel();
  if (text.empty()) return;
  // Created on first need at a token size; ShowTip sets the real one.
  if (!IsCreated() && !Create(owner, {0, 0, 1, 1}, platform::ws::kPopup | platform::ws::kTopMost)) return;
  tool_ = tool;
  text_ = text;
  at_ = screen;
  phase_ = Phase::Waiting;
  SetTimer(kTimerId, kInitialMs);
}

void CSkinTipWindow::Cancel() {
  if (IsCreated()) {
    KillTimer(kTimerId);
    if (IsShown()) Show(false);
  }
  tool_ = nullptr;
  phase_ = Phase::Idle;
}

void CSkinTipWindow::ShowTip() {
  if (!font_) font_ = platform::Font::Create({"MS Sans Serif", -11, platform::kFontWeightNormal, false});
  // The extra 8 and 4 are the margins around the text, which OnPaint draws at (4, 2).
  const int w = (font_ ? font_->TextWidth(text_) : 0) + 8, h = (font_ ? font_->Height() : 12) + 4;
  platform::Rect r = platform::Rect::FromSize(at_.x, at_.y + 20, w, h);
  // Kept on the screen.
  if (auto* system = platform::WindowSystem::Current()) {
    const platform::Size s = system->ScreenSize();
    if (r.right > s.width) r = r.Offset(s.width - r.right, 0);
    // Flips above the pointer: with at_.y 590, h 15 and a screen height of 600, top 610 becomes
    // 571.
    if (r.bottom > s.height) r = r.Offset(0, at_.y - h - 4 - r.top);
  }
  Move(r, false);
  Show(true);
  BringToTop();
  Invalidate();
  phase_ = Phase::Showing;
  SetTimer(kTimerId, kAutoPopMs);
}

void CSkinTipWindow::OnTimer(uint32_t id) {
  if (id != kTimerId) return;
  if (phase_ == Phase::Waiting)
    ShowTip();
  else
    Cancel();
}

void CSkinTipWindow::OnPaint() {
  BeginPaint();
  auto canvas = GetCanvas();
  const platform::Rect c = ClientRect();
  canvas.Fill(c, kBack);
  canvas.Fill({0, 0, c.right, 1}, 0);
  canvas.Fill({0, c.bottom - 1, c.right, c.bottom}, 0);
  canvas.Fill({0, 0, 1, c.bottom}, 0);
  canvas.Fill({c.right - 1, 0, c.right, c.bottom}, 0);
  if (font_) {
    canvas.SelectFont(font_);
    canvas.SetTextColor(0);
    canvas.SetBackMode(platform::BackMode::Transparent);
    canvas.TextOut({4, 2}, text_);
  }
}

void CSkinTipWindow::OnDestroy() {
  tool_ = nullptr;
  phase_ = Phase::Idle;
}

}  // namespace ui
