/*
 * Paints buttons in layers, a face bitmap first and a centred icon over it, both chosen from the
 * enabled, pressed or checked state. Drawing goes into the shared back buffer: inner Draw calls
 * get 0 so that a half-built picture is not presented, and BlitToParent runs once at the end if
 * asked for. Each image is kept with the name it was loaded from, and setting the same name again
 * skips the load. The classes with an alternate set fill it in two steps, faces through
 * AttachAlternate and icons through SetBitmaps, and share file-local helpers for both.
 */
#include "ui/SkinButton.h"

namespace ui {

CSkinIconButton::CSkinIconButton() { SetTypeCode(skintype::kIconButton); }

// Loads the faces, then the icons without drawing, so the caller has to draw afterwards. The
// result is 1 whatever the loads gave.
int CSkinIconButton::Attach(SkinBackBuffer* backBuffer, std::string_view up, std::string_view down,
                            std::string_view iconUp, std::string_view iconDown, std::string_view iconDisabled,
                            std::string_view iconDisabledDown) {
  CSkinButton::Attach(backBuffer, up, down, {});
  SetIconBitmaps(iconUp, iconDown, iconDisabled, iconDisabledDown, 0, 0);
  return 1;
}

int CSkinIconButton::Create(std::string_view caption, const platform::Rect& rect, platform::Window* parent, int id,
                            SkinBackBuffer* backBuffer, std::string_view up, std::string_view down,
                            std::string_view iconUp, std::string_view iconDown, std::string_view iconDisabled,
                            std::string_view iconDisabledDown) {
  // A control that could not be created returns 0 before any bitmap is loaded.
  if (!CSkinCtrl::Create(caption, rect, parent, id, backBuffer)) return 0;
  return Attach(backBuffer, up, down, iconUp, iconDown, iconDisabled, iconDisabledDown);
}

// Draws at most once, after all the names are handled, and only if at least one name differed.
// With redraw 0 the blit argument has no effect.
int CSkinIconButton::SetIconBitmaps(std::string_view up, std::string_view down, std::string_view disabled,
                                    std::string_view disabledDown, int redraw, int blit) {
  bool changed = false;
  auto set = [&](std::string_view name, std::string& kept, CWskImage& image) {
    // The comparison is by name alone, so an image whose content changed under the same name is
    // not read again.
    if (name == kept) return;
    LoadNamed(name, kept, image);
    changed = true;
  };
  set(up, iconUpName_, iconUp_);
  set(down, iconDownName_, iconDown_);
  set(disabled, iconDisabledName_, iconDisabled_);
  set(disabledDown, iconDisabledDownName_, iconDisabledDown_);
  if (changed && redraw) Draw(blit);
  return 1;
}

// The pressed icons are optional: an enabled, pressed button without iconDown_ shows iconUp_. A
// disabled button does not fall back to the enabled icons, so the result can be an image with
// nothing loaded. The reference points at a member, and CSkinIconButton2::Draw relies on that to
// compare addresses.
const CWskImage& CSkinIconButton::IconFor(bool down) const {
  if (IsEnabledState()) return down && iconDown_.IsLoaded() ? iconDown_ : iconUp_;
  return down && iconDisabledDown_.IsLoaded() ? iconDisabledDown_ : iconDisabled_;
}

void CSkinIconButton::Draw(int blit) {
  // Passing 0 holds the face back until the icon is on top of it.
  CSkinButton::Draw(0);
  if (!BackBuffer() || !IsVisibleFlag()) return;
  DrawCentred(IconFor(pressed_ != 0));
  if (blit) BlitToParent();
}

// --- Icon button with an alternate set

namespace {
// Frees the old image before the load, so the old picture cannot stay behind under the new name.
// The name is stored without looking at the result of the load, so a name that failed is not tried
// again until another one has been set.
void LoadAlternate(CSkinCtrl& ctrl, std::string_view name, std::string& kept, CWskImage& image) {
  if (name == kept) return;
  image.FreeData();
  ctrl.LoadBitmap(name, &image);
  kept = std::string(name);
}

// A free function because the icon and the radio variant each hold a set of their own.
void AttachAlternateSet(CSkinCtrl& ctrl, SkinAlternateSet& alt, std::string_view buttonUp,
                        std::string_view buttonDown) {
  LoadAlternate(ctrl, buttonUp, alt.buttonUpName, alt.buttonUp);
  LoadAlternate(ctrl, buttonDown, alt.buttonDownName, alt.buttonDown);
}

// The four icons of the button, then the two of its alternate set.
int SetAlternateBitmaps(CSkinIconButton& button, SkinAlternateSet& alt, std::string_view up, std::string_view down,
                        std::string_view disabled, std::string_view disabledDown, std::string_view altIconUp,
                        std::string_view altIconDown, int redraw, int blit) {
  // The button's own icons are set without drawing, so that one Draw at the end shows both sets.
  // Unlike SetIconBitmaps, that Draw runs on request even when no name changed, and it is the Draw
  // of the actual class.
  button.SetIconBitmaps(up, down, disabled, disabledDown, 0, 0);
  LoadAlternate(button, altIconUp, alt.iconUpName, alt.iconUp);
  LoadAlternate(button, altIconDown, alt.iconDownName, alt.iconDown);
  if (redraw) button.Draw(blit);
  return 1;
}
}  // namespace

CSkinIconButton2::CSkinIconButton2() { SetTypeCode(skintype::kIconButton2); }

int CSkinIconButton2::AttachAlternate(std::string_view buttonUp, std::string_view buttonDown) {
  AttachAlternateSet(*this, alt_, buttonUp, buttonDown);
  return 1;
}

int CSkinIconButton2::SetBitmaps(std::string_view up, std::string_view down, std::string_view disabled,
                                 std::string_view disabledDown, std::string_view altIconUp,
                                 std::string_view altIconDown, int redraw, int blit) {
  return SetAlternateBitmaps(*this, alt_, up, down, disabled, disabledDown, altIconUp, altIconDown, redraw, blit);
}

void CSkinIconButton2::SetAlternate(int on, int redraw) { SwitchAlternate(alt_.alternate, on, redraw); }

// Starts from CSkinCtrl::Draw, not from CSkinIconButton::Draw, which would paint the normal face
// and icon under the alternate ones.
void CSkinIconButton2::Draw(int blit) {
  CSkinCtrl::Draw(0);
  if (!BackBuffer() || !IsVisibleFlag()) return;
  const CWskImage* icon;
  // The alternate set has no disabled images, so a disabled button uses the normal set even while
  // the alternate one is switched on.
  if (alt_.alternate && IsEnabledState()) {
    DrawAtOrigin(pressed_ && alt_.buttonDown.IsLoaded() ? alt_.buttonDown : alt_.buttonUp);
    icon = pressed_ && alt_.iconDown.IsLoaded() ? &alt_.iconDown : &alt_.iconUp;
    // drawnPressed_ tells which icon was painted, not whether the button is held: pressed_ 1
    // without a loaded alt_.iconDown paints iconUp and leaves it 0, even if the face is the
    // pressed one.
    drawnPressed_ = icon == &alt_.iconDown ? 1 : 0;
  } else {
    // The pressed face needs an enabled button, while IconFor can still return a pressed icon for
    // a disabled one.
    DrawAtOrigin(IsEnabledState() && pressed_ && down_.IsLoaded() ? down_ : image_);
    icon = &IconFor(pressed_ != 0);
    drawnPressed_ = icon == &iconDown_ || icon == &iconDisabledDown_ ? 1 : 0;
  }
  DrawCentred(*icon);
  if (blit) BlitToParent();
}

// --- Radio and check icon buttons

CSkinRadioButton::CSkinRadioButton() { SetTypeCode(skintype::kRadioButton); }

// Both sides are reduced to true or false first: 5 on a checked button is no change and draws
// nothing.
void CSkinRadioButton::SetCheck(int checked, int redraw, int blit) {
  if ((checked != 0) == (checked_ != 0)) return;
  checked_ = checked != 0;
  if (redraw) Draw(blit);
}

// The checked state takes the place that pressed_ has in the icon buttons. In the normal set a
// checked button keeps its down face while disabled. A null alt means the class has no alternate
// set.
void CSkinRadioButton::DrawChecked(const SkinAlternateSet* alt, int blit) {
  CSkinCtrl::Draw(0);
  if (!BackBuffer() || !IsVisibleFlag()) return;
  if (alt && alt->alternate && IsEnabledState()) {
    DrawAtOrigin(checked_ && alt->buttonDown.IsLoaded() ? alt->buttonDown : alt->buttonUp);
    DrawCentred(checked_ && alt->iconDown.IsLoaded() ? alt->iconDown : alt->iconUp);
  } else {
    DrawAtOrigin(checked_ && down_.IsLoaded() ? down_ : image_);
    DrawCentred(IconFor(checked_ != 0));
  }
  if (blit) BlitToParent();
}

void CSkinRadioButton::Draw(int blit) { DrawChecked(nullptr, blit); }

CSkinRadioButton2::CSkinRadioButton2() { SetTypeCode(skintype::kRadioButton2); }

int CSkinRadioButton2::AttachAlternate(std::string_view buttonUp, std::string_view buttonDown) {
  AttachAlternateSet(*this, alt_, buttonUp, buttonDown);
  return 1;
}

int CSkinRadioButton2::SetBitmaps(std::string_view up, std::string_view down, std::string_view disabled,
                                  std::string_view disabledDown, std::string_view altIconUp,
                                  std::string_view altIconDown, int redraw, int blit) {
  return SetAlternateBitmaps(*this, alt_, up, down, disabled, disabledDown, altIconUp, altIconDown, redraw, blit);
}

void CSkinRadioButton2::SetAlternate(int on, int redraw) { SwitchAlternate(alt_.alternate, on, redraw); }

CSkinCheckButton::CSkinCheckButton() { SetTypeCode(skintype::kCheckButton); }

}  // namespace ui
