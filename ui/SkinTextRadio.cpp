/*
 * Draws a text radio as a state image with a caption to its right, and gives the icon variants of
 * radio and check a second image pair of their own. AttachAlternate loads that pair, SetAlternate
 * switches its flag, and Draw picks the up or down image from whichever pair is active.
 */
#include "ui/SkinButton.h"

namespace ui {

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

// Any non-zero value counts as checked, so passing 2 to a checked control changes nothing and
// skips the redraw too.
void CSkinTextRadio::SetCheck(int checked, int redraw, int blit) {
  if ((checked != 0) == (checked_ != 0)) return;
  checked_ = checked != 0;
  if (redraw) Draw(blit);
}

void CSkinTextRadio::Draw(int blit) {
  // The base draws without blitting; the parent gets the finished picture once, at the end.
  CSkinCtrl::Draw(0);
  if (!BackBuffer() || !IsVisibleFlag()) return;
  const CWskImage* up = &image_;
  const CWskImage* down = &down_;
  if (altPair_ && altPair_->alternate) {
    up = &altPair_->up;
    down = &altPair_->down;
  }
  // Without a loaded down image, a checked control keeps showing the up image.
  DrawAtOrigin(checked_ && down->IsLoaded() ? *down : *up);
  WskFrameInfo info;
  // Measured on the plain image even while the alternate shows, so switching pairs does not shift
  // the caption.
  image_.GetFrameInfo(&info);
  // Only the vertical flags place the caption; it starts right of the image.
  DrawCaption(normal_, false, textFlags_ & (align::kVCenter | align::kBottom),
              GetRectInParent().left + info.width + gap_);
  if (blit) BlitToParent();
}

CSkinIconTextRadio::CSkinIconTextRadio() {
  SetTypeCode(skintype::kIconTextRadio);
  SetAlternatePair(&pair_);
}

int CSkinIconTextRadio::AttachAlternate(std::string_view altUp, std::string_view altDown) {
  LoadPair(*this, pair_, altUp, altDown);
  return 1;
}

void CSkinIconTextRadio::SetAlternate(int on, int redraw) { SwitchAlternate(pair_.alternate, on, redraw); }

CSkinTextCheck::CSkinTextCheck() { SetTypeCode(skintype::kTextCheck); }

CSkinIconTextCheck::CSkinIconTextCheck() {
  SetTypeCode(skintype::kIconTextCheck);
  SetAlternatePair(&pair_);
}

int CSkinIconTextCheck::AttachAlternate(std::string_view altUp, std::string_view altDown) {
  LoadPair(*this, pair_, altUp, altDown);
  return 1;
}

void CSkinIconTextCheck::SetAlternate(int on, int redraw) { SwitchAlternate(pair_.alternate, on, redraw); }

}  // namespace ui
