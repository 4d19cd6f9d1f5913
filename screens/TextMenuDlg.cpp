/*
 * Lays out and runs a menu of title, text list and Cancel, leaving the list to the derived menu.
 * The constructor binds the title and Cancel; OnInitDialog then dresses all three on the back
 * buffer and adds them. A click on Cancel goes to OnCancel.
 */
#include "screens/TextMenuDlg.h"

namespace screens {

ui::DialogTemplate TextMenuTemplate(int templateId, const char* title, int listId) {
  using ui::DialogItem;
  using ui::DialogItemClass;
  // Cancel is centred: 100 + 120 leaves 100 of the 320 units. The list ends at 44 + 264 = 308,
  // which is 22 above Cancel.
  return ui::DialogTemplate{templateId,
                            "",
                            0,
                            0,
                            320,
                            376,
                            {
                                DialogItem{ingame::kTitleId, DialogItemClass::Static, title, 10, 8, 300, 30},
                                DialogItem{listId, DialogItemClass::ListBox, "", 14, 44, 292, 264},
                                DialogItem{ui::kIdCancel, DialogItemClass::Button, "_56", 100, 330, 120, 28},
                            }};
}

CTextMenuDlg::CTextMenuDlg(int templateId, platform::Window* panel) : CInGameMenuDlg(templateId, panel) {
  BindItem(ingame::kTitleId, &title_);
  BindItem(ui::kIdCancel, &cancel_);
}

int CTextMenuDlg::OnInitDialog() {
  CInGameMenuDlg::OnInitDialog();
  ui::SkinBackBuffer* b = BackBufferPtr();
  SetupMenuTitle(title_, b);
  // Pure virtual in this class, so it is called here and not from the constructor.
  SetupList(b);
  SetupMenuButton(cancel_, b, "MenBt3U", "MenBt3D");
  AddControl(&title_);
  AddControl(&TextList());
  AddControl(&cancel_);
  EnableCancel(1);
  return 1;
}

bool CTextMenuDlg::OnControlCommand(int id, int code) {
  if (id != ui::kIdCancel || code != ui::bn::kClicked) return false;
  OnCancel();
  return true;
}

}  // namespace screens
