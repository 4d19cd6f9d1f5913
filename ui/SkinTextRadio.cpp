#include "ui/SkinButton.h"

namespace ui {

using platform::LParam;
using platform::LResult;
using platform::WParam;
namespace msg = platform::msg;

namespace {
void LoadPair(CSkinCtrl& ctrl, SkinAlternatePair& pair, std::string_view up, std::string_view down) {
  pair.up.FreeData();
  pair.down.FreeData();
  ctrl.LoadBitmap(up, &pair.up);
  ctrl.LoadBitmap(down, &pair.down);
  pair.upName = std::string(up);
  pair.downName = std::string(down);
}
}  // namespace

CSkinTextRadio::CSkinTextRadio() {
  SetTypeCode(skintype::kTextRadio);
  pressedColour_ = 0x000000;
}

void CSkinTextRadio::SetCheck(int checked, int redraw, int blit) {
  if ((checked != 0) == (checked_ != 0)) return;
  checked_ = checked != 0;
  if (redraw) Draw(blit);
}

void CSkinTextRadio::Draw(int blit) {
  CSkinCtrl::Draw(0);
  if (!BackBuffer() || !IsVisibleFlag()) return;
  const CWskImage* up = &image_;
  const CWskImage* down = &down_;
  if (altPair_ && altPair_->alternate) {
    up = &altPair_->up;
    down = &altPair_->down;
  }
  DrawAtOrigin(checked_ && down->IsLoaded() ? *down : *up);
  WskFrameInfo info;
  image_.GetFrameInfo(&info);
  // Only the vertical flags place the caption; it starts right of the image.
  DrawCaption(normal_, false, textFlags_ & (align::kVCenter | align::kBottom),
              GetRectInParent().left + info.width + gap_);
  if (blit) BlitToParent();
}

LResult CSkinTextRadio::OnMessage(uint32_t message, WParam wParam, LParam lParam) {
  const platform::Point p = platform::UnpackPoint(lParam);
  switch (message) {
    case msg::kLButtonDown:
      if (!pressed_ && !checked_ && IsEnabledState()) {
        SetCapture();
        pressed_ = 1;
      }
      RelayTooltipEvent(message, wParam, p.x, p.y);
      return 0;
    case msg::kLButtonUp:
      if (pressed_) {
        ReleaseCapture();
        pressed_ = 0;
        if (Inside(p) && !checked_) {
          checked_ = 1;
          Draw(1);
          NotifyParent();
        }
      }
      RelayTooltipEvent(message, wParam, p.x, p.y);
      return 0;
    default:
      return CSkinButton::OnMessage(message, wParam, lParam);
  }
}

CSkinIconTextRadio::CSkinIconTextRadio() {
  SetTypeCode(skintype::kIconTextRadio);
  SetAlternatePair(&pair_);
}

int CSkinIconTextRadio::AttachAlternate(std::string_view altUp, std::string_view altDown) {
  LoadPair(*this, pair_, altUp, altDown);
  return 1;
}

void CSkinIconTextRadio::SetAlternate(int on, int redraw) {
  if ((on != 0) == (pair_.alternate != 0)) return;
  pair_.alternate = on != 0;
  if (redraw) Draw(1);
}

CSkinTextCheck::CSkinTextCheck() { SetTypeCode(skintype::kTextCheck); }

LResult CSkinTextCheck::OnMessage(uint32_t message, WParam wParam, LParam lParam) {
  const platform::Point p = platform::UnpackPoint(lParam);
  switch (message) {
    case msg::kLButtonDown:
      if (!pressed_) {  // taken even while disabled
        SetCapture();
        pressed_ = 1;
      }
      RelayTooltipEvent(message, wParam, p.x, p.y);
      return 0;
    case msg::kLButtonUp:
      if (pressed_) {
        ReleaseCapture();
        pressed_ = 0;
        if (Inside(p)) {
          checked_ = !checked_;
          Draw(1);
          NotifyParent();
        }
      }
      RelayTooltipEvent(message, wParam, p.x, p.y);
      return 0;
    default:
      return CSkinTextRadio::OnMessage(message, wParam, lParam);
  }
}

CSkinIconTextCheck::CSkinIconTextCheck() {
  SetTypeCode(skintype::kIconTextCheck);
  SetAlternatePair(&pair_);
}

int CSkinIconTextCheck::AttachAlternate(std::string_view altUp, std::string_view altDown) {
  LoadPair(*this, pair_, altUp, altDown);
  return 1;
}

void CSkinIconTextCheck::SetAlternate(int on, int redraw) {
  if ((on != 0) == (pair_.alternate != 0)) return;
  pair_.alternate = on != 0;
  if (redraw) Draw(1);
}

}  // namespace ui
