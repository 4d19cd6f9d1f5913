#pragma once
// The in-game menus the interface panel runs over the map view: the base
// every one of them builds on, the shared looks of their controls, and the
// game menu (save, load, options, help text, full help, mission texts,
// quit, back to the game). Each menu ends with the id of the button that
// ended it; Escape and Cancel end it with 2.

#include <array>

#include "ui/MenuDialog.h"
#include "ui/SkinButton.h"
#include "ui/SkinImage.h"
#include "ui/SkinListBox.h"

namespace screens {

namespace ingame {
constexpr int kGameMenuTemplate = 208;
constexpr int kOptionsTemplate = 209;
constexpr int kSaveTemplate = 210;
constexpr int kHelpTextTemplate = 211;
constexpr int kMissionTextTemplate = 212;
constexpr int kLoadTemplate = 278;
constexpr int kTitleId = 1122;
// Game menu buttons, in their order on screen (2 is back to the game).
constexpr int kSave = 1148, kLoad = 1127, kOptions = 1128, kHelpText = 1120, kFullHelp = 1117, kMissionTexts = 1118,
              kQuit = 1119;
// The menus' text colours (0x00BBGGRR).
constexpr platform::ColorRef kTitleColour = 1279464;
constexpr platform::ColorRef kButtonColour = 255;
constexpr platform::ColorRef kCaptionColour = 0xFFFFFF;
}  // namespace ingame

// A text button of the menus: "Arial" 12 bold, colour 255, centred.
void SetupMenuButton(ui::CSkinTextButton& button, ui::SkinBackBuffer* buffer, const char* up, const char* down);
// A menu's title: "Arial" 20 bold, shadowed and centred.
void SetupMenuTitle(ui::CSkinLabel& label, ui::SkinBackBuffer* buffer);
// The frame, thumb, arrows and rows of the help-text and mission-text lists.
void SetupMenuTextList(ui::CSkinListBox& list, ui::SkinBackBuffer* buffer);

class CInGameMenuDlg : public ui::CMenuDialog {
 public:
  CInGameMenuDlg(int templateId, platform::Window* panel) : CMenuDialog(templateId, panel) {}
  // Scaled to the screen, centred in the stored rectangle, on "MenFond1".
  int OnInitDialog() override;
};

class CGameMenuDlg : public CInGameMenuDlg {
 public:
  static constexpr std::array<int, 8> kButtonIds = {ingame::kSave,     ingame::kLoad,     ingame::kOptions,
                                                    ingame::kHelpText, ingame::kFullHelp, ingame::kMissionTexts,
                                                    ingame::kQuit,     ui::kIdCancel};

  // In a network game save, load, full help and mission texts are closed.
  CGameMenuDlg(platform::Window* panel, int network);
  int OnInitDialog() override;
  ui::CSkinTextButton& Button(int i) { return buttons_[static_cast<size_t>(i)]; }
  static bool ClosedInNetworkGame(int id);

 protected:
  bool OnControlCommand(int id, int code) override;

 private:
  int network_;
  std::array<ui::CSkinTextButton, 8> buttons_;
};

}  // namespace screens
