#pragma once
// The small modeless window shown while a network game loads and the
// players wait for one another: a 512 x 360 picture with one line of text
// centred on it. Calls before Show only store their values.

#include <memory>
#include <string>
#include <string_view>

#include "ui/SkinCtrl.h"
#include "ui/SkinDialog.h"

namespace screens {

namespace wait {
constexpr int kTemplate = 239;
constexpr int kWidth = 512;
constexpr int kHeight = 360;
constexpr platform::ColorRef kWhite = 16777215;
// The picture's skin name.
constexpr std::string_view kPicture = "WaitPict";
}  // namespace wait

class CWaitWnd : public ui::CSkinDialog {
 public:
  CWaitWnd();
  CWaitWnd(std::string_view text, platform::ColorRef colour);
  CWaitWnd(int externalString, platform::ColorRef colour);

  // 1 after making the window modeless on `parent` and showing it; 0 when
  // it cannot be made.
  int Show(platform::Window* parent);
  void SetText(std::string_view text, bool redraw);
  void SetText(int externalString, bool redraw);
  void SetTextColor(platform::ColorRef colour, bool redraw);
  // The height comes from the font-height table, row 0 (0 outside 0-255).
  void SetFont(std::string_view face, int size, bool italic, bool bold);
  void Redraw();

  const std::string& Text() const { return text_; }
  platform::ColorRef TextColor() const { return colour_; }
  const ui::SkinFont* Font() const { return font_.get(); }

  int OnInitDialog() override;
  void Layout() override;

 private:
  std::string text_;
  platform::ColorRef colour_ = wait::kWhite;
  std::unique_ptr<ui::SkinFont> font_;
};

}  // namespace screens
