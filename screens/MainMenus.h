#pragma once
// The main menu (template 195) and the single-player menu (template 196):
// the title picture and text buttons; each button ends the menu with its id.

#include <array>

#include "screens/StartScreenDlg.h"

namespace screens {

constexpr int kMainMenuTemplate = 195;
constexpr int kSoloMenuTemplate = 196;

// Main menu results.
namespace mainmenu {
constexpr int kSolo = 1114;
constexpr int kMulti = 1115;
constexpr int kProgram = 1116;
constexpr int kHelp = 1117;
constexpr int kDocument = 1118;
constexpr int kCredits = 1119;
constexpr int kIntro = 1120;
}  // namespace mainmenu

// Single-player menu results.
namespace solomenu {
constexpr int kDiscGames = 1123;
constexpr int kCustomGames = 1124;
}  // namespace solomenu

class CMainMenuDlg : public CStartScreenDlg {
 public:
  CMainMenuDlg(platform::Window* parent, int present);
  int OnInitDialog() override;

  ui::CSkinImage title;
  // 1114, 1115, 1116 (large); 1118, 1120, 1117, 1119 and 2 (small).
  std::array<ui::CSkinTextButton, 3> large;
  std::array<ui::CSkinTextButton, 5> small;

 protected:
  bool OnControlCommand(int id, int code) override;
};

class CSoloMenuDlg : public CStartScreenDlg {
 public:
  CSoloMenuDlg(platform::Window* parent, int present);
  int OnInitDialog() override;

  ui::CSkinImage title;
  // 1123, 1124 and 2.
  std::array<ui::CSkinTextButton, 3> buttons;

 protected:
  bool OnControlCommand(int id, int code) override;
};

}  // namespace screens
