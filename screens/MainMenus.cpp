/*
 * Builds the main menu and the solo menu as two dialogs that do nothing but report a choice. Their
 * templates are registered at program start, the constructors tie control ids to members, and
 * OnInitDialog gives the controls their look and lists them. A click arrives in OnControlCommand,
 * which ends the dialog with the button's id as the result, so whoever opened the menu decides
 * what follows. Cancel takes its own path through OnCancel.
 */
#include "screens/MainMenus.h"

#include "ui/DialogTemplate.h"

namespace screens {

namespace {

using ui::DialogItem;
using ui::DialogItemClass;

// The position in each of these arrays is the position of the button in the member array it is
// bound to, so ids and members must be reordered together.
constexpr int kLargeIds[3] = {mainmenu::kSolo, mainmenu::kMulti, mainmenu::kProgram};
constexpr int kSmallIds[5] = {mainmenu::kDocument, mainmenu::kIntro, mainmenu::kHelp, mainmenu::kCredits,
                              ui::kIdCancel};
constexpr int kSoloIds[3] = {solomenu::kDiscGames, solomenu::kCustomGames, ui::kIdCancel};

// A static inside the function is built on the first call, so the registrar below gets a finished
// template whatever else has been initialised by then. The two columns of small buttons line up
// with the large ones: 192 + 416 and 436 + 172 both end at 608.
const ui::DialogTemplate& MainMenuTemplate() {
  static const ui::DialogTemplate t{kMainMenuTemplate,
                                    "",
                                    0,
                                    0,
                                    kStartScreenWidth,
                                    kStartScreenHeight,
                                    {
                                        DialogItem{kTitlePictureId, DialogItemClass::Static, "", 210, 38, 378, 141},
                                        DialogItem{1114, DialogItemClass::Button, "_68", 192, 217, 416, 46},
                                        DialogItem{1115, DialogItemClass::Button, "_69", 192, 282, 416, 46},
                                        DialogItem{1116, DialogItemClass::Button, "_70", 192, 347, 416, 46},
                                        DialogItem{1118, DialogItemClass::Button, "_71", 192, 418, 172, 35},
                                        DialogItem{1120, DialogItemClass::Button, "_73", 436, 418, 172, 35},
                                        DialogItem{1117, DialogItemClass::Button, "_60", 192, 473, 172, 35},
                                        DialogItem{1119, DialogItemClass::Button, "_72", 436, 473, 172, 35},
                                        DialogItem{2, DialogItemClass::Button, "_74", 313, 529, 172, 35},
                                    }};
  return t;
}

// Three large buttons of equal size, 70 units apart. The cancel button is one of them here, not a
// small one as in the main menu.
const ui::DialogTemplate& SoloMenuTemplate() {
  static const ui::DialogTemplate t{kSoloMenuTemplate,
                                    "",
                                    0,
                                    0,
                                    kStartScreenWidth,
                                    kStartScreenHeight,
                                    {
                                        DialogItem{kTitlePictureId, DialogItemClass::Static, "", 210, 82, 378, 141},
                                        DialogItem{1123, DialogItemClass::Button, "_66", 191, 307, 416, 46},
                                        DialogItem{1124, DialogItemClass::Button, "_67", 191, 377, 416, 46},
                                        DialogItem{2, DialogItemClass::Button, "_95", 191, 447, 416, 46},
                                    }};
  return t;
}

// Both dialogs name their template by number only, so these registrations have to exist before
// either is created.
const ui::DialogTemplateRegistrar kMainRegistrar(MainMenuTemplate());
const ui::DialogTemplateRegistrar kSoloRegistrar(SoloMenuTemplate());

// The two menus treat the title differently: with the background flag it belongs to the picture
// behind the controls, without it the title is a control of its own.
constexpr int kTitleInBackground = ui::align::kBackground | ui::align::kVCenter | ui::align::kHCenter;
constexpr int kTitleCentred = ui::align::kVCenter | ui::align::kHCenter;

}  // namespace

// Only connects ids with members; fonts and images have to wait for OnInitDialog, when there is a
// back buffer to attach to.
CMainMenuDlg::CMainMenuDlg(platform::Window* parent, int present)
    : CStartScreenDlg(kMainMenuTemplate, parent, present) {
  BindItem(kTitlePictureId, &title);
  for (size_t i = 0; i < large.size(); ++i) BindItem(kLargeIds[i], &large[i]);
  for (size_t i = 0; i < small.size(); ++i) BindItem(kSmallIds[i], &small[i]);
}

int CMainMenuDlg::OnInitDialog() {
  CStartScreenDlg::OnInitDialog();
  ui::SkinBackBuffer* b = BackBufferPtr();
  title.Attach(b, "StrtTitr");
  title.SetAlignFlags(kTitleInBackground, 0);  // part of the saved background, not listed
  // Every button gets its image and font before any is added to the control list. The large ones
  // are listed first, then the small ones.
  for (ui::CSkinTextButton& button : large) SetupLargeStartButton(button, b);
  for (ui::CSkinTextButton& button : small) SetupSmallStartButton(button, b);
  for (ui::CSkinTextButton& button : large) AddControl(&button);
  for (ui::CSkinTextButton& button : small) AddControl(&button);
  EnableCancel(1);
  return 1;
}

bool CMainMenuDlg::OnControlCommand(int id, int) {
  // Cancel is tested first because its id lies outside the range accepted below and would
  // otherwise be turned away.
  if (id == ui::kIdCancel) {
    OnCancel();
    return true;
  }
  // Accepts a range rather than a list, so the ids from kSolo to kIntro must stay contiguous and
  // be used for nothing but menu choices. Other ids return false and are left to the caller.
  if (id < mainmenu::kSolo || id > mainmenu::kIntro) return false;
  EndDialog(id);
  return true;
}

CSoloMenuDlg::CSoloMenuDlg(platform::Window* parent, int present)
    : CStartScreenDlg(kSoloMenuTemplate, parent, present) {
  BindItem(kTitlePictureId, &title);
  for (size_t i = 0; i < buttons.size(); ++i) BindItem(kSoloIds[i], &buttons[i]);
}

// Here the title is added to the control list, ahead of the buttons, whereas the main menu leaves
// it out.
int CSoloMenuDlg::OnInitDialog() {
  CStartScreenDlg::OnInitDialog();
  ui::SkinBackBuffer* b = BackBufferPtr();
  for (ui::CSkinTextButton& button : buttons) SetupLargeStartButton(button, b);
  title.Attach(b, "StrtTitr");
  title.SetAlignFlags(kTitleCentred, 0);
  AddControl(&title);
  for (ui::CSkinTextButton& button : buttons) AddControl(&button);
  EnableCancel(1);
  return 1;
}

bool CSoloMenuDlg::OnControlCommand(int id, int) {
  if (id == ui::kIdCancel) {
    OnCancel();
    return true;
  }
  // The two choices are compared one by one, so a new button in this menu needs its own test here
  // as well as an entry in kSoloIds.
  if (id != solomenu::kDiscGames && id != solomenu::kCustomGames) return false;
  EndDialog(id);
  return true;
}

}  // namespace screens
