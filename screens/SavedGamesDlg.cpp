/*
 * Holds what the save and load menus share: their templates, the filtered file list, and the
 * commands to confirm, cancel and delete. List and button events end up in Confirm and
 * OnRowSelected, which a derived menu can override. A choice is finished by Choose, which stores
 * folder and name and ends the dialog; until then the three getters return false.
 */
#include "screens/SavedGamesDlg.h"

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
using namespace savedgames;

constexpr int kWidth = 464, kHeight = 376;
constexpr size_t kMaxExtension = 5;  // "*." and the part fit a 7-character pattern
constexpr int kYes = 6;

ui::DialogTemplate SavedGamesTemplate(int id, bool save) {
  ui::DialogTemplate t{id,
                       "",
                       0,
                       0,
                       kWidth,
                       kHeight,
                       {
                           DialogItem{ingame::kTitleId, DialogItemClass::Static, save ? "_58" : "_101", 12, 8, 440, 30},
                           DialogItem{kFolder, DialogItemClass::Static, "FOLDER", 16, 42, 432, 30},
                           DialogItem{kGames, DialogItemClass::ListBox, "GAMES LIST", 16, 76, 432, 227},
                           DialogItem{ui::kIdOk, DialogItemClass::Button, save ? "_138" : "_76", 16, 340, 120, 28},
                           DialogItem{kDelete, DialogItemClass::Button, "_75", 172, 340, 120, 28},
                           DialogItem{ui::kIdCancel, DialogItemClass::Button, save ? "_56" : "_95", 328, 340, 120, 28},
                       }};
  // Only the save menu has the name field, fitted between the list's end at 303 and the buttons at
  // 340.
  if (save) t.items.push_back(DialogItem{kName, DialogItemClass::Button, "_100", 16, 306, 432, 28});
  return t;
}

const ui::DialogTemplateRegistrar kSaveRegistrar(SavedGamesTemplate(ingame::kSaveTemplate, true));
const ui::DialogTemplateRegistrar kLoadRegistrar(SavedGamesTemplate(ingame::kLoadTemplate, false));

std::string ExternalString(int number) {
  std::string text;
  if (auto* strings = data::ExternalStrings()) strings->GetString(number, text);
  return text;
}

}  // namespace

// Reduces typed text to a single path component by dropping separators, colons and control
// characters, then trimming spaces and dots at both ends. For example, "../maps/alpha" first
// becomes "..mapsalpha" and then "mapsalpha". Dots and spaces inside the name stay.
std::string BareSaveName(std::string_view typed) {
  std::string name;
  for (char c : typed) {
    // Where char is signed, bytes from 0x80 up are negative and would pass for control characters
    // without this cast.
    const auto u = static_cast<unsigned char>(c);
    if (c == '\\' || c == '/' || c == ':' || u < 0x20 || u == 0x7F) continue;
    name += c;
  }
  const size_t first = name.find_first_not_of(" .");
  // Empty input, or nothing but spaces and dots, gives an empty name, which the save menu's
  // Confirm takes as no name.
  if (first == std::string::npos) return {};
  const size_t last = name.find_last_not_of(" .");
  // For " .alpha. " first is 2 and last is 6, so the length is 5.
  return name.substr(first, last - first + 1);
}

int CSavedGamesList::Setup(ui::SkinBackBuffer* buffer, CFolderLabel* label, std::string_view folder,
                           std::string_view extension) {
  // Longer extensions are cut to five characters: "terrain" becomes "terra".
  extension_ = std::string(extension.substr(0, kMaxExtension));
  Attach(buffer, "MenBox2", "ItfThbVU", "ItfArVSU", "ItfArVAU", "ItfThbVD", "ItfArVSD", "ItfArVAD");
  CreateFont("Arial", 11, false, true);
  SetTextColor(ingame::kButtonColour);
  SetSelTextColor(0xFFFF);
  SetRowsRect({0, 0, 418, 223});
  SetRowOffsets(14, 13, 8);
  SetRowGap(14);
  SetThumbTrack({418, 17, 430, 197});
  SetArrowPositions({418, 5}, {418, 201});
  UpdateLayout(0);
  SetAlignFlags(ui::align::kBackground, 0);
  showExtensions = 0;
  // The filter and the roots are set before SetFolder, so the first listing already follows them.
  SetFilter("*." + extension_);
  SetPathControl(label, 0, 0);
  // Rooted at the saved-games folder: loading and deleting never leave it.
  SetRoots(ConfinedRoots(folder));
  // Relies on at least one root, since front() needs a container that is not empty. Starting from
  // the root itself keeps the shown folder and the confinement in agreement.
  SetFolder(GetRoots().front().path, 1);
  StartScrollTimer();
  return 1;
}

