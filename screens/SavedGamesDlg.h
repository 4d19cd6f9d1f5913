#pragma once
// What the save and load menus share: the saved games of the saved-games
// folder in a list that never leaves that folder, the folder line, OK,
// delete and Cancel. A confirmed choice ends the menu (save 1148, load
// 1127) and leaves its full path for the runner; Cancel ends it with 2.

#include <string>
#include <string_view>

#include "screens/FolderLabel.h"
#include "screens/GameMenu.h"
#include "screens/StartControls.h"

namespace screens {

namespace savedgames {
constexpr int kGames = 1140;
constexpr int kFolder = 1144;
constexpr int kDelete = 1126;
constexpr int kName = 1143;
constexpr int kSaveResult = 1148;
constexpr int kLoadResult = 1127;
// External strings: the replace question and the delete question.
constexpr int kReplaceQuestion = 0;
constexpr int kDeleteQuestion = 2;
constexpr size_t kQuestionCapacity = 256;
}  // namespace savedgames

// The name a player typed as a bare file name: "\", "/", ":" and control
// characters dropped, then blanks and dots trimmed at both ends (empty when
// nothing is left), so a saved game stays in its folder.
std::string BareSaveName(std::string_view typed);

class CSavedGamesList : public CMapFileList {
 public:
  CSavedGamesList() : CMapFileList(1) {}
  // Rooted at `folder` (confined: ".." stops there); files "*." + extension.
  int Setup(ui::SkinBackBuffer* buffer, CFolderLabel* label, std::string_view folder, std::string_view extension);
  const std::string& DefaultExtension() const { return extension_; }

 private:
  std::string extension_;
};

class CSavedGamesDlg : public CInGameMenuDlg {
 public:
  // An empty folder means the install folder.
  CSavedGamesDlg(int templateId, platform::Window* panel, std::string_view folder, std::string_view extension);
  int OnInitDialog() override;

  // After a confirmed choice: the folder, "\" unless it ends with one, and
  // the file name; false (and `out` untouched) otherwise.
  bool GetFullPath(std::string& out) const;
  bool GetFileName(std::string& out) const;
  bool GetFolder(std::string& out) const;

  ui::CSkinLabel title;
  ui::CSkinTextButton ok, erase, cancel;
  CSavedGamesList games;
  CFolderLabel folderLine;

 protected:
  bool OnControlCommand(int id, int code) override;
  // Enter is the OK button.
  void OnOK() override { Confirm(); }
  virtual void Confirm() = 0;
  // A row of the list chosen by the mouse or confirmed by a double click.
  virtual void OnRowSelected() {}
  // Ends the menu with the choice.
  void Choose(const std::string& folder, const std::string& name, int result);
  // The question box: 6 yes, 7 no.
  int Ask(int stringNumber, const std::string& name);
  void DeleteSelected();

  std::string fileName_;
  std::string extension_;

 private:
  std::string chosenFolder_;
  std::string startFolder_;
  int chosen_ = 0;
};

}  // namespace screens
