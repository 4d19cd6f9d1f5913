/*
 * Ties a name field to the saved-games list in both directions: picking a row fills the field, and
 * an edit notification selects the matching row. Confirm turns the typed text into a file name,
 * asks before replacing a file, and hands the result to the base class's Choose. The inherited
 * fileName_ carries the map's name until OnInitDialog and the chosen file after Choose.
 */
#include "screens/SaveGameDlg.h"

#include "platform/AsciiCase.h"
#include "platform/Paths.h"

namespace screens {

namespace {
constexpr int kYes = 6;
constexpr int kPadding = 9, kEditOffsetX = 6;
constexpr platform::ColorRef kEditColour = 0xFFFF;

// The name of a file of `folder` equal to `name` in any case, else empty.
std::string ExistingName(const std::string& folder, const std::string& name) {
  for (const platform::DirEntry& e : platform::ListDirectory(platform::ResolveAnyPath(folder)))
    if (!e.isDirectory && platform::UpperAscii(e.name) == platform::UpperAscii(name)) return e.name;
  return {};
}
}  // namespace

CSaveGameDlg::CSaveGameDlg(platform::Window* panel, std::string_view folder, std::string_view mapName,
                           std::string_view extension)
    : CSavedGamesDlg(ingame::kSaveTemplate, panel, folder, extension) {
  fileName_ = std::string(mapName);
  BindItem(savedgames::kName, &name);
}

int CSaveGameDlg::OnInitDialog() {
  CSavedGamesDlg::OnInitDialog();
  ui::SkinBackBuffer* b = BackBufferPtr();
  // The qualified names reach the button base's font and colour, which are set apart from the
  // edit's own below.
  name.CSkinTextButton::CreateFont("Arial", 12, false, true);
  name.CSkinTextButton::SetTextColor(ingame::kButtonColour);
  name.SetTextColor(kEditColour);
  name.SetEditOffset(kEditOffsetX, 0);
  name.SetCaptionPadding({0, kPadding});
  name.CreateFont("Arial", 12, false, true);
  name.Attach(b, "MenBox3", ui::kEditChildId);
  name.SetEditText(fileName_, 0);
  fileName_.clear();
  AddControl(&name);
  return 1;
}

platform::LResult CSaveGameDlg::OnMessage(uint32_t message, platform::WParam wParam, platform::LParam lParam) {
  // Before the inner edit exists, the message goes to the base class instead.
  if (message == platform::msg::kSetFocus && name.EditBox().IsCreated()) {
    name.SetFocus();
    return 0;
  }
  return CSavedGamesDlg::OnMessage(message, wParam, lParam);
}

bool CSaveGameDlg::OnControlCommand(int id, int code) {
  if (id == ui::kEditChildId && code == ui::en::kUpdate) {
    SelectTypedRow();
    return true;
  }
  return CSavedGamesDlg::OnControlCommand(id, code);
}

void CSaveGameDlg::OnRowSelected() {
  std::string text;
  if (games.GetText(games.GetCurSel(), text) != 1) return;
  // "castle.ter" gives "castle"; without a dot, find returns npos and substr keeps the whole text.
  name.SetEditText(text.substr(0, text.find('.')), 1);
}

void CSaveGameDlg::SelectTypedRow() {
  std::string typed;
  name.GetEditText(typed);
  int row = games.FindStringNoCase(typed.c_str());
  // The second try serves rows that carry the extension: "alpha" is looked up as "alpha.TER" when
  // the extension is TER.
  if (row < 0) row = games.FindStringNoCase((typed + "." + games.DefaultExtension()).c_str());
  if (row < 0) return;
  games.SetCurSel(row, 1);
  games.EnsureVisible(row);
}

void CSaveGameDlg::Confirm() {
  std::string typed;
  name.GetEditText(typed);
  // A typed name is a bare file name: a saved game stays in its folder.
  std::string file = BareSaveName(typed);
  // A name with nothing usable in it leaves the menu open.
  if (file.empty()) return;
  // A name that already has a dot keeps its own ending.
  if (file.find('.') == std::string::npos) file += "." + games.DefaultExtension();
  std::string folder;
  if (!games.GetFolder(folder) || folder.empty()) return;
  if (const std::string existing = ExistingName(folder, file); !existing.empty()) {
    // The file found, whatever its case, is the one replaced.
    file = existing;
    // Any answer but yes returns to the open menu with nothing chosen.
    if (Ask(savedgames::kReplaceQuestion, file) != kYes) return;
  }
  Choose(folder, file, savedgames::kSaveResult);
}

}  // namespace screens
