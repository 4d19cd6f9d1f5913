#pragma once
// The skinned one-line text entry (type 14): a caption frame drawn like a
// text button, and beside it, to the right of the caption, an edit window
// that paints the typed text and its caret over the frame's picture. The
// frame measures, places and redraws the pair.
//
// The edit window (CSkinEditBox) keeps the player to typing, deleting and
// moving the caret: selecting with Shift, double clicks and every Ctrl key
// (copy, paste, cut, undo) are swallowed. Enter released alone sends the
// dialog a command with code en::kEntered and the frame's id.

#include <string>
#include <string_view>

#include "ui/SkinButton.h"
#include "ui/SkinEditControl.h"

namespace ui {

namespace en {
constexpr int kEntered = 0x602;  // Enter released in an edit field: the entry is done
}  // namespace en

// The id the screens give every edit window.
constexpr int kEditChildId = 41324;

class CSkinEditBox : public CSkinEditControl {
 public:
  // Style 0: single line, left aligned, no border, no scrolling. False when
  // the window cannot be made.
  bool Create(int style, const platform::Rect& rect, platform::Window* parent, int id, int ownerId);
  int OwnerId() const { return ownerId_; }
  bool ShiftHeld() const { return shift_ != 0; }
  bool CtrlHeld() const { return ctrl_ != 0; }

  // The edit's own tooltip: kept with its text and active flag.
  void SetTooltipByIndex(int number);
  void SetTooltipText(std::string_view text);
  void ActivateTooltip(int on) { tooltipActive_ = on != 0; }
  const std::string& TooltipText() const { return tooltip_; }

 protected:
  bool OnKey(KeyAction action, uint32_t key, KeyFlags flags) override;
  void OnMouseDown(platform::Point p, KeyFlags flags) override;
  void OnMouseUp(platform::Point p, KeyFlags flags) override;
  void OnMouseDoubleClick(platform::Point, KeyFlags) override {}
  void OnMouseMove(platform::Point, KeyFlags) override {}
  void EraseUnder() override;

 private:
  int ownerId_ = 0;
  int shift_ = 0;
  int ctrl_ = 0;
  std::string tooltip_;
  bool tooltipActive_ = true;
};

class CSkinEdit : public CSkinTextButton {
 public:
  CSkinEdit();
  ~CSkinEdit() override;

  // Makes the pair from a template item: the frame on `frameBitmap`, the
  // edit window `editId` right of the caption. 0 when the edit window
  // cannot be made (the frame keeps its whole rectangle).
  int Attach(SkinBackBuffer* backBuffer, std::string_view frameBitmap, int editId);
  int Create(std::string_view caption, const platform::Rect& rect, platform::Window* parent, int id,
             SkinBackBuffer* backBuffer, std::string_view frameBitmap, int editId);
  int CreateByIndex(int number, const platform::Rect& rect, platform::Window* parent, int id,
                    SkinBackBuffer* backBuffer, std::string_view frameBitmap, int editId);

  // The edit window's font (the caption's is CSkinTextButton::CreateFont).
  void CreateFont(std::string_view face, int points, bool italic, bool bold);
  void GetFont(std::string& face, int& points, bool& bold, bool& italic) const;
  // The typed text's colour (the caption's is CSkinTextButton::SetTextColor).
  void SetTextColor(platform::ColorRef c);
  platform::ColorRef GetTextColor() const { return editColour_; }
  // Layout values, set before Attach.
  void SetEditOffset(int x, int y) { editOffset_ = {x, y}; }
  void SetCaptionPadding(platform::Point padding) { padding_ = padding.x; }

  void SetEditText(std::string_view text, int redraw);
  // 1 when the text is not empty.
  int GetEditText(std::string& out) const;
  // Gives the edit window the focus; the window that had it (null without
  // an edit window).
  platform::Window* SetFocus();
  bool IsEditWindow(const platform::Window* window) const { return window && window == &edit_; }
  bool IsEditWindowAdjusted(const platform::Window* window) const { return edit_.IsCreated() && IsEditWindow(window); }
  // Whether `id` names this field's edit window.
  bool IsEditId(int id) const { return edit_.IsCreated() && edit_.Id() == id; }
  CSkinEditBox& EditBox() { return edit_; }
  const CSkinEditBox& EditBox() const { return edit_; }

  void Draw(int blit) override;
  void MoveTo(int x, int y, int blit) override;
  void Resize(platform::Size size, int blit) override;
  // Copies the saved background over the frame's rectangle (no output).
  void RestoreFrameBackground();
  // Shows the dialog's picture under the edit window (erasing its text).
  void PresentUnderEdit();

 private:
  // The frame and the edit window together, in the parent's coordinates.
  platform::Rect FieldRect() const;
  void PresentArea(const platform::Rect& r);

  int padding_ = 0;
  platform::ColorRef editColour_ = 0xFFFFFF;
  platform::Point editOffset_;
  SkinFont editFont_;
  int editFontRow_ = 0;
  CSkinEditBox edit_;
};

}  // namespace ui
