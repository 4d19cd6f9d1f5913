/*
 * Supplies the help-text menu's template and list; the dialog keeps only a pointer to the document
 * and passes it on when the list is set up.
 */
#include "screens/HelpTextDlg.h"

namespace screens {

namespace {

const ui::DialogTemplateRegistrar kRegistrar(TextMenuTemplate(ingame::kHelpTextTemplate, "_63", helptext::kList));

// 0xC8C8C8, a light grey: 200 in each channel.
constexpr platform::ColorRef kHelpColour = 13158600;

}  // namespace

int CHelpTextList::Setup(ui::SkinBackBuffer* buffer, const ui::CRichText* document) {
  SetupMenuTextList(*this, buffer);
  CreateFont("Arial", 9, false, false);
  SetTextColor(kHelpColour);
  // Font, colour and line step are in place before the document goes in.
  lineStep = helptext::kLineStep;
  SetDocument(document, 0, 0);
  StartScrollTimer();
  return 1;
}

CHelpTextDlg::CHelpTextDlg(platform::Window* panel, const ui::CRichText* document)
    : CTextMenuDlg(ingame::kHelpTextTemplate, panel), document_(document) {
  BindItem(helptext::kList, &list_);
}

}  // namespace screens
