#pragma once
// The folder line of the save and load menus: a folder icon and the name of
// the saved-games list's current folder on a frame.

#include "ui/SkinImage.h"

namespace screens {

class CFolderLabel : public ui::CSkinImageLabel {
 public:
  int Setup(ui::SkinBackBuffer* buffer);
};

}  // namespace screens
