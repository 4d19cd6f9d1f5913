#pragma once
// The skinned buttons. Every look is an engine image loaded by bitmap name
// (an absent image is not drawn). A click is reported to the parent as
// WM_COMMAND with the control id (notification 0), sent after the button has
// redrawn itself. Enabled while the control state is not 0.

#include <string>
#include <string_view>

#include "ui/SkinImage.h"

namespace ui {

// Push button: up (the image control's image), down and disabled looks.
class CSkinButton : public CSkinImage {
 public:
  CSkinButton();

  int Attach(SkinBackBuffer* backBuffer, std::string_view up, std::string_view down, std::string_view disabled = {});
  int Create(std::string_view caption, const platform::Rect& rect, platform::Window* parent, int id,
             SkinBackBuffer* backBuffer, std::string_view up, std::string_view down, std::string_view disabled = {});

  void SetDownBitmap(std::string_view name, int redraw, int blit);
  void SetDisabledBitmap(std::string_view name, int redraw, int blit);
  CWskImage& GetDownImage() { return down_; }
  CWskImage& GetDisabledImage() { return disabled_; }
  bool IsPressed() const { return pressed_ != 0; }
  bool IsDrawnPressed() const { return drawnPressed_ != 0; }
  bool IsEnabledState() const { return GetState() != 0; }

  void Draw(int blit) override;

 protected:
  void OnMouseDown(platform::Point p, KeyFlags flags) override;
  void OnMouseUp(platform::Point p, KeyFlags flags) override;
  void OnMouseMove(platform::Point p, KeyFlags flags) override;
  // The press and release of the push button, for the classes that build on it.
  void OnPress();
  void OnRelease(platform::Point p);
  void OnDrag(platform::Point p);
  bool Inside(platform::Point p) const { return CachedClient().Contains(p); }
  // Restores the background and draws `image` at the control's origin.
  void DrawAtOrigin(const CWskImage& image);
  // Draws `icon` centred (odd differences round up), clipped to the control.
  void DrawCentred(const CWskImage& icon);
  void LoadNamed(std::string_view name, std::string& kept, CWskImage& image);
  // Turns an alternate look on or off, redrawing when asked and changed.
  void SwitchAlternate(int& alternate, int on, int redraw);

  // How a radio or check takes a click: a check inverts on every release
  // inside, a radio only sets itself when unchecked.
  struct CheckClick {
    bool toggle = false;
    bool pressWhileDisabled = false;
    bool notifyWhileDisabled = false;
  };
  // The press and the release of a radio or check.
  void CheckPress(platform::Point p, KeyFlags flags, int checked, CheckClick how);
  void CheckRelease(platform::Point p, KeyFlags flags, int& checked, CheckClick how);

  CWskImage down_;
  CWskImage disabled_;
  int pressed_ = 0;
  int drawnPressed_ = 0;
  std::string downName_;
  std::string disabledName_;
};

// Sends its first command on the press, then repeats while held, faster
// and faster, on its 70 ms timer.
class CSkinRepeatButton : public CSkinButton {
 public:
  static constexpr uint32_t kTimerId = 256;
  static constexpr uint32_t kPeriodMs = 70;

  CSkinRepeatButton();
  int Attach(SkinBackBuffer* backBuffer, std::string_view up, std::string_view down);
  int Create(std::string_view caption, const platform::Rect& rect, platform::Window* parent, int id,
             SkinBackBuffer* backBuffer, std::string_view up, std::string_view down);
  void StartTimer();
  int RepeatDelay() const { return delay_; }

 protected:
  void OnMouseDown(platform::Point p, KeyFlags flags) override;
  void OnMouseUp(platform::Point p, KeyFlags flags) override;
  void OnTimer(uint32_t id) override;
  void OnDestroy() override;

 private:
  int delay_ = 0;
  int ticks_ = 0;
  int repeats_ = 0;
  uint32_t timer_ = 0;
};

// Button with a caption in a font and a colour per state.
class CSkinTextButton : public CSkinButton {
 public:
  CSkinTextButton();
  int Attach(SkinBackBuffer* backBuffer, std::string_view up, std::string_view down);
  int Create(std::string_view caption, const platform::Rect& rect, platform::Window* parent, int id,
             SkinBackBuffer* backBuffer, std::string_view up, std::string_view down);
  int CreateByIndex(int number, const platform::Rect& rect, platform::Window* parent, int id,
                    SkinBackBuffer* backBuffer, std::string_view up, std::string_view down);

