#pragma once
// The game's own message box: a modal menu dialog that shows a text in a
// box tiled from one picture and framed by eight pieces (the frame name
// followed by TL, T, TR, L, R, BL, B, BR), with one or two text buttons.
// Styles and results follow the usual message box: OK, OK/Cancel, Yes/No
// and Retry/Cancel.

#include <string>
#include <string_view>

#include "ui/MenuDialog.h"
#include "ui/SkinButton.h"
#include "ui/SkinImage.h"

namespace ui {

constexpr int kMessageBoxTemplate = 213;

class CSkinMessageBox : public CMenuDialog {
 public:
  static constexpr int kLabelId = 1122;
  static constexpr int kYesId = 2900;
  static constexpr int kNoId = 2901;
  enum MbStyle { kOk = 0, kOkCancel = 1, kYesNo = 4, kRetryCancel = 5 };

  CSkinMessageBox(platform::Window* parent, std::string_view text, int style, std::string_view frameName);
  // The text is external string `number`.
  CSkinMessageBox(platform::Window* parent, int number, int style, std::string_view frameName);

  int OnInitDialog() override;
  void CreateControls();
  void DrawFrame();

  // What the buttons end the box with for this style (0: nothing).
  static int YesResult(int style);
  static int NoResult(int style);

  CSkinLabel label;
  CSkinTextButton yes;
  CSkinTextButton no;
  int GetStyle() const { return style_; }
  platform::Size GetBoxSize() const { return box_; }

 protected:
  bool OnControlCommand(int id, int code) override;

 private:
  void Bind();
  std::string text_;
  std::string frame_;
  int style_;
  platform::Size box_;
};

}  // namespace ui
