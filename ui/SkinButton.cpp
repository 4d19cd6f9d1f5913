/*
 * Runs skinned push, auto-repeat, text and icon-text buttons, from mouse input to drawing and the
 * command sent to the parent. A press captures the mouse and sets pressed_. Draw picks a picture
 * from that flag and the control state, and records in drawnPressed_ whether the down look was the
 * one shown. Dragging, repeating and caption colours go by drawnPressed_, so they follow what is
 * on screen. Attach must supply the back buffer before anything can be drawn.
 */
#include "ui/SkinButton.h"

#include "data/ExternalStrings.h"

namespace ui {

using platform::Point;
namespace msg = platform::msg;

CSkinButton::CSkinButton() { SetTypeCode(skintype::kButton); }

// An empty name drops the picture held so far. The name is kept so that the setters can tell a
// repeated request from a new one.
void CSkinButton::LoadNamed(std::string_view name, std::string& kept, CWskImage& image) {
  if (name.empty()) image.FreeData();
  LoadBitmap(name, &image);
  kept = std::string(name);
}

void CSkinButton::SwitchAlternate(int& alternate, int on, int redraw) {
  // Compares truth values, not numbers: with alternate at 1, an on of 5 changes nothing and causes
  // no redraw.
  if ((on != 0) == (alternate != 0)) return;
  alternate = on != 0;
  if (redraw) Draw(1);
}

void CSkinButton::CheckPress(Point p, KeyFlags flags, int checked, CheckClick how) {
  // A radio that is already checked refuses the press, so its release has nothing to undo. No
  // redraw happens here, as these controls change their look on release.
  if (!pressed_ && (how.toggle || !checked) && (how.pressWhileDisabled || IsEnabledState())) {
    SetCapture();
    pressed_ = 1;
  }
  RelayTooltipEvent(msg::kLButtonDown, flags, p.x, p.y);
}

void CSkinButton::CheckRelease(Point p, KeyFlags flags, int& checked, CheckClick how) {
  if (pressed_) {
    ReleaseCapture();
    pressed_ = 0;
    if (Inside(p) && (how.toggle || !checked)) {
      // The flag changes before the redraw and the command, so both the picture and a parent that
      // asks for the check see the new value.
      checked = how.toggle ? !checked : 1;
      Draw(1);
      if (how.notifyWhileDisabled || IsEnabledState()) NotifyParent();
    }
  }
  RelayTooltipEvent(msg::kLButtonUp, flags, p.x, p.y);
}

int CSkinButton::Attach(SkinBackBuffer* backBuffer, std::string_view up, std::string_view down,
                        std::string_view disabled) {
  CSkinImage::Attach(backBuffer, up);
  LoadNamed(down, downName_, down_);
  LoadNamed(disabled, disabledName_, disabled_);
  // The result is 1 whether or not the pictures were loaded; Draw skips those that are absent.
  return 1;
}

int CSkinButton::Create(std::string_view caption, const platform::Rect& rect, platform::Window* parent, int id,
                        SkinBackBuffer* backBuffer, std::string_view up, std::string_view down,
                        std::string_view disabled) {
  if (!CSkinCtrl::Create(caption, rect, parent, id, backBuffer)) return 0;
  return Attach(backBuffer, up, down, disabled);
}

void CSkinButton::SetDownBitmap(std::string_view name, int redraw, int blit) {
  // The same name skips the reload, but a requested redraw still takes place.
  if (name != downName_) LoadNamed(name, downName_, down_);
  if (redraw) Draw(blit);
}

void CSkinButton::SetDisabledBitmap(std::string_view name, int redraw, int blit) {
  if (name != disabledName_) LoadNamed(name, disabledName_, disabled_);
  if (redraw) Draw(blit);
}

void CSkinButton::Draw(int blit) {
  CSkinCtrl::Draw(0);
  if (!BackBuffer() || !IsVisibleFlag()) return;
  const CWskImage* image = &image_;
  // A missing disabled or down picture falls back to the up picture, and drawnPressed_ then
  // becomes 0 even while the button is held.
  if (!IsEnabledState() && disabled_.IsLoaded())
    image = &disabled_;
  else if (IsEnabledState() && pressed_ && down_.IsLoaded())
    image = &down_;
  if (image->IsLoaded()) {
    const Point o = GetAlignedOffset(*image);
    const platform::Rect r = GetRectInParent();
    DrawImage(*image, r.left + o.x, r.top + o.y, true);
    drawnPressed_ = image == &down_ ? 1 : 0;
  }
  if (blit) BlitToParent();
}

void CSkinButton::DrawAtOrigin(const CWskImage& image) {
  const platform::Rect r = GetRectInParent();
  DrawImage(image, r.left, r.top, true);
}

void CSkinButton::DrawCentred(const CWskImage& icon) {
  if (!icon.IsLoaded()) return;
  WskFrameInfo info;
  icon.GetFrameInfo(&info);
  const platform::Rect r = GetRectInParent();
  const int dx = r.Width() - info.width, dy = r.Height() - info.height;
  // The shift adds the odd pixel back: a spare width of 5 gives 2 + 1 = 3, and an icon 5 pixels
  // too wide gives -3 + 1 = -2.
  DrawImage(icon, r.left + (dx >> 1) + (dx & 1), r.top + (dy >> 1) + (dy & 1), true);
}

void CSkinButton::OnPress() {
  if (pressed_ || !IsEnabledState()) return;
  SetCapture();
  pressed_ = 1;
  Draw(1);
}

void CSkinButton::OnDrag(Point p) {
  if (!pressed_) return;
  if (Inside(p)) {
    if (!drawnPressed_) Draw(1);
  } else if (drawnPressed_) {
    // Draw chooses the look from pressed_, so the flag is lowered just for this call. Raising it
    // again keeps the press alive: moving back inside shows the down look, and the release is
    // still handled.
    pressed_ = 0;
    Draw(1);
    pressed_ = 1;
  }
}

void CSkinButton::OnRelease(Point p) {
  if (!pressed_) return;
  ReleaseCapture();
  // Cleared before drawing so that the up look returns. A release outside redraws too but sends no
  // command, which lets the user cancel a click.
  pressed_ = 0;
  Draw(1);
  if (Inside(p) && IsEnabledState()) NotifyParent();
}

// The press and release tell the dialog's tooltip only; a move is relayed whole.
void CSkinButton::OnMouseDown(Point p, KeyFlags) {
  NotifyToolHost(msg::kLButtonDown, p);
  OnPress();
}

void CSkinButton::OnMouseUp(Point p, KeyFlags) {
  NotifyToolHost(msg::kLButtonUp, p);
  OnRelease(p);
}

void CSkinButton::OnMouseMove(Point p, KeyFlags flags) {
  OnDrag(p);
  CSkinImage::OnMouseMove(p, flags);
}

// --- Auto-repeat button

CSkinRepeatButton::CSkinRepeatButton() { SetTypeCode(skintype::kRepeatButton); }

int CSkinRepeatButton::Attach(SkinBackBuffer* backBuffer, std::string_view up, std::string_view down) {
  CSkinButton::Attach(backBuffer, up, down, {});
  StartTimer();
  return 1;
}

int CSkinRepeatButton::Create(std::string_view caption, const platform::Rect& rect, platform::Window* parent, int id,
                              SkinBackBuffer* backBuffer, std::string_view up, std::string_view down) {
  // Calls the control's own Create rather than CSkinButton::Create, which would run
  // CSkinButton::Attach and leave the timer unstarted.
  if (!CSkinCtrl::Create(caption, rect, parent, id, backBuffer)) return 0;
  return Attach(backBuffer, up, down);
}

void CSkinRepeatButton::StartTimer() {
  // The timer runs from attachment on, not just during a press; OnTimer ignores the ticks it does
  // not need. timer_ stays 0 if the start fails, so OnDestroy has nothing to kill.
  if (SetTimer(kTimerId, kPeriodMs)) timer_ = kTimerId;
}

void CSkinRepeatButton::OnMouseDown(Point p, KeyFlags) {
  NotifyToolHost(msg::kLButtonDown, p);
  OnPress();
  // OnPress ignores a disabled button, so the drawn look decides whether the press counts. The
  // counters are reset before the first command, so each hold starts again at the slow rate.
  if (drawnPressed_) {
    delay_ = 8;
    ticks_ = 0;
    repeats_ = 0;
    NotifyParent();
  }
}

void CSkinRepeatButton::OnMouseUp(Point p, KeyFlags) {
  NotifyToolHost(msg::kLButtonUp, p);
  // No command is sent here, since the press already sent one.
  if (pressed_) {
    pressed_ = 0;
    ReleaseCapture();
    Draw(1);
  }
}

void CSkinRepeatButton::OnTimer(uint32_t id) {
  // Testing the drawn look pauses the repeat while the pointer is dragged off the button. The
  // counters keep their values, so it resumes at the speed reached.
  if (id != kTimerId || !drawnPressed_ || !IsEnabledState()) return;
  // The delay shortens by one every ten ticks: 8, 15, 21, 27, ... then every tick.
  if (++ticks_ == 10) {
    if (delay_ > 0) --delay_;
    ticks_ = 0;
  }
  // The count is raised before the test, so delays of 1 and 0 both fire on every tick. That rate
  // is reached at tick 70, about 4.9 seconds into the hold.
  if (++repeats_ >= delay_) {
    repeats_ = 0;
    NotifyParent();
  }
}

void CSkinRepeatButton::OnDestroy() {
  if (timer_) KillTimer(timer_);
  timer_ = 0;
  CSkinButton::OnDestroy();
}

// --- Text button

CSkinTextButton::CSkinTextButton() { SetTypeCode(skintype::kTextButton); }

int CSkinTextButton::Attach(SkinBackBuffer* backBuffer, std::string_view up, std::string_view down) {
  return CSkinButton::Attach(backBuffer, up, down, {});
}

int CSkinTextButton::Create(std::string_view caption, const platform::Rect& rect, platform::Window* parent, int id,
                            SkinBackBuffer* backBuffer, std::string_view up, std::string_view down) {
  if (!CSkinCtrl::Create(caption, rect, parent, id, backBuffer)) return 0;
  return Attach(backBuffer, up, down);
}

int CSkinTextButton::CreateByIndex(int number, const platform::Rect& rect, platform::Window* parent, int id,
                                   SkinBackBuffer* backBuffer, std::string_view up, std::string_view down) {
  std::string text;
  // Without a string table the button is still created, with an empty caption.
  if (auto* strings = data::ExternalStrings()) strings->GetString(number, text);
  return Create(text, rect, parent, id, backBuffer, up, down);
}

// The caller must have checked that a back buffer exists. Centring wins when both flags of an axis
// are set, and left counts only when neither horizontal flag is. A 13-pixel text in a 20-pixel
// height starts 3 pixels down.
void CSkinTextButton::DrawCaption(platform::ColorRef colour, bool shadow, int flags, int left) {
  const platform::Rect r = GetRectInParent();
  const platform::Size s = TextSize(font_, Caption());
  int y = r.top;
  if (flags & align::kVCenter)
    y = r.top + (r.Height() - s.height) / 2;
  else if (flags & align::kBottom)
    y = r.bottom - s.height;
  int x = left;
  if (flags & align::kHCenter)
    x = r.left + (r.Width() - s.width) / 2;
  else if (flags & align::kRight)
    x = r.right - s.width;
  platform::Canvas canvas = TextCanvas(*BackBuffer(), font_, colour);
  DrawShadowedText(canvas, {x, y}, Caption(), colour, shadow);
}

void CSkinTextButton::Draw(int blit) {
  // Drawn without presenting, so that face and caption reach the window together in the single
  // blit at the end.
  CSkinButton::Draw(0);
  if (!BackBuffer() || !IsVisibleFlag()) return;
  const platform::ColorRef colour = !IsEnabledState() ? disabledColour_ : drawnPressed_ ? pressedColour_ : normal_;
  DrawCaption(colour, (textFlags_ & align::kShadow) != 0, textFlags_, GetRectInParent().left);
  if (blit) BlitToParent();
}

// --- Icon-text button

CSkinIconTextButton::CSkinIconTextButton() { SetTypeCode(skintype::kIconTextButton); }

int CSkinIconTextButton::Attach(SkinBackBuffer* backBuffer, std::string_view up, std::string_view down,
                                std::string_view altUp, std::string_view altDown) {
  CSkinTextButton::Attach(backBuffer, up, down);
  LoadNamed(altUp, altUpName_, altUp_);
  LoadNamed(altDown, altDownName_, altDown_);
  return 1;
}

void CSkinIconTextButton::UseAlternateColor(int on, int redraw) {
  if ((on != 0) == (alternate_ != 0)) return;
  alternate_ = on != 0;
  if (redraw) Draw(1);
}

void CSkinIconTextButton::SetAlternateColor(platform::ColorRef c, int redraw) {
  if (c == altColour_) return;
  altColour_ = c;
  if (IsVisibleFlag() && redraw) Draw(1);
}

void CSkinIconTextButton::Draw(int blit) {
  CSkinCtrl::Draw(0);
  if (!BackBuffer() || !IsVisibleFlag()) return;
  const CWskImage* image = alternate_ ? &altUp_ : &image_;
  const CWskImage* down = alternate_ ? &altDown_ : &down_;
  // A missing down picture falls back to the up picture of the same set, never to the other set.
  // The control state plays no part in this choice.
  if (pressed_ && down->IsLoaded()) image = down;
  if (image->IsLoaded()) {
    DrawAtOrigin(*image);
    drawnPressed_ = image == down ? 1 : 0;
  }
  // The alternate colour takes precedence over the pressed one, so an alternate caption keeps its
  // colour while held.
  const platform::ColorRef colour = alternate_ ? altColour_ : drawnPressed_ ? pressedColour_ : normal_;
  DrawCaption(colour, false, textFlags_, GetRectInParent().left);
  if (blit) BlitToParent();
}

}  // namespace ui