  void CreateFont(std::string_view face, int points, bool italic, bool bold) {
    font_.Create(face, points, italic, bold, fontRow_);
  }
  void GetFont(std::string& face, int& points, bool& bold, bool& italic) const {
    font_.Get(face, points, bold, italic);
  }
  void SetTextColor(platform::ColorRef c) { normal_ = c; }
  void SetPressedTextColor(platform::ColorRef c) { pressedColour_ = c; }
  void SetDisabledTextColor(platform::ColorRef c) { disabledColour_ = c; }
  platform::ColorRef GetTextColor() const { return normal_; }
  platform::ColorRef GetPressedTextColor() const { return pressedColour_; }
  void SetTextFlags(int flags) { textFlags_ = flags; }
  int GetTextFlags() const { return textFlags_; }

  void Draw(int blit) override;

 protected:
  // The caption placed in the control by the text flags.
  void DrawCaption(platform::ColorRef colour, bool shadow, int flags, int left);
  SkinFont font_;
  int fontRow_ = 0;
  platform::ColorRef normal_ = 0x000000;
  platform::ColorRef pressedColour_ = 0xFFFFFF;
  platform::ColorRef disabledColour_ = 0x808080;
  int textFlags_ = 0;
};

// Text button with an alternate pair of looks and an alternate colour.
class CSkinIconTextButton : public CSkinTextButton {
 public:
  CSkinIconTextButton();
  int Attach(SkinBackBuffer* backBuffer, std::string_view up, std::string_view down, std::string_view altUp,
             std::string_view altDown);
  void UseAlternateColor(int on, int redraw);
  bool IsAlternate() const { return alternate_ != 0; }
  void SetAlternateColor(platform::ColorRef c, int redraw);
  platform::ColorRef GetAlternateColor() const { return altColour_; }
  void Draw(int blit) override;

 private:
  CWskImage altUp_, altDown_;
  int alternate_ = 0;
  platform::ColorRef altColour_ = 0xFFFFFF;
  std::string altUpName_, altDownName_;
};

// Button with a centred icon in four looks.
class CSkinIconButton : public CSkinButton {
 public:
  CSkinIconButton();
  int Attach(SkinBackBuffer* backBuffer, std::string_view up, std::string_view down, std::string_view iconUp,
             std::string_view iconDown, std::string_view iconDisabled = {}, std::string_view iconDisabledDown = {});
  int Create(std::string_view caption, const platform::Rect& rect, platform::Window* parent, int id,
             SkinBackBuffer* backBuffer, std::string_view up, std::string_view down, std::string_view iconUp,
             std::string_view iconDown, std::string_view iconDisabled = {}, std::string_view iconDisabledDown = {});
  int SetIconBitmaps(std::string_view up, std::string_view down, std::string_view disabled,
                     std::string_view disabledDown, int redraw, int blit);
  void Draw(int blit) override;

 protected:
  // The icon for a state: enabled or not, down (pressed or checked) or not.
  const CWskImage& IconFor(bool down) const;
  CWskImage iconUp_, iconDown_, iconDisabled_, iconDisabledDown_;
  std::string iconUpName_, iconDownName_, iconDisabledName_, iconDisabledDownName_;
};

// The alternate set of types 12 and 13.
struct SkinAlternateSet {
  CWskImage buttonUp, buttonDown, iconUp, iconDown;
  int alternate = 0;
  std::string buttonUpName, buttonDownName, iconUpName, iconDownName;
};

class CSkinIconButton2 : public CSkinIconButton {
 public:
  CSkinIconButton2();
  int AttachAlternate(std::string_view buttonUp, std::string_view buttonDown);
  int SetBitmaps(std::string_view up, std::string_view down, std::string_view disabled, std::string_view disabledDown,
                 std::string_view altIconUp, std::string_view altIconDown, int redraw, int blit);
  void SetAlternate(int on, int redraw);
  bool IsAlternate() const { return alt_.alternate != 0; }
  void Draw(int blit) override;

