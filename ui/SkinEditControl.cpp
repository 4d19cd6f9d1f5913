#include "ui/SkinEditControl.h"

#include <algorithm>

#include "platform/window/Keys.h"

namespace ui {

namespace {
constexpr int kCaretWidth = 1;

bool Typeable(uint32_t c) { return c >= 0x20 && c != 0x7F && c <= 0xFF; }
}  // namespace

bool CSkinEditControl::CreateEdit(const platform::Rect& rect, platform::Window* parent, int id) {
  using namespace platform;
  return Create(parent, rect, ws::kChild | ws::kVisible | ws::kTransparent | ws::kDoubleClicks, {}, id);
}

void CSkinEditControl::SetEditFont(std::shared_ptr<platform::Font> font) { font_ = std::move(font); }

void CSkinEditControl::SetEditColor(platform::ColorRef c) { colour_ = c; }

void CSkinEditControl::SetEditText(std::string_view text) {
  text_ = std::string(text);
  caret_ = static_cast<int>(text_.size());
  Repaint();
}

int CSkinEditControl::TextWidth(std::string_view text) const { return font_ ? font_->TextWidth(text) : 0; }

bool CSkinEditControl::Fits(std::string_view text) const {
  return TextWidth(text) + kCaretWidth <= ClientRect().Width();
}

void CSkinEditControl::Change(std::string text, int caret) {
  text_ = std::move(text);
  caret_ = caret;
  // The owner redraws its field first; the text paints over it afterwards.
  SendCommand(Parent(), Id(), en::kUpdate);
  Repaint();
}

void CSkinEditControl::MoveCaret(int caret) {
  caret = std::clamp(caret, 0, static_cast<int>(text_.size()));
  if (caret == caret_) return;
  caret_ = caret;
  Repaint();
}

void CSkinEditControl::Repaint() {
  if (IsCreated()) Invalidate(nullptr, true);
}

bool CSkinEditControl::DefaultKey(KeyAction action, uint32_t key) {
  namespace vk = platform::vk;
  if (action == KeyAction::Down) {
    switch (key) {
      case vk::kLeft:
        MoveCaret(caret_ - 1);
        return true;
      case vk::kRight:
        MoveCaret(caret_ + 1);
        return true;
      case vk::kHome:
        MoveCaret(0);
        return true;
      case vk::kEnd:
        MoveCaret(static_cast<int>(text_.size()));
        return true;
      case vk::kUp:
      case vk::kDown:
        return true;
      case vk::kDelete:
        if (caret_ < static_cast<int>(text_.size())) {
          std::string t = text_;
          t.erase(static_cast<size_t>(caret_), 1);
          Change(std::move(t), caret_);
        }
        return true;
      default:
        // Escape, Enter, Tab and the game's keys belong to the dialog.
        return false;
    }
  }
  if (action == KeyAction::Char) {
    if (key == vk::kBack) {
      if (caret_ > 0) {
        std::string t = text_;
        t.erase(static_cast<size_t>(caret_ - 1), 1);
        Change(std::move(t), caret_ - 1);
      }
      return true;
    }
    if (!Typeable(key)) return true;
    std::string t = text_;
    t.insert(t.begin() + caret_, static_cast<char>(key));
    // No scrolling: what would run past the right edge is refused.
    if (!Fits(t)) return true;
    Change(std::move(t), caret_ + 1);
    return true;
  }
  return false;
}

void CSkinEditControl::DefaultMouseDown(platform::Point p) {
  SetFocus();
  // The caret goes to the character boundary nearest the click.
  int best = 0, bestDistance = std::abs(p.x);
  for (int i = 1; i <= static_cast<int>(text_.size()); ++i) {
    const int d = std::abs(TextWidth(std::string_view(text_).substr(0, static_cast<size_t>(i))) - p.x);
    if (d < bestDistance) best = i, bestDistance = d;
  }
  MoveCaret(best);
  Repaint();
}

bool CSkinEditControl::OnEraseBackground() {
  EraseUnder();
  return true;
}

void CSkinEditControl::OnPaint() {
  BeginPaint();
  platform::WindowCanvas canvas = GetCanvas();
  if (canvas.IsEmpty() || !font_) return;
  canvas.SelectFont(font_);
  canvas.SetTextColor(colour_);
  canvas.SetBackMode(platform::BackMode::Transparent);
  const platform::Rect c = ClientRect();
  const int top = (c.Height() - font_->Height()) / 2;
  canvas.TextOut({0, top}, text_);
  if (HasFocus()) {
    const int x = TextWidth(std::string_view(text_).substr(0, static_cast<size_t>(caret_)));
    canvas.Fill(platform::Rect::FromSize(x, top, kCaretWidth, font_->Height()), colour_);
  }
}

platform::LResult CSkinEditControl::OnMessage(uint32_t message, platform::WParam wParam, platform::LParam lParam) {
  // The caret shows only while the window has the focus.
  if (message == platform::msg::kSetFocus || message == platform::msg::kKillFocus) Repaint();
  return CSkinWindow::OnMessage(message, wParam, lParam);
}

}  // namespace ui
