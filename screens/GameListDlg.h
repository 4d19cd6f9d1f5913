#pragma once
// The games lists of the front end: the disc games (template 202), the
// custom games (203) and a third list (204) that the front end never opens.
// The player browses the folders below the list's start folder, sees the
// notes of the selected map, may delete a map file, and chooses one; the
// accessors answer only after a choice.

#include <string>
#include <string_view>

#include "screens/StartControls.h"
#include "screens/StartScreenDlg.h"

namespace screens {

constexpr int kDiscGamesTemplate = 202;
constexpr int kCustomGamesTemplate = 203;
constexpr int kThirdGamesTemplate = 204;

namespace gamelist {
constexpr int kFolderLine = 1144;
constexpr int kGames = 1140;
constexpr int kNotes = 1141;
constexpr int kChoose = 1127;
constexpr int kDelete = 1126;
}  // namespace gamelist

class CGameListDlg : public CStartScreenDlg {
 public:
  // An empty folder means the install folder; `patterns` holds extensions
  // separated by "|".
  CGameListDlg(int templateId, platform::Window* parent, std::string_view folder, std::string_view patterns,
               int present);

  int OnInitDialog() override;

  // 1 and the chosen map's path (folder, "\" unless it ends with one, file)
  // after a choice; else 0 and `out` untouched.
  int GetPath(std::string& out);
  int GetFileName(std::string& out);
  int GetFolder(std::string& out);

  ui::CSkinLabel title;
  CStartFolderBox folderLine;
  CStartGamesList games;
  CStartNotesBox notes;
  ui::CSkinTextButton choose, erase, back;

 protected:
  bool OnControlCommand(int id, int code) override;

 private:
  // Reads the games list's folder and selected file into the chosen fields;
  // true when both are non-empty.
  bool ReadChoice();
  void Choose();
  void ShowNotes();
  void DeleteChosen();
  std::string ChosenPath() const;

  std::string startFolder_;
  std::string patterns_;
  std::string chosenFolder_, chosenFile_;
};

class CDiscGamesDlg : public CGameListDlg {
 public:
  CDiscGamesDlg(platform::Window* parent, std::string_view folder, std::string_view patterns, int present)
      : CGameListDlg(kDiscGamesTemplate, parent, folder, patterns, present) {}
};

class CCustomGamesDlg : public CGameListDlg {
 public:
  CCustomGamesDlg(platform::Window* parent, std::string_view folder, std::string_view patterns, int present)
      : CGameListDlg(kCustomGamesTemplate, parent, folder, patterns, present) {}
};

class CThirdGamesDlg : public CGameListDlg {
 public:
  CThirdGamesDlg(platform::Window* parent, std::string_view folder, std::string_view patterns, int present)
      : CGameListDlg(kThirdGamesTemplate, parent, folder, patterns, present) {}
};

}  // namespace screens
