#include "screens/HelpTextDlg.h"

#include "ui/DialogTemplate.h"

namespace screens {

namespace {

using ui::DialogItem;
using ui::DialogItemClass;

// The text menus share one layout; the mission-text menu registers its own.
const ui::DialogTemplateRegistrar kRegistrar(ui::DialogTemplate{
    ingame::kHelpTextTemplate,
    "",
    0,
    0,
    320,
    376,
    {
        DialogItem{ingame::kTitleId, DialogItemClass::Static, "_63", 10, 8, 300, 30},
        DialogItem{helptext::kList, DialogItemClass::ListBox, "", 14, 44, 292, 264},
        DialogItem{ui::kIdCancel, DialogItemClass::Button, "_56", 100, 330, 120, 28},
    }});

constexpr platform::ColorRef kHelpColour = 13158600;

}  // namespace

int CHelpTextList::Setup(ui::SkinBackBuffer* buffer, const ui::CRichText* document) {
  SetupMenuTextList(*this, buffer);
  CreateFont("Arial", 9, false, false);
  SetTextColor(kHelpColour);
  lineStep = helptext::kLineStep;
  SetDocument(document, 0, 0);
  StartScrollTimer();
  return 1;
}

CHelpTextDlg::CHelpTextDlg(platform::Window* panel, const ui::CRichText* document)
    : CInGameMenuDlg(ingame::kHelpTextTemplate, panel), document_(document) {
  BindItem(ingame::kTitleId, &title_);
  BindItem(helptext::kList, &list_);
  BindItem(ui::kIdCancel, &cancel_);
}

int CHelpTextDlg::OnInitDialog() {
  CInGameMenuDlg::OnInitDialog();
  ui::SkinBackBuffer* b = BackBufferPtr();
  SetupMenuTitle(title_, b);
  list_.Setup(b, document_);
  SetupMenuButton(cancel_, b, "MenBt3U", "MenBt3D");
  AddControl(&title_);
  AddControl(&list_);
  AddControl(&cancel_);
  EnableCancel(1);
  return 1;
}

bool CHelpTextDlg::OnControlCommand(int id, int code) {
  if (id != ui::kIdCancel || code != ui::bn::kClicked) return false;
  OnCancel();
  return true;
}

}  // namespace screens
