#pragma once
// Base of every skinned control. A skinned control is a child window of a
// skinned dialog that never paints on its own: it draws itself into the
// dialog's back buffer (restore its rectangle from the background buffer,
// draw its images and texts on top) and presents only its own rectangle.
//
// For the classes that build on it:
// - override Draw(present) and follow the contract: CSkinCtrl::Draw(0)
//   first, stop without a back buffer or when hidden (a hidden control
//   presents nothing), draw, then BlitToParent() when `present` is set;
// - override the typed handlers of CSkinWindow for input (OnMouseDown,
//   OnTimer, ...) and end a mouse handler with CSkinCtrl's, which relays the
//   event to the tooltips; keys go on to the parent, paints are validated;
// - set the type code in the constructor (SetTypeCode).

#include <memory>
#include <string>
#include <string_view>

#include "platform/text/Font.h"
#include "platform/window/Window.h"
#include "ui/SkinBackBuffer.h"
#include "ui/SkinWindow.h"

class CWskImage;

namespace ui {

// Type codes of the control classes (GetTypeCode).
namespace skintype {
constexpr int kCtrl = 0;
constexpr int kImage = 1;
constexpr int kLabel = 2;
constexpr int kButton = 3;
constexpr int kTextButton = 4;
constexpr int kIconTextButton = 5;
constexpr int kTextRadio = 6;
constexpr int kTextCheck = 7;
constexpr int kRepeatButton = 8;
constexpr int kIconButton = 9;
constexpr int kCheckButton = 10;
constexpr int kRadioButton = 11;
constexpr int kIconButton2 = 12;
constexpr int kRadioButton2 = 13;
constexpr int kEdit = 14;
constexpr int kTextBox = 15;
constexpr int kScrollBar = 16;
constexpr int kSlider = 17;
constexpr int kListBox = 18;
constexpr int kFileList = 19;
constexpr int kTextList = 20;
constexpr int kImageLabel = 21;
constexpr int kLogList = 22;
constexpr int kTree = 23;
constexpr int kIconTextCheck = 24;
constexpr int kIconTextRadio = 25;
}  // namespace skintype

// Placement of an image or a text inside a control. Centre wins over the
// edge flag of the same axis; no flag means left and top.
namespace align {
constexpr int kRight = 0x01;
constexpr int kHCenter = 0x02;
constexpr int kBottom = 0x04;
constexpr int kVCenter = 0x08;
constexpr int kBackground = 0x10;  // image control: part of the background
constexpr int kShadow = 0x10;      // text controls: black shadow
}  // namespace align

// The reference point of a box of size `box` placed in `area` by the flags
// (the top-left corner of the box). Divisions truncate.
platform::Point AlignBox(const platform::Rect& area, platform::Size box, int flags);

// The bitmap folder prefix of every skin (the GUI script's path 0).
const std::string& SkinCtrl_GetBitmapPrefix();
void SkinCtrl_SetBitmapPrefix(std::string prefix);
// Prefix + base name + ".wsk".
std::string SkinCtrl_BitmapPath(std::string_view baseName);
// A two-state picture's name: base + "U" (released), "D" (pressed) or "H".
std::string SkinCtrl_StateName(std::string_view base, char state);

// Font heights in pixels for point sizes 0-255: row 0 at 96 pixels per
// inch, row 1 at 120, rounded half up. Out of range gives 0 (default).
int SkinFont_Height(int row, int points);

// A text control's font: made from a face, a point size, italic and bold.
struct SkinFont {
  std::shared_ptr<platform::Font> font;
  std::string face;
  int height = 0;
  int weight = platform::kFontWeightNormal;
  bool italic = false;

  void Create(std::string_view faceName, int points, bool isItalic, bool bold, int row = 0);
  // Face, points converted back from the height, bold and italic.
  void Get(std::string& faceName, int& points, bool& bold, bool& isItalic) const;
};

// A control's own tooltip: the tools registered for it and whether it is
// active. The relayed mouse messages are kept for the tip window.
struct SkinToolTip {
  bool active = true;
  int toolId = -1;
  std::string text;
  uint32_t lastMessage = 0;
  platform::Point lastScreenPoint;
  uint32_t lastTime = 0;
};

class CSkinCtrl;

// A window whose skinned controls show tooltips through it (the menu
// dialog): it hears the mouse messages over its controls.
class ISkinToolHost {
 public:
  virtual ~ISkinToolHost() = default;
  virtual void OnToolEvent(CSkinCtrl& tool, uint32_t message, platform::Point screen) = 0;
};

class CSkinCtrl : public CSkinWindow {
 public:
  CSkinCtrl();
  ~CSkinCtrl() override;

