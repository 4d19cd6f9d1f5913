#pragma once
// Base of every start screen of the front end: an 800 x 600 menu dialog on
// the "StrtFond" background that can put that background on the display as
// soon as it starts, so the new screen replaces the previous one before its
// first paint. Also the shared look of the start screens' buttons and titles.

#include "ui/MenuDialog.h"
#include "ui/SkinButton.h"
#include "ui/SkinImage.h"

namespace screens {

// Colours of the start screens (0x00BBGGRR).
constexpr platform::ColorRef kStartRed = 255;
constexpr platform::ColorRef kStartOrange = 1279464;
constexpr platform::ColorRef kStartGrey = 13158600;
constexpr platform::ColorRef kStartYellow = 65535;

// Ids shared by the start-screen templates.
constexpr int kTitlePictureId = 2902;
constexpr int kTitleLabelId = 1122;

// The start screens' size in template units.
constexpr int kStartScreenWidth = 800;
constexpr int kStartScreenHeight = 600;

class CStartScreenDlg : public ui::CMenuDialog {
 public:
  CStartScreenDlg(int templateId, platform::Window* parent, int present);

  int OnInitDialog() override;
  int GetPresentFlag() const { return present_; }

 private:
  int present_;
};

// The large (416 x 46) and small (172 x 35) text buttons of the start screens.
void SetupLargeStartButton(ui::CSkinTextButton& button, ui::SkinBackBuffer* buffer);
void SetupSmallStartButton(ui::CSkinTextButton& button, ui::SkinBackBuffer* buffer);
// The screen title label: "Arial" 28 bold, orange, centred with a shadow.
void SetupStartTitle(ui::CSkinLabel& label, ui::SkinBackBuffer* buffer);

}  // namespace screens
