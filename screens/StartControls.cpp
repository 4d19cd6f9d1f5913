/*
 * Gives the shared start-screen controls their fonts, colours and geometry, and fills the file
 * lists. Each Setup attaches its skin first and returns 0 at once if that fails, before any other
 * setting is made. The two games lists then set their filters, confine themselves to one root
 * built by ConfinedRoots and open that root. For lists derived from CMapFileList, AddFile decides
 * row by row whether a map is shown and with which icon, asking the installed shell for the icon's
 * name.
 */
#include "screens/StartControls.h"

#include "data/MapFilePeek.h"
#include "platform/Paths.h"
#include "screens/ScreenSeams.h"
#include "screens/StartScreenDlg.h"

namespace screens {

namespace {

constexpr size_t kMaxExtension = 5;  // "*." and the part fit a 7-character pattern

// Only the frame differs between the lists; the thumb and arrow pictures are common to all
// callers.
bool AttachStartList(ui::CSkinListBox& list, ui::SkinBackBuffer* buffer, std::string_view frame) {
  return list.Attach(buffer, frame, "StrtThbU", "StrtArUU", "StrtArDU", "StrtThbD", "StrtArUD", "StrtArDD") != 0;
}

void SetupFolderLook(ui::CSkinImageLabel& box) {
  box.CreateFont("Arial", 20, false, true);
  box.SetTextColor(kStartRed, 0);
  box.SetTextFlags(ui::align::kVCenter);
  box.SetLeftTopMargins({16, 0});
  box.SetRightBottomMargins({8, 0});
}

// Strips separators at the end ("/" alone stays).
std::string NativeFolder(std::string_view folder) {
  std::string native = platform::ResolveAnyPath(folder).string();
  while (native.size() > 1 && (native.back() == '/' || native.back() == '\\')) native.pop_back();
  return native;
}

}  // namespace

// The part common to both set-ups. It stops short of the text and the scroll timer, which the
// callers add in that order.
int CStartNotesBox::SetupLook(ui::SkinBackBuffer* buffer, int upperArrowTop) {
  if (!AttachStartList(*this, buffer, "StrtBox2")) return 0;
  CreateFont("Arial", 12, false, true);
  SetTextColor(kStartGrey);
  SetRowsRect({0, 0, 677, 99});
  SetRowOffsets(20, 14, 8);
  SetRowGap(6);
  SetThumbTrack({677, 18, 695, 81});
  SetArrowPositions({679, upperArrowTop}, {679, 86});
  SetNoSelect(1);
  UpdateLayout(0);
  SetAlignFlags(ui::align::kBackground, 0);
  return 1;
}

int CStartNotesBox::Setup(ui::SkinBackBuffer* buffer, const char* text, int upperArrowTop) {
  if (!SetupLook(buffer, upperArrowTop)) return 0;
  SetText(text, 1);
  StartScrollTimer();
  return 1;
}

int CStartNotesBox::SetupByIndex(ui::SkinBackBuffer* buffer, int number) {
  if (!SetupLook(buffer, kUpperArrowTop)) return 0;
  if (number) SetTextByIndex(number, 1);
  StartScrollTimer();
  return 1;
}

int CStartFolderBox::Setup(ui::SkinBackBuffer* buffer) {
  if (!Attach(buffer, "StrtIc10", "StrtEBox")) return 0;
  SetupFolderLook(*this);
  return 1;
}

int CStartFolderBox2::Setup(ui::SkinBackBuffer* buffer, std::string_view overlay) {
  if (!Attach(buffer, overlay, "StrtIBox")) return 0;
  SetupFolderLook(*this);
  return 1;
}

// "maps" and "a" give "maps\a", while "maps/" and "a" give "maps/a". An empty folder gives "\a".
std::string JoinGamePath(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (path.empty() || (path.back() != '\\' && path.back() != '/')) path += '\\';
  path += name;
  return path;
}

std::vector<ui::FileListRoot> ConfinedRoots(std::string_view startFolder) {
  const std::string native = NativeFolder(startFolder);
  const size_t at = native.find_last_of('/');
  // The label is the last part of the path: "/games/maps" shows as "maps". A path without a slash,
  // or "/" itself, where nothing follows the slash, is shown whole.
  const std::string label = at == std::string::npos || at + 1 >= native.size() ? native : native.substr(at + 1);
  return {ui::FileListRoot{native, label, true}};
}

// The header is read from the file itself, so the name is first joined to the list's current
// folder. Returning -1 adds no row, which is how a list built with campaign 0 leaves out campaign
// starts. The icon passed in is ignored; with no shell installed the row gets an empty icon name.
int CMapFileList::AddFile(std::string_view name, std::string_view) {
  std::string folder;
  GetFolder(folder);
  const uint16_t campaignStart = data::MapFile_PeekHeader(platform::ResolveAnyPath(JoinGamePath(folder, name)));
  if (campaignStart && !campaign_) return -1;
  const IScreenShell* shell = ScreenShell();
  const std::string icon = shell ? shell->MapIconName(campaignStart != 0) : std::string();
  return AddItem(name, icon, ui::kListColour, ui::kListColour, 1);
}

int CStartGamesList::Setup(ui::SkinBackBuffer* buffer, CStartFolderBox* folderBox, std::string_view startFolder,
                           std::string_view patterns) {
  if (!AttachStartList(*this, buffer, "StrtBox1")) return 0;
  CreateFont("Arial", 14, false, true);
  SetTextColor(kStartRed);
  SetSelTextColor(kStartYellow);
  SetRowsRect({0, 0, 677, 303});
  SetRowOffsets(20, 20, 8);
  SetRowGap(10);
  SetThumbTrack({677, 18, 695, 285});
  SetArrowPositions({679, 4}, {679, 290});
  UpdateLayout(0);
  SetAlignFlags(ui::align::kBackground, 0);
  SetFilter("");
  size_t start = 0;
  // "abc|de" adds "*.abc" and then, from start 4, "*.de". The test is <= so that empty text, or
  // the empty part after a closing bar, still runs once and adds "*.". Each part is cut to
  // kMaxExtension characters.
  while (start <= patterns.size()) {
    const size_t bar = patterns.find('|', start);
    const std::string_view part =
        patterns.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start);
    AddFilter("*." + std::string(part.substr(0, kMaxExtension)));
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  SetPathControl(folderBox, 0, 0);
  showExtensions = 0;
  // The roots come before SetFolder because front() needs at least one, and ConfinedRoots supplies
  // exactly one. Filters, folder line and showExtensions are set earlier, so ReadFolder runs with
  // them in place.
  SetRoots(ConfinedRoots(startFolder));
  SetFolder(GetRoots().front().path, 0);
  ReadFolder();
  StartScrollTimer();
  return 1;
}

int CStartGamesList2::Setup(ui::SkinBackBuffer* buffer, std::string_view startFolder, std::string_view extension) {
  if (!AttachStartList(*this, buffer, "StrtBox3")) return 0;
  CreateFont("Arial", 18, false, false);
  SetTextColor(kStartRed);
  SetSelTextColor(kStartYellow);
  SetRowsRect({0, 0, 315, 303});
  SetRowOffsets(20, 12, 8);
  SetRowGap(6);
  SetThumbTrack({315, 18, 333, 285});
  SetArrowPositions({317, 5}, {317, 290});
  UpdateLayout(0);
  SetAlignFlags(ui::align::kBackground, 0);
  // The extension is taken as a single one: a "|" in it is not split here, unlike in
  // CStartGamesList.
  SetFilter("*." + std::string(extension.substr(0, kMaxExtension)));
  showExtensions = 0;
  SetRoots(ConfinedRoots(startFolder));
  SetFolder(GetRoots().front().path, 1);
  StartScrollTimer();
  return 1;
}

}  // namespace screens
