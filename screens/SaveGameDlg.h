#pragma once
// The save menu: the saved games, and a name field that starts with the
// map's name. Choosing a row puts its name in the field; typing selects the
// row of that name. OK saves under the typed name, made a bare file name
// with the saved-game extension, asking first when such a file exists
// (whatever its case: that file is the one replaced).

#include "screens/SavedGamesDlg.h"
#include "ui/SkinEdit.h"

namespace screens {

class CSaveGameDlg : public CSavedGamesDlg {
 public:
  CSaveGameDlg(platform::Window* panel, std::string_view folder, std::string_view mapName, std::string_view extension);
  int OnInitDialog() override;

  ui::CSkinEdit name;

 protected:
  bool OnControlCommand(int id, int code) override;
  void Confirm() override;
  void OnRowSelected() override;
  // The focus given to the menu goes on to the name field.
  platform::LResult OnMessage(uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

 private:
  // Selects the row the typed name names and brings it into view.
  void SelectTypedRow();
};

}  // namespace screens
