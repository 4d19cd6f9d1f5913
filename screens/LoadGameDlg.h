#pragma once
// The load menu: OK or a double click on a saved game chooses it.

#include "screens/SavedGamesDlg.h"

namespace screens {

class CLoadGameDlg : public CSavedGamesDlg {
 public:
  CLoadGameDlg(platform::Window* panel, std::string_view folder, std::string_view extension)
      : CSavedGamesDlg(ingame::kLoadTemplate, panel, folder, extension) {}

 protected:
  void Confirm() override;
};

}  // namespace screens
