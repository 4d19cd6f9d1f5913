#pragma once
// The mission-text menu: the mission texts one row per line, and Cancel.
// Ends with 2.

#include <string>

#include "screens/GameMenu.h"
#include "ui/SkinListVariants.h"

namespace screens {

namespace missiontext {
constexpr int kList = 1156;
}  // namespace missiontext

class CMissionTextList : public ui::CSkinTextList {
 public:
  // The list's look, then the text (none for null) as rows. Returns 1.
  int AttachWithText(ui::SkinBackBuffer* buffer, const char* text);
  // The same with external string `number` (nothing for 0).
  int AttachWithTextIndex(ui::SkinBackBuffer* buffer, int number);

 private:
  void SetupLook(ui::SkinBackBuffer* buffer);
};

class CMissionTextDlg : public CInGameMenuDlg {
 public:
  CMissionTextDlg(platform::Window* panel, std::string texts);
  int OnInitDialog() override;
  CMissionTextList& List() { return list_; }

 protected:
  bool OnControlCommand(int id, int code) override;

 private:
  std::string texts_;
  ui::CSkinLabel title_;
  ui::CSkinTextButton cancel_;
  CMissionTextList list_;
};

}  // namespace screens
