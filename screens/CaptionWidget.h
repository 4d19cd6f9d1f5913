#pragma once
// An icon button that can write a number over its picture and make it
// blink: on its 350 ms timer the number shows for three ticks and hides for
// one. The interface panel's command buttons are made of it (with blinking
// off); the messages window puts its count on one of them.

#include <cstdint>
#include <string_view>

#include "ui/SkinButton.h"

namespace screens {

class CCaptionWidget : public ui::CSkinIconButton {
 public:
  static constexpr uint32_t kTimerId = 128;
  static constexpr uint32_t kPeriodMs = 350;

  CCaptionWidget() = default;

  void SetNumber(int number, int redraw, int present);
  void SetBlink(int on, int redraw, int present);
  void StartBlinkTimer();
  void CreateFont(std::string_view face, int points, bool italic, bool bold);
  void SetTextColor(platform::ColorRef colour) { colour_ = colour; }
  void SetTextFlags(int flags) { flags_ = flags; }

  int GetNumber() const { return number_; }
  int GetBlink() const { return blink_; }
  int IsNumberVisible() const { return visible_; }
  uint32_t GetTimer() const { return timer_; }
  // Where the number lands (dialog coordinates); empty while it is not written.
  const platform::Rect& NumberRect() const { return numberRect_; }

  void Draw(int present) override;

 protected:
  void OnTimer(uint32_t id) override;
  void OnDestroy() override;

 private:
  int number_ = 0;
  platform::ColorRef colour_ = 0xFFFFFF;
  int flags_ = 0;
  ui::SkinFont font_;
  int fontRow_ = 0;
  int blink_ = 1;
  int visible_ = 0;
  int ticks_ = 0;
  uint32_t timer_ = 0;
  platform::Rect numberRect_;
};

}  // namespace screens
