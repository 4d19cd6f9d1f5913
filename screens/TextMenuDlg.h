#pragma once
// The menus that show one text (help, mission texts): a title, the text's
// list and Cancel, in one layout. Ends with 2.

#include "screens/GameMenu.h"
#include "ui/DialogTemplate.h"

namespace screens {

// The shared layout under the menu's template, title string and list id.
ui::DialogTemplate TextMenuTemplate(int templateId, const char* title, int listId);

class CTextMenuDlg : public CInGameMenuDlg {
 public:
  int OnInitDialog() override;

 protected:
  CTextMenuDlg(int templateId, platform::Window* panel);
  // The menu's list, bound by the menu; set up before the other controls.
  virtual ui::CSkinListBox& TextList() = 0;
  // Its look and content on the menu's back buffer.
  virtual void SetupList(ui::SkinBackBuffer* buffer) = 0;
  bool OnControlCommand(int id, int code) override;

 private:
  ui::CSkinLabel title_;
  ui::CSkinTextButton cancel_;
};

}  // namespace screens
