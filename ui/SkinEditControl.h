#pragma once
// A plain one-line edit window: it keeps a text and a caret, types,
// deletes, moves the caret with the arrows, Home and End, places it with a
// click, and paints its text and caret over whatever lies under it (it has
// no surface and no background of its own). It never scrolls: a character
// that would run past the right edge is refused. Every change of the text
// sends its parent a command with the window's id and en::kUpdate before
// the new text shows.

#include <memory>
#include <string>
#include <string_view>

#include "platform/text/Font.h"
#include "ui/SkinWindow.h"

namespace ui {

class CSkinEditControl : public CSkinWindow {
 public:
  // A transparent child of `parent` with the id; false when it cannot be made.
  bool CreateEdit(const platform::Rect& rect, platform::Window* parent, int id);

  void SetEditFont(std::shared_ptr<platform::Font> font);
  const platform::Font* EditFont() const { return font_.get(); }
  void SetEditColor(platform::ColorRef c);
  // SetWindowText: no update command; the caret goes to the end.
  void SetEditText(std::string_view text);
  const std::string& EditText() const { return text_; }
  int Caret() const { return caret_; }
  // Whether `text` fits the window's width.
  bool Fits(std::string_view text) const;

 protected:
  // The control's own handling of keys and the mouse; derived classes
  // filter in front of them.
  bool DefaultKey(KeyAction action, uint32_t key);
  void DefaultMouseDown(platform::Point p);
  // Puts back what lies under the window before it repaints (the owner's
  // picture); the default does nothing.
  virtual void EraseUnder() {}

  bool OnKey(KeyAction action, uint32_t key, KeyFlags) override { return DefaultKey(action, key); }
  platform::Window* KeyReceiver() const override { return Parent(); }
  void OnMouseDown(platform::Point p, KeyFlags) override { DefaultMouseDown(p); }
  void OnPaint() override;
  bool OnEraseBackground() override;
  platform::LResult OnMessage(uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

 private:
  // Replaces the text, tells the parent, repaints.
  void Change(std::string text, int caret);
  void MoveCaret(int caret);
  void Repaint();
  int TextWidth(std::string_view text) const;

  std::string text_;
  int caret_ = 0;
  std::shared_ptr<platform::Font> font_;
  platform::ColorRef colour_ = 0xFFFFFF;
};

}  // namespace ui