// An empty extension becomes TER and an empty folder the install folder. Both wait in members
// until OnInitDialog passes them to the list.
CSavedGamesDlg::CSavedGamesDlg(int templateId, platform::Window* panel, std::string_view folder,
                               std::string_view extension)
    : CInGameMenuDlg(templateId, panel),
      extension_(extension.empty() ? std::string("TER") : std::string(extension)),
      startFolder_(folder.empty() ? GetInstallFolder() : std::string(folder)) {
  BindItem(ingame::kTitleId, &title);
  BindItem(ui::kIdOk, &ok);
  BindItem(kDelete, &erase);
  BindItem(ui::kIdCancel, &cancel);
  BindItem(kGames, &games);
  BindItem(kFolder, &folderLine);
}

int CSavedGamesDlg::OnInitDialog() {
  CInGameMenuDlg::OnInitDialog();
  SetBackgroundImage("MenFond2");
  ui::SkinBackBuffer* b = BackBufferPtr();
  SetupMenuTitle(title, b);
  folderLine.Setup(b);
  games.Setup(b, &folderLine, startFolder_, extension_);
  startFolder_.clear();
  for (ui::CSkinTextButton* button : {&ok, &erase, &cancel}) SetupMenuButton(*button, b, "MenBt3U", "MenBt3D");
  for (ui::CSkinCtrl* c : std::initializer_list<ui::CSkinCtrl*>{&title, &folderLine, &games, &ok, &erase, &cancel})
    AddControl(c);
  EnableOK(1);
  EnableCancel(1);
  return 1;
}

bool CSavedGamesDlg::GetFullPath(std::string& out) const {
  // The flag is tested, not the name, because fileName_ can hold the map's name before anything is
  // chosen. On false, out is left as it was.
  if (!chosen_) return false;
  out = JoinGamePath(chosenFolder_, fileName_);
  return true;
}

bool CSavedGamesDlg::GetFileName(std::string& out) const {
  if (!chosen_) return false;
  out = fileName_;
  return true;
}

bool CSavedGamesDlg::GetFolder(std::string& out) const {
  if (!chosen_) return false;
  out = chosenFolder_;
  return true;
}

bool CSavedGamesDlg::OnControlCommand(int id, int code) {
  switch (id) {
    case ui::kIdOk:
      if (code == ui::bn::kClicked) Confirm();
      // A known id counts as handled whatever its code, so other notifications from these controls
      // stop here too.
      return true;
    case ui::kIdCancel:
      if (code == ui::bn::kClicked) OnCancel();
      return true;
    case kDelete:
      if (code == ui::bn::kClicked) DeleteSelected();
      return true;
    case kGames:
      // A chosen file acts like the OK button, while a selected one only tells the derived menu.
      if (code == ui::fln::kFileChosen) Confirm();
      if (code == ui::fln::kFileSelected) OnRowSelected();
      return true;
    default:
      return false;
  }
}

void CSavedGamesDlg::Choose(const std::string& folder, const std::string& name, int result) {
  chosenFolder_ = folder;
  // The choice is stored before EndDialog, so the getters can answer as soon as the dialog ends.
  fileName_ = name;
  chosen_ = 1;
  Result().accepted = 1;
  EndDialog(result);
}

int CSavedGamesDlg::Ask(int stringNumber, const std::string& name) {
  // The text is data: filled through the checked formatter, never as a format.
  const std::string question = data::FormatTextCut(kQuestionCapacity, ExternalString(stringNumber), {name});
  ui::CSkinMessageBox box(this, question, ui::CSkinMessageBox::kYesNo, "MBTil1");
  // Returns the box's result, which callers compare with kYes; any other value means no.
  return box.DoModal();
}

void CSavedGamesDlg::DeleteSelected() {
  std::string folder, name;
  // Without both a folder and a selected file there is nothing to delete, so no question is asked.
  if (!games.GetFolder(folder) || !games.GetSelectedFile(name) || folder.empty() || name.empty()) return;
  const std::filesystem::path path = platform::ResolveAnyPath(JoinGamePath(folder, name));
  if (!platform::FileExists(path)) return;  // vanished since the listing: no question
  if (Ask(kDeleteQuestion, name) != kYes) return;
  std::error_code ec;
  // The error_code overload reports a failed removal through ec instead of throwing.
  std::filesystem::remove(path, ec);  // a file that stays shows again in the list
  // Setting the same folder again refreshes the rows after the removal.
  games.SetFolder(folder, 1);
}

}  // namespace screens