  // Binds a control made from a dialog template to the dialog's back
  // buffer; the window text becomes the caption, "_n" replaced by external
  // string n. Returns 1.
  int Attach(SkinBackBuffer* backBuffer);
  // Makes the child window, then Attach. 0 when the window cannot be made.
  int Create(std::string_view text, const platform::Rect& rect, platform::Window* parent, int id,
             SkinBackBuffer* backBuffer);
  int CreateByIndex(int stringNumber, const platform::Rect& rect, platform::Window* parent, int id,
                    SkinBackBuffer* backBuffer);

  // Virtual operations of every control.
  virtual void Draw(int present);
  virtual void SetState(int state, int redraw);
  virtual void MoveTo(int x, int y, int redraw);
  virtual void Resize(platform::Size size, int redraw);
  virtual void RestoreBackground(int controlOnly);

  // Caption.
  void SetText(std::string_view text, int redraw, int present);
  void SetTextByIndex(int number, int redraw, int present);
  void SetNumber(long value, bool isSigned, int redraw, int present);
  std::string GetText() const { return caption_; }
  int GetTextAsInt() const;

  // State, visibility, geometry.
  int GetState() const { return state_; }
  void Show(int visible, int redraw, int present);
  bool IsVisibleFlag() const { return visible_ != 0; }
  void SetRect(const platform::Rect& rect);
  platform::Rect GetRectInParent() const;
  void UpdateClientRect() { client_ = ClientRect(); }
  int GetTypeCode() const { return typeCode_; }
  SkinBackBuffer* BackBuffer() const { return backBuffer_; }

  // Drawing.
  int LoadBitmap(std::string_view baseName, CWskImage* image);
  void DrawImage(const CWskImage& image, int x, int y, bool clip);
  void DrawImageAligned(const CWskImage& image, int flags, int dx, int dy);
  int BlitToParent();

  // Tooltips: own = 0 keeps the text for the dialog to answer; own = 1
  // registers it with the control's own tooltip.
  void SetTooltipByIndex(int number, int own);
  void SetTooltipText(std::string_view text, int own);
  void SetTooltipNumber(long value, bool isSigned, int own);
  void ActivateTooltip(int flag);
  void RelayTooltipEvent(uint32_t message, KeyFlags flags, int x, int y);
  const std::string& GetTooltipText() const { return tooltipText_; }
  int GetTooltipNumber() const { return tooltipNumber_; }
  const SkinToolTip* OwnTooltip() const { return ownTooltip_.get(); }

 protected:
  // The mouse events relay themselves to the tooltips.
  void OnMouseDown(platform::Point p, KeyFlags flags) override;
  void OnMouseUp(platform::Point p, KeyFlags flags) override;
  void OnMouseMove(platform::Point p, KeyFlags flags) override;
  void OnMouseDoubleClick(platform::Point p, KeyFlags flags) override;
  // Keys belong to the dialog (Escape, Enter and the game's keys).
  platform::Window* KeyReceiver() const override { return Parent(); }
  // The picture lives in the dialog's back buffer.
  void OnPaint() override { BeginPaint(); }

  void SetTypeCode(int code) { typeCode_ = code; }
  void SetCaption(std::string text) { caption_ = std::move(text); }
  const std::string& Caption() const { return caption_; }
  const platform::Rect& CachedClient() const { return client_; }
  // Sends the parent a command with the id (bn::kClicked).
  void NotifyParent();
  // Tells the parent's tooltip a mouse message (client point) without
  // relaying it to the own tooltip.
  void NotifyToolHost(uint32_t message, platform::Point client);

 private:
  SkinBackBuffer* backBuffer_ = nullptr;
  std::string caption_;
  std::string tooltipText_;
  std::unique_ptr<SkinToolTip> ownTooltip_;
  int tooltipNumber_ = -1;
  int typeCode_ = skintype::kCtrl;
  int state_ = 1;
  int visible_ = 1;
  platform::Rect client_;
};

}  // namespace ui
