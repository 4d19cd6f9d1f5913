/*
 * Writes the number as a layer over the icon button's own picture, in a blink phase kept by
 * visible_ and ticks_. The setters change the state and redraw only on request, while OnTimer
 * moves the phase and redraws by itself. The number is written only while blinking is on, the
 * phase is visible and the number is not 0.
 */
#include "screens/CaptionWidget.h"

#include <string>

#include "ui/SkinImage.h"

namespace screens {

namespace {
constexpr int kVisibleTicks = 3;
constexpr int kHiddenTicks = 1;
}  // namespace

void CCaptionWidget::SetNumber(int number, int redraw, int present) {
  number_ = number;
  if (redraw) Draw(present);
}

void CCaptionWidget::SetBlink(int on, int redraw, int present) {
  // An unchanged value returns here even if a redraw was asked for.
  if (blink_ == on) return;
  blink_ = on;
  if (redraw) Draw(present);
}

void CCaptionWidget::StartBlinkTimer() { timer_ = SetTimer(kTimerId, kPeriodMs) ? kTimerId : 0; }

void CCaptionWidget::CreateFont(std::string_view face, int points, bool italic, bool bold) {
  font_.Create(face, points, italic, bold, fontRow_);
}

void CCaptionWidget::Draw(int present) {
  // The base draws without presenting, so picture and number reach the parent in one blit at the
  // end.
  ui::CSkinIconButton::Draw(0);
  numberRect_ = {};
  if (!BackBuffer() || !IsVisibleFlag()) return;
  if (blink_ && visible_ && number_) {
    // Nobody in the game makes a font for the number: a plain one stands in.
    if (!font_.font) font_.Create("MS Sans Serif", 8, false, false, fontRow_);
    const std::string text = std::to_string(number_);
    const platform::Rect r = GetRectInParent();
    const platform::Size size = ui::TextSize(font_, text);
    int y = r.top;
    if (flags_ & ui::align::kVCenter)
      y = r.top + (r.Height() - size.height) / 2;
    else if (flags_ & ui::align::kBottom)
      y = r.bottom - size.height;
    int x = r.left;
    if (flags_ & ui::align::kHCenter)
      x = r.left + (r.Width() - size.width) / 2;
    else if (flags_ & ui::align::kRight)
      x = r.right - size.width;
    platform::Canvas canvas = ui::TextCanvas(*BackBuffer(), font_, 0);
    canvas.TextOut({x + 1, y + 1}, text);  // the shadow, whatever the flags
    canvas.SetTextColor(colour_);
    canvas.TextOut({x, y}, text);
    // One pixel wider and higher than the text, to take in the shadow.
    numberRect_ = platform::Rect::FromSize(x, y, size.width + 1, size.height + 1);
  }
  if (present) BlitToParent();
}

void CCaptionWidget::OnTimer(uint32_t id) {
  // With blinking off or a number of 0 the phase stands still. Otherwise a fresh widget (hidden, 0
  // ticks) shows at its first tick, hides three ticks later and shows again one tick after that.
  if (id != kTimerId || !blink_ || !number_) return;
  ++ticks_;
  if (visible_ && ticks_ >= kVisibleTicks) {
    ticks_ = 0;
    visible_ = 0;
    Draw(1);
  } else if (!visible_ && ticks_ >= kHiddenTicks) {
    ticks_ = 0;
    visible_ = 1;
    Draw(1);
  }
}

void CCaptionWidget::OnDestroy() {
  if (timer_) {
    KillTimer(timer_);
    timer_ = 0;
  }
  ui::CSkinIconButton::OnDestroy();
}

}  // namespace screens
