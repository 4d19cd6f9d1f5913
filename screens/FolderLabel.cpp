/*
 * Gives the folder line its icon, frame, font and margins; if attaching fails, Setup returns 0
 * before any styling.
 */
#include "screens/FolderLabel.h"

#include "screens/GameMenu.h"

namespace screens {

int CFolderLabel::Setup(ui::SkinBackBuffer* buffer) {
  if (!Attach(buffer, "StrtIc10", "MenBox3")) return 0;
  CreateFont("Arial", 15, false, true);
  SetTextColor(ingame::kButtonColour, 0);
  SetTextFlags(ui::align::kVCenter);
  SetLeftTopMargins({10, 0});
  SetRightBottomMargins({8, 0});
  return 1;
}

}  // namespace screens