 private:
  SkinAlternateSet alt_;
};

// Icon radio button: its look follows the checked flag only.
class CSkinRadioButton : public CSkinIconButton {
 public:
  CSkinRadioButton();
  void SetCheck(int checked, int redraw, int blit);
  int GetCheck() const { return checked_; }
  void Draw(int blit) override;

 protected:
  void OnMouseDown(platform::Point p, KeyFlags flags) override { CheckPress(p, flags, checked_, {}); }
  void OnMouseUp(platform::Point p, KeyFlags flags) override { CheckRelease(p, flags, checked_, {}); }
  // Draws button and icon by the checked flag, the alternate set when on.
  void DrawChecked(const SkinAlternateSet* alt, int blit);
  int checked_ = 0;
};

class CSkinRadioButton2 : public CSkinRadioButton {
 public:
  CSkinRadioButton2();
  int AttachAlternate(std::string_view buttonUp, std::string_view buttonDown);
  int SetBitmaps(std::string_view up, std::string_view down, std::string_view disabled, std::string_view disabledDown,
                 std::string_view altIconUp, std::string_view altIconDown, int redraw, int blit);
  void SetAlternate(int on, int redraw);
  bool IsAlternate() const { return alt_.alternate != 0; }
  void Draw(int blit) override { DrawChecked(&alt_, blit); }

 private:
  SkinAlternateSet alt_;
};

// Icon check button: every release inside inverts the checked flag.
class CSkinCheckButton : public CSkinRadioButton {
 public:
  CSkinCheckButton();

 protected:
  void OnMouseDown(platform::Point p, KeyFlags flags) override { CheckPress(p, flags, checked_, kHow); }
  void OnMouseUp(platform::Point p, KeyFlags flags) override { CheckRelease(p, flags, checked_, kHow); }

 private:
  static constexpr CheckClick kHow{.toggle = true};
};

// The alternate pair of types 24 and 25.
struct SkinAlternatePair {
  CWskImage up, down;
  int alternate = 0;
  std::string upName, downName;
};

// Text radio: the image, then the caption 8 pixels to the right of it.
class CSkinTextRadio : public CSkinTextButton {
 public:
  static constexpr int kTextGap = 8;

  CSkinTextRadio();
  void SetCheck(int checked, int redraw, int blit);
  int GetCheck() const { return checked_; }
  void Draw(int blit) override;

 protected:
  void OnMouseDown(platform::Point p, KeyFlags flags) override { CheckPress(p, flags, checked_, kHow); }
  void OnMouseUp(platform::Point p, KeyFlags flags) override { CheckRelease(p, flags, checked_, kHow); }
  void SetAlternatePair(SkinAlternatePair* pair) { altPair_ = pair; }
  int gap_ = kTextGap;
  int checked_ = 0;

 private:
  static constexpr CheckClick kHow{.notifyWhileDisabled = true};
  SkinAlternatePair* altPair_ = nullptr;  // types 24 and 25
};

class CSkinIconTextRadio : public CSkinTextRadio {
 public:
  CSkinIconTextRadio();
  int AttachAlternate(std::string_view altUp, std::string_view altDown);
  void SetAlternate(int on, int redraw);
  bool IsAlternate() const { return pair_.alternate != 0; }

 private:
  SkinAlternatePair pair_;
};

// Text check: release inside inverts; a press is taken even while disabled.
class CSkinTextCheck : public CSkinTextRadio {
 public:
  CSkinTextCheck();

 protected:
  void OnMouseDown(platform::Point p, KeyFlags flags) override { CheckPress(p, flags, checked_, kHow); }
  void OnMouseUp(platform::Point p, KeyFlags flags) override { CheckRelease(p, flags, checked_, kHow); }

 private:
  static constexpr CheckClick kHow{.toggle = true, .pressWhileDisabled = true, .notifyWhileDisabled = true};
};

class CSkinIconTextCheck : public CSkinTextCheck {
 public:
  CSkinIconTextCheck();
  int AttachAlternate(std::string_view altUp, std::string_view altDown);
  void SetAlternate(int on, int redraw);
  bool IsAlternate() const { return pair_.alternate != 0; }

 private:
  SkinAlternatePair pair_;
};

}  // namespace ui
