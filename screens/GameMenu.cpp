/*
 * Builds the shared look of the in-game menus and the game menu itself. The Setup functions style
 * single controls, CInGameMenuDlg prepares the window, and CGameMenuDlg adds its eight buttons. A
 * click ends the menu with the button's own id, so the caller learns the choice from the dialog
 * result.
 */
#include "screens/GameMenu.h"

#include <algorithm>

#include "ui/DialogTemplate.h"

namespace screens {

namespace {

using ui::DialogItem;
using ui::DialogItemClass;

constexpr int kDesignKind = 1;
constexpr int kButtonFlags = ui::align::kHCenter | ui::align::kVCenter;
constexpr int kTitleFlags = kButtonFlags | ui::align::kShadow;
constexpr int kMenuWidth = 320, kMenuHeight = 376;

ui::DialogTemplate GameMenuTemplate() {
  // Matched by index with kButtonIds: a button added or moved there needs the same change here.
  const char* captions[8] = {"_58", "_59", "_46", "_63", "_60", "_57", "_61", "_62"};
  ui::DialogTemplate t{ingame::kGameMenuTemplate, "", 0, 0, kMenuWidth, kMenuHeight, {}};
  // Buttons are 42 apart from y 26. The last, i = 7, lies at 26 + 7 * 42 = 320 and ends at 350,
  // which leaves 26 below it in the 376 high menu, the same as above the first.
  for (size_t i = 0; i < CGameMenuDlg::kButtonIds.size(); ++i)
    t.items.push_back(DialogItem{CGameMenuDlg::kButtonIds[i], DialogItemClass::Button, captions[i], 60,
                                 26 + static_cast<int>(i) * 42, 200, 30});
  return t;
}

const ui::DialogTemplateRegistrar kGameMenuRegistrar(GameMenuTemplate());

}  // namespace

void SetupMenuButton(ui::CSkinTextButton& button, ui::SkinBackBuffer* buffer, const char* up, const char* down) {
  button.Attach(buffer, up, down);
  button.CreateFont("Arial", 12, false, true);
  button.SetTextColor(ingame::kButtonColour);
  button.SetPressedTextColor(ingame::kButtonColour);
  button.SetTextFlags(kButtonFlags);
}

void SetupMenuTitle(ui::CSkinLabel& label, ui::SkinBackBuffer* buffer) {
  label.Attach(buffer, "Arial", 20, false, true, ingame::kTitleColour, kTitleFlags);
}

// Sets no font or text colour; the list that calls it adds its own.
void SetupMenuTextList(ui::CSkinListBox& list, ui::SkinBackBuffer* buffer) {
  list.Attach(buffer, "MenBox1", "ItfThbVU", "ItfArVSU", "ItfArVAU", "ItfThbVD", "ItfArVSD", "ItfArVAD");
  list.SetRowsRect({0, 0, 278, 259});
  list.SetRowOffsets(12, 12, 8);
  list.SetRowGap(4);
  list.SetThumbTrack({278, 17, 290, 243});
  list.SetArrowPositions({278, 5}, {278, 247});
  // The rows are text to read, so none can be selected.
  list.SetNoSelect(1);
  list.UpdateLayout(0);
  list.SetAlignFlags(ui::align::kBackground, 0);
}

int CInGameMenuDlg::OnInitDialog() {
  CMenuDialog::OnInitDialog();
  // Scaled before centring, so that the centre is taken from the final size.
  ScaleToDesign(kDesignKind);
  CenterInRect();
  SetBackgroundImage("MenFond1");
  return 1;
}

CGameMenuDlg::CGameMenuDlg(platform::Window* panel, int network)
    : CInGameMenuDlg(ingame::kGameMenuTemplate, panel), network_(network) {
  for (size_t i = 0; i < kButtonIds.size(); ++i) BindItem(kButtonIds[i], &buttons_[i]);
}

bool CGameMenuDlg::ClosedInNetworkGame(int id) {
  return id == ingame::kSave || id == ingame::kLoad || id == ingame::kFullHelp || id == ingame::kMissionTexts;
}

int CGameMenuDlg::OnInitDialog() {
  CInGameMenuDlg::OnInitDialog();
  ui::SkinBackBuffer* b = BackBufferPtr();
  for (size_t i = 0; i < kButtonIds.size(); ++i) {
    SetupMenuButton(buttons_[i], b, "MenBt1U", "MenBt1D");
    if (network_ && ClosedInNetworkGame(kButtonIds[i])) buttons_[i].SetState(0, 0);
    AddControl(&buttons_[i]);
  }
  EnableCancel(1);
  return 1;
}

bool CGameMenuDlg::OnControlCommand(int id, int code) {
  if (code != ui::bn::kClicked) return false;
  if (id == ui::kIdCancel) {
    OnCancel();
    return true;
  }
  // Ids that are not menu buttons are left unhandled, so they cannot end the menu.
  if (std::find(kButtonIds.begin(), kButtonIds.end(), id) == kButtonIds.end()) return false;
  EndDialog(id);
  return true;
}

}  // namespace screens
