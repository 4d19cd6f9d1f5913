#include "screens/MissionTextDlg.h"

#include "ui/DialogTemplate.h"

namespace screens {

namespace {

using ui::DialogItem;
using ui::DialogItemClass;

const ui::DialogTemplateRegistrar kRegistrar(ui::DialogTemplate{
    ingame::kMissionTextTemplate,
    "",
    0,
    0,
    320,
    376,
    {
        DialogItem{ingame::kTitleId, DialogItemClass::Static, "_57", 10, 8, 300, 30},
        DialogItem{missiontext::kList, DialogItemClass::ListBox, "", 14, 44, 292, 264},
        DialogItem{ui::kIdCancel, DialogItemClass::Button, "_56", 100, 330, 120, 28},
    }});

}  // namespace

void CMissionTextList::SetupLook(ui::SkinBackBuffer* buffer) {
  SetupMenuTextList(*this, buffer);
  CreateFont("Arial", 12, false, true);
  SetTextColor(ingame::kButtonColour);
}

int CMissionTextList::AttachWithText(ui::SkinBackBuffer* buffer, const char* text) {
  SetupLook(buffer);
  if (text) SetText(text, 1);
  StartScrollTimer();
  return 1;
}

int CMissionTextList::AttachWithTextIndex(ui::SkinBackBuffer* buffer, int number) {
  SetupLook(buffer);
  if (number) SetTextByIndex(number, 1);
  StartScrollTimer();
  return 1;
}

CMissionTextDlg::CMissionTextDlg(platform::Window* panel, std::string texts)
    : CInGameMenuDlg(ingame::kMissionTextTemplate, panel), texts_(std::move(texts)) {
  BindItem(ingame::kTitleId, &title_);
  BindItem(missiontext::kList, &list_);
  BindItem(ui::kIdCancel, &cancel_);
}

int CMissionTextDlg::OnInitDialog() {
  CInGameMenuDlg::OnInitDialog();
  ui::SkinBackBuffer* b = BackBufferPtr();
  SetupMenuTitle(title_, b);
  list_.AttachWithText(b, texts_.c_str());
  SetupMenuButton(cancel_, b, "MenBt3U", "MenBt3D");
  AddControl(&title_);
  AddControl(&list_);
  AddControl(&cancel_);
  EnableCancel(1);
  return 1;
}

bool CMissionTextDlg::OnControlCommand(int id, int code) {
  if (id != ui::kIdCancel || code != ui::bn::kClicked) return false;
  OnCancel();
  return true;
}

}  // namespace screens
