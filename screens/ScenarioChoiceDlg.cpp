/*
 * Lets the host browse maps, previews the selected one and keeps its folder and file name once it
 * is confirmed. The constructor stores the start folder and pattern and binds the controls;
 * OnInitDialog then hands both to the list, which also gets the folder line. List notifications
 * arrive in OnControlCommand and lead to ShowNotes or Choose, which both call ReadChoice to renew
 * the stored names. Result().accepted is the gate: while it is unset, the three getters return 0
 * and leave their argument untouched.
 */
#include "screens/ScenarioChoiceDlg.h"

#include <initializer_list>

#include "data/DataFolders.h"
#include "data/TextFormat.h"
#include "net/NetMessages.h"
#include "platform/Paths.h"
#include "ui/DialogTemplate.h"

namespace screens {

namespace {

using ui::DialogItem;
using ui::DialogItemClass;

// A static object, so its constructor runs at start-up. Each id here has a BindItem call in the
// dialog's constructor; the two have to change together.
const ui::DialogTemplateRegistrar kRegistrar(ui::DialogTemplate{
    scenario::kTemplate,
    "",
    0,
    0,
    kStartScreenWidth,
    kStartScreenHeight,
    {
        DialogItem{kTitleLabelId, DialogItemClass::Static, "_80", 36, 16, 728, 28},
        DialogItem{scenario::kFolderLine, DialogItemClass::Static, "FOLDER", 51, 59, 698, 35},
        DialogItem{scenario::kGames, DialogItemClass::ListBox, "GAMES LIST", 51, 94, 698, 303},
        DialogItem{scenario::kNotes, DialogItemClass::ListBox, "NOTES", 51, 428, 698, 99},
        DialogItem{ui::kIdOk, DialogItemClass::Button, "_23", 314, 548, 172, 35},
        DialogItem{ui::kIdCancel, DialogItemClass::Button, "_56", 578, 548, 172, 35},
    }});

// External strings: a map's notes, a map that cannot be read.
constexpr int kStrNotes = 28, kStrNotesUnreadable = 29;

}  // namespace

CScenarioDlg::CScenarioDlg(CGameSession* session, platform::Window* parent, std::string_view folder,
                           std::string_view extension)
    : CNetStartScreenDlg(scenario::kTemplate, parent, 0, session),
      startFolder_(folder.empty() ? GetInstallFolder() : std::string(folder)),
      pattern_(extension) {
  BindItem(kTitleLabelId, &title);
  BindItem(scenario::kFolderLine, &folderLine);
  BindItem(scenario::kGames, &games);
  BindItem(scenario::kNotes, &notes);
  BindItem(ui::kIdOk, &ok);
  BindItem(ui::kIdCancel, &back);
}

int CScenarioDlg::OnInitDialog() {
  CStartScreenDlg::OnInitDialog();
  ui::SkinBackBuffer* b = BackBufferPtr();
  SetupStartTitle(title, b);
  folderLine.Setup(b);
  games.Setup(b, &folderLine, startFolder_, pattern_);
  notes.Setup(b, nullptr);
  SetupSmallStartButton(ok, b);
  SetupSmallStartButton(back, b);
  // The list has been given its start folder by now, and nothing below reads this member again.
  startFolder_.clear();
  for (ui::CSkinCtrl* c : std::initializer_list<ui::CSkinCtrl*>{&title, &folderLine, &games, &notes, &ok, &back})
    AddControl(c);
  Attach(true);
  EnableCancel(1);
  return 1;
}

// Clears both names first, so a failed read leaves no name of an earlier map behind. Previews come
// through here too, so the members may hold a mere selection until Result().accepted is set.
bool CScenarioDlg::ReadChoice() {
  chosenFolder_.clear();
  chosenFile_.clear();
  return games.GetFolder(chosenFolder_) && games.GetSelectedFile(chosenFile_) && !chosenFolder_.empty() &&
         !chosenFile_.empty();
}

// The read has to come before the comparison, because ReadScenarioPlayers is what puts the map's
// player count into Result(). With a count above kMaxLobbyRows the dialog simply stays open.
void CScenarioDlg::Choose() {
  if (!ReadChoice()) return;
  // A map with more players than a lobby has rows cannot be played here.
  if (ReadScenarioPlayers(platform::ResolveAnyPath(JoinGamePath(chosenFolder_, chosenFile_))) &&
      Result().playerCount > kMaxLobbyRows)
    return;
  Result().accepted = 1;
  EndDialog(ui::kIdOk);
}

void CScenarioDlg::ShowNotes() {
  if (!ReadChoice()) return;
  std::string text;
  if (ReadScenarioPlayers(platform::ResolveAnyPath(JoinGamePath(chosenFolder_, chosenFile_)))) {
    const ui::MenuResultBlock& r = Result();
    // The description stays out of this screen's notes.
    text = data::FormatText(NetText(kStrNotes), {chosenFile_, r.mapWidth, r.mapHeight, r.playerCount, ""});
  } else {
    text = data::FormatText(NetText(kStrNotesUnreadable), {chosenFile_});
  }
  notes.SetText(text.c_str(), 1);
}

bool CScenarioDlg::OnControlCommand(int id, int code) {
  switch (id) {
    case ui::kIdOk:
      Choose();
      return true;
    case ui::kIdCancel:
      OnCancel();
      return true;
    case scenario::kGames:
      // A chosen file ends the screen just as OK does; a selected one only renews the notes.
      if (code == ui::fln::kFileChosen) Choose();
      if (code == ui::fln::kFileSelected) ShowNotes();
      return true;
    default:
      return false;
  }
}

int CScenarioDlg::GetFileName(std::string& out) {
  if (!Result().accepted) return 0;
  out = chosenFile_;
  return 1;
}

int CScenarioDlg::GetPath(std::string& out) {
  if (!Result().accepted) return 0;
  out = JoinGamePath(chosenFolder_, chosenFile_);
  return 1;
}

int CScenarioDlg::GetFolder(std::string& out) {
  if (!Result().accepted) return 0;
  out = chosenFolder_;
  return 1;
}

}  // namespace screens
