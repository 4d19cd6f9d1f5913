/*
 * Runs a games list under any of three templates that differ only in id and title. The list
 * control reports selections and choices to OnControlCommand, and each action first calls
 * ReadChoice to fetch the current folder and file into the chosen fields. Selecting shows the
 * map's notes, deleting asks first and then lists the folder again, and choosing marks the result
 * accepted and ends the dialog. The accessors depend on that mark, since the chosen fields also
 * change during plain browsing.
 */
#include "screens/GameListDlg.h"

#include <filesystem>
#include <initializer_list>

#include "data/DataFolders.h"
#include "data/ExternalStrings.h"
#include "data/TextFormat.h"
#include "platform/Paths.h"
#include "ui/DialogTemplate.h"
#include "ui/SkinMessageBox.h"

namespace screens {

namespace {

using ui::DialogItem;
using ui::DialogItemClass;

// External strings: the delete question and the notes of a map that reads
// or does not.
constexpr int kStrDeleteQuestion = 2;
constexpr int kStrNotes = 28;
constexpr int kStrNotesUnreadable = 29;
constexpr int kYes = 6;

ui::DialogTemplate GameListTemplate(int id, const char* titleCaption) {
  return ui::DialogTemplate{id,
                            "",
                            0,
                            0,
                            kStartScreenWidth,
                            kStartScreenHeight,
                            {
                                DialogItem{kTitleLabelId, DialogItemClass::Static, titleCaption, 36, 18, 728, 23},
                                DialogItem{gamelist::kFolderLine, DialogItemClass::Static, "FOLDER", 51, 59, 698, 35},
                                DialogItem{gamelist::kGames, DialogItemClass::ListBox, "GAMES LIST", 51, 94, 698, 303},
                                DialogItem{gamelist::kNotes, DialogItemClass::ListBox, "NOTES", 51, 411, 698, 99},
                                DialogItem{gamelist::kChoose, DialogItemClass::Button, "_76", 52, 542, 172, 35},
                                DialogItem{gamelist::kDelete, DialogItemClass::Button, "_75", 313, 542, 172, 35},
                                DialogItem{ui::kIdCancel, DialogItemClass::Button, "_95", 575, 542, 172, 35},
                            }};
}

const ui::DialogTemplateRegistrar kDiscRegistrar(GameListTemplate(kDiscGamesTemplate, "_66"));
const ui::DialogTemplateRegistrar kCustomRegistrar(GameListTemplate(kCustomGamesTemplate, "_94"));
const ui::DialogTemplateRegistrar kThirdRegistrar(GameListTemplate(kThirdGamesTemplate, "_96"));

// Empty when no string table is available.
std::string ExternalString(int number) {
  std::string text;
  if (auto* strings = data::ExternalStrings()) strings->GetString(number, text);
  return text;
}

}  // namespace

// The start folder is only stored here; the list gets it in OnInitDialog, once there is a back
// buffer to attach to.
CGameListDlg::CGameListDlg(int templateId, platform::Window* parent, std::string_view folder, std::string_view patterns,
                           int present)
    : CStartScreenDlg(templateId, parent, present),
      startFolder_(folder.empty() ? GetInstallFolder() : std::string(folder)),
      patterns_(patterns) {
  BindItem(kTitleLabelId, &title);
  BindItem(gamelist::kFolderLine, &folderLine);
  BindItem(gamelist::kGames, &games);
  BindItem(gamelist::kNotes, &notes);
  BindItem(gamelist::kChoose, &choose);
  BindItem(gamelist::kDelete, &erase);
  BindItem(ui::kIdCancel, &back);
}

int CGameListDlg::OnInitDialog() {
  CStartScreenDlg::OnInitDialog();
  ui::SkinBackBuffer* b = BackBufferPtr();
  SetupStartTitle(title, b);
  notes.Setup(b, nullptr, CStartNotesBox::kGamesListArrowTop);
  // Set up before the games list, which is handed a pointer to it.
  folderLine.Setup(b);
  games.Setup(b, &folderLine, startFolder_, patterns_);
  for (ui::CSkinTextButton* button : {&choose, &erase, &back}) SetupSmallStartButton(*button, b);
  // Used up: from here on the folder is asked from the games list.
  startFolder_.clear();
  for (ui::CSkinCtrl* c :
       std::initializer_list<ui::CSkinCtrl*>{&title, &games, &notes, &choose, &erase, &back, &folderLine})
    AddControl(c);
  EnableCancel(1);
  return 1;
}

// Gives the path as joined, not resolved to a native one; ShowNotes and DeleteChosen resolve it
// themselves before touching the disk.
int CGameListDlg::GetPath(std::string& out) {
  if (!Result().accepted) return 0;
  out = ChosenPath();
  return 1;
}

int CGameListDlg::GetFileName(std::string& out) {
  if (!Result().accepted) return 0;
  out = chosenFile_;
  return 1;
}

int CGameListDlg::GetFolder(std::string& out) {
  if (!Result().accepted) return 0;
  out = chosenFolder_;
  return 1;
}

std::string CGameListDlg::ChosenPath() const { return JoinGamePath(chosenFolder_, chosenFile_); }

bool CGameListDlg::OnControlCommand(int id, int code) {
  switch (id) {
    case ui::kIdCancel:
      OnCancel();
      return true;
    case gamelist::kChoose:
      Choose();
      return true;
    case gamelist::kDelete:
      DeleteChosen();
      return true;
    case gamelist::kGames:
      // Codes other than these two are still reported as handled.
      if (code == ui::fln::kFileChosen) Choose();
      if (code == ui::fln::kFileSelected) ShowNotes();
      return true;
    default:
      return false;
  }
}

bool CGameListDlg::ReadChoice() {
  // Cleared first so that a failed read cannot leave the previous map's folder or file behind. The
  // folder is read before the file, so after a failure the folder alone may be filled; callers
  // must go by the return value.
  chosenFolder_.clear();
  chosenFile_.clear();
  return games.GetFolder(chosenFolder_) && games.GetSelectedFile(chosenFile_) && !chosenFolder_.empty() &&
         !chosenFile_.empty();
}

void CGameListDlg::Choose() {
  if (!ReadChoice()) return;
  // Set directly after a successful read, so the accessors see exactly the folder and file that
  // were chosen.
  Result().accepted = 1;
  EndDialog(gamelist::kChoose);
}

void CGameListDlg::ShowNotes() {
  if (!ReadChoice()) return;
  std::string text;
  // A successful read leaves the map's size, player count and description in the base dialog,
  // where the text below picks them up. If it fails, the note names only the file.
  if (ReadScenarioPlayers(platform::ResolveAnyPath(ChosenPath()))) {
    const ui::MenuResultBlock& r = Result();
    text = data::FormatText(ExternalString(kStrNotes),
                            {chosenFile_, r.mapWidth, r.mapHeight, r.playerCount, ScenarioDescription()});
  } else {
    text = data::FormatText(ExternalString(kStrNotesUnreadable), {chosenFile_});
  }
  notes.SetText(text.c_str(), 1);
}

void CGameListDlg::DeleteChosen() {
  if (!ReadChoice()) return;
  // Resolved before the question, so the file removed is the one that was asked about.
  const std::filesystem::path path = platform::ResolveAnyPath(ChosenPath());
  if (!platform::FileExists(path)) return;  // vanished since the listing: no question
  const std::string question = data::FormatText(ExternalString(kStrDeleteQuestion), {chosenFile_});
  ui::CSkinMessageBox box(this, question, ui::CSkinMessageBox::kYesNo, "MBTil1");
  if (box.DoModal() != kYes) return;
  std::error_code ec;
  // The error_code overload does not throw when the file cannot be removed.
  std::filesystem::remove(path, ec);  // not reported: the list shows what is left
  // Setting the same folder again makes the list read it afresh, whether or not the removal
  // worked.
  games.SetFolder(chosenFolder_, 1);
}

}  // namespace screens
