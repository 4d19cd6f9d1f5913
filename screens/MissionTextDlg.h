#pragma once
// The mission-text menu: the mission texts one row per line, and Cancel.
// Ends with 2.

#include <string>

#include "screens/TextMenuDlg.h"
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

class CMissionTextDlg : public CTextMenuDlg {
 public:
  CMissionTextDlg(platform::Window* panel, std::string texts);
  CMissionTextList& List() { return list_; }

 protected:
  ui::CSkinListBox& TextList() override { return list_; }
  void SetupList(ui::SkinBackBuffer* buffer) override { list_.AttachWithText(buffer, texts_.c_str()); }

 private:
  std::string texts_;
  CMissionTextList list_;
};

}  // namespace screens
