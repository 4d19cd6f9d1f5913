/*
 * Fills a scrolling list with mission text, given directly or by string number, and registers the
 * menu's template during static initialisation. Both attach methods set the look first, then the
 * text, then start the scroll timer.
 */
#include "screens/MissionTextDlg.h"

#include <utility>

namespace screens {

namespace {

const ui::DialogTemplateRegistrar kRegistrar(TextMenuTemplate(ingame::kMissionTextTemplate, "_57", missiontext::kList));

}  // namespace

void CMissionTextList::SetupLook(ui::SkinBackBuffer* buffer) {
  SetupMenuTextList(*this, buffer);
  CreateFont("Arial", 12, false, true);
  SetTextColor(ingame::kButtonColour);
  // The rows' height comes from the font.
  UpdateLayout(0);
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
    : CTextMenuDlg(ingame::kMissionTextTemplate, panel), texts_(std::move(texts)) {
  // The base class is built before list_, so the binding waits for the constructor body.
  BindItem(missiontext::kList, &list_);
}

}  // namespace screens
