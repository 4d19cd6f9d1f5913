#pragma once
// The host's choice of a network game's scenario (template 227): browses
// the maps below its start folder like the games lists, shows a map's size
// and players, and hands back the chosen file. Maps with more players than
// a lobby has rows cannot be chosen.

#include <string>

#include "screens/NetScreenEvents.h"
#include "screens/StartControls.h"

namespace screens {

namespace scenario {
constexpr int kTemplate = 227;
constexpr int kFolderLine = 1144;
constexpr int kGames = 1161;
constexpr int kNotes = 1141;
}  // namespace scenario

class CScenarioDlg : public CNetStartScreenDlg {
 public:
  // An empty folder means the install folder; `extension` is the one pattern.
  CScenarioDlg(CGameSession* session, platform::Window* parent, std::string_view folder, std::string_view extension);

  int OnInitDialog() override;
  void OnOK() override { Choose(); }

  int GetFileName(std::string& out);
  int GetPath(std::string& out);
  int GetFolder(std::string& out);

  ui::CSkinLabel title;
  CStartFolderBox folderLine;
  CStartGamesList games;
  CStartNotesBox notes;
  ui::CSkinTextButton ok, back;

 protected:
  bool OnControlCommand(int id, int code) override;
  intptr_t OnNetEvent(const CSessionEvent&) override { return 0; }

 private:
  bool ReadChoice();
  void Choose();
  void ShowNotes();

  std::string startFolder_, pattern_, chosenFolder_, chosenFile_;
};

}  // namespace screens
