#include "ui/SkinFileList.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "data/DataFolders.h"
#include "data/ExternalStrings.h"
#include "platform/Paths.h"
#include "ui/SkinImage.h"
#include "ui/WaitCursor.h"

namespace ui {

namespace {
constexpr int kRootListTitle = 5;  // external string: the title of the list of roots
constexpr uint32_t kFolderData = static_cast<uint32_t>(filekind::kFolder) << 16;
constexpr uint32_t kFileData = static_cast<uint32_t>(filekind::kFile) << 16;
constexpr int kFirstRootCode = 'A';  // root rows carry a code from 65 up, as drive rows did

std::string Trimmed(std::string_view path) {
  std::string p(path);
  while (p.size() > 1 && (p.back() == '/' || p.back() == '\\')) p.pop_back();
  return p;
}

std::string LastComponent(std::string_view path) {
  const size_t at = path.find_last_of('/');
  if (at == std::string_view::npos || at + 1 >= path.size()) return std::string(path);
  return std::string(path.substr(at + 1));
}

// A name the list may append to a folder: no separator, not "." or "..".
bool IsPlainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

// Every component after the root is a plain name.
bool PlainBelow(std::string_view rest) {
  size_t start = 0;
  while (start <= rest.size()) {
    const size_t end = rest.find('/', start);
    const std::string_view part =
        rest.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (!IsPlainName(part)) return false;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return true;
}

const char* IconForKind(int kind) {
  switch (kind) {
    case filekind::kRootList:
      return "StrtIc09";
    case filekind::kFolder:
      return "StrtIc10";
    case filekind::kRemovable:
      return "StrtIc15";
    case filekind::kRemovableOther:
      return "StrtIc16";
    case filekind::kNetwork:
      return "StrtIc13";
    case filekind::kCdRom:
      return "StrtIc03";
    default:
      return "StrtIc12";
  }
}
}  // namespace

std::vector<FileListRoot> DefaultFileListRoots() {
  std::vector<FileListRoot> roots;
  auto add = [&](std::string_view path) {
    std::string p = Trimmed(path);
    if (p.empty()) return;
    for (const FileListRoot& r : roots)
      if (r.path == p) return;
    roots.push_back({p, LastComponent(p)});
  };
  add(GetInstallFolder());
  if (const char* home = std::getenv("HOME")) add(home);
  return roots;
}

bool MatchFilePattern(std::string_view pattern, std::string_view name) {
  if (pattern == "*.*") return true;
  // Iterative wildcard match with one back-track point.
  size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || std::tolower(static_cast<unsigned char>(pattern[p])) ==
                                                        std::tolower(static_cast<unsigned char>(name[n])))) {
      ++p, ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

CSkinFileList::CSkinFileList() : roots_(DefaultFileListRoots()) {
  SetTypeCode(skintype::kFileList);
  SetTitleAndKind();  // the list of roots
}

int CSkinFileList::RootIndexOf(std::string_view path) const {
  for (size_t i = 0; i < roots_.size(); ++i)
    if (roots_[i].path == path) return static_cast<int>(i);
  return -1;
}

int CSkinFileList::RootHolding(std::string_view path) const {
  for (size_t i = 0; i < roots_.size(); ++i) {
    const std::string& r = roots_[i].path;
    if (path == r) return static_cast<int>(i);
    const std::string prefix = r == "/" ? r : r + "/";
    if (path.size() > prefix.size() && path.substr(0, prefix.size()) == prefix &&
        PlainBelow(path.substr(prefix.size())))
      return static_cast<int>(i);
  }
  return -1;
}

void CSkinFileList::SetTitleAndKind() {
  if (folder_.empty()) {
    title_.clear();
    if (auto* strings = data::ExternalStrings()) strings->GetString(kRootListTitle, title_);
    kind_ = filekind::kRootList;
  } else if (const int root = RootIndexOf(folder_); root >= 0) {
    const FileListRoot& r = roots_[static_cast<size_t>(root)];
    title_ = r.confined ? r.label : r.label + " (" + folder_ + ")";
    kind_ = r.confined ? filekind::kFolder : filekind::kFixed;
  } else {
    title_ = LastComponent(folder_);
    kind_ = filekind::kFolder;
  }
}

void CSkinFileList::SetPathControl(CSkinImageLabel* control, int refresh, int redraw) {
  pathControl_ = control;
  if (refresh) UpdatePathControl(redraw);
}

int CSkinFileList::SetFolder(std::string_view path, int read) {
  const std::string p = Trimmed(path);
  if (!p.empty() && RootHolding(p) < 0) return 0;  // never above or beside the roots
  folder_ = p;
  SetTitleAndKind();
  if (read) ReadFolder();
  return 1;
}

void CSkinFileList::SetFilter(std::string_view pattern) {
  patterns_.clear();
  if (!pattern.empty()) patterns_.emplace_back(pattern.substr(0, kMaxPatternLength));
}

int CSkinFileList::AddFilter(std::string_view pattern) {
  if (static_cast<int>(patterns_.size()) >= kMaxPatterns) return 0;
  patterns_.emplace_back(pattern.substr(0, kMaxPatternLength));
  return 1;
}

int CSkinFileList::ReadFolder() {
  const WaitCursor wait;
  busy_ = 1;
  ResetContent(1);
  if (folder_.empty()) {
    for (size_t i = 0; i < roots_.size(); ++i) {
      const FileListRoot& r = roots_[i];
      if (!platform::DirectoryExists(r.path)) continue;  // a root that cannot be read is not listed
      const int index =
          AddItem(r.label + " (" + r.path + ")", IconForKind(filekind::kFixed), kListColour, kListColour, 1);
      SetItemData(index, static_cast<uint32_t>(filekind::kFixed) << 16 | static_cast<uint32_t>(kFirstRootCode + i));
    }
  } else {
    const bool readable = platform::DirectoryExists(folder_);
    const std::vector<platform::DirEntry> entries =
        readable ? platform::ListDirectory(folder_) : std::vector<platform::DirEntry>{};
    std::vector<std::string> folders, files;
    for (const platform::DirEntry& e : entries) {
      if (e.name.empty() || e.name[0] == '.') continue;  // hidden entries stay hidden
      if (e.isDirectory) {
        folders.push_back(e.name);
      } else {
        for (const std::string& pattern : patterns_)
          if (MatchFilePattern(pattern, e.name)) files.push_back(e.name);  // once per matching pattern
      }
    }
    auto less = [](const std::string& a, const std::string& b) { return CompareNoCase(a, b) < 0; };
    std::stable_sort(folders.begin(), folders.end(), less);
    std::stable_sort(files.begin(), files.end(), less);
    if (readable) {
      const int up = AddItem("..", "StrtIc11", kListColour, kListColour, 1);
      SetItemData(up, kFolderData);
      for (const std::string& name : folders)
        SetItemData(AddItem(name, "StrtIc02", kListColour, kListColour, 1), kFolderData);
    }
    for (const std::string& name : files) {
      const int index = AddFile(name, "StrtIc08");
      if (index >= 0) SetItemData(index, kFileData);
    }
  }
  UpdatePathControl(1);
  busy_ = 0;
  return 1;
}

int CSkinFileList::AddFile(std::string_view name, std::string_view icon) {
  return AddItem(name, icon, kListColour, kListColour, 1);
}

int CSkinFileList::GetSelectedFile(std::string& out) const {
  uint32_t data = 0;
  if (!GetItemData(sel_, data) || (data >> 16) != filekind::kFile) return 0;
  return GetText(sel_, out);
}

int CSkinFileList::GoUp() {
  if (folder_.empty()) return 0;
  if (const int root = RootIndexOf(folder_); root >= 0) {
    if (roots_[static_cast<size_t>(root)].confined) return 0;
    folder_.clear();
  } else {
    const size_t at = folder_.find_last_of('/');
    if (at == std::string::npos) return 0;
    folder_ = at == 0 ? std::string("/") : folder_.substr(0, at);
    if (RootHolding(folder_) < 0) folder_.clear();  // cannot happen below a root; never leave the roots
  }
  SetTitleAndKind();
  return 1;
}

int CSkinFileList::EnterFolder(std::string_view name) {
  if (folder_.empty() || !IsPlainName(name)) return 0;
  if (folder_.back() != '/') folder_ += '/';
  folder_ += name;
  title_ = std::string(name);
  return 1;
}

void CSkinFileList::UpdatePathControl(int redraw) {
  if (!pathControl_) return;
  if (kind_ != filekind::kFile) pathControl_->SetOverlayBitmap(IconForKind(kind_), 0);
  pathControl_->CSkinCtrl::SetText(title_, redraw, 1);
}

void CSkinFileList::DrawItem(const SkinListItem& item, int row) {
  if (showExtensions) {
    CSkinListBox::DrawItem(item, row);
    return;
  }
  const size_t dot = item.text.find('.');
  DrawItemText(item, row, std::string_view(item.text).substr(0, dot));
}

void CSkinFileList::NotifyIfFileSelected(int previous) {
  uint32_t data = 0;
  if (sel_ != previous && GetItemData(sel_, data) && (data >> 16) == filekind::kFile) Notify(fln::kFileSelected);
}

void CSkinFileList::OnButtonDown(platform::Point p) {
  const int previous = sel_;
  CSkinListBox::OnButtonDown(p);
  NotifyIfFileSelected(previous);
}

void CSkinFileList::OnMove(platform::Point p) {
  const int previous = sel_;
  CSkinListBox::OnMove(p);
  NotifyIfFileSelected(previous);
}

void CSkinFileList::OnDoubleClick(platform::Point p) {
  const int row = RowAt(p);
  if (row >= 0 && !rowPressed_ && !busy_ && GetItem(top_ + row)) {
    const int index = top_ + row;
    MarkSelection(index);
    const SkinListItem& item = *GetItem(index);
    const uint32_t data = item.data;
    const int kind = static_cast<int>(data >> 16);
    const int code = static_cast<int>(data & 0xFFFF);
    if (code >= kFirstRootCode) {
      const size_t root = static_cast<size_t>(code - kFirstRootCode);
      if (root < roots_.size()) {
        folder_ = roots_[root].path;
        title_ = item.text;
        kind_ = kind;
        ReadFolder();
      }
    } else if (kind != filekind::kFolder) {
      Notify(fln::kFileChosen);
    } else {
      const std::string name = item.text;  // the rows are rebuilt below
      const int moved = name == ".." ? GoUp() : EnterFolder(name);
      if (moved) {
        if (name != "..") kind_ = filekind::kFolder;
        ReadFolder();
      }
    }
  }
  PressTrackOrArrows(p);
}

}  // namespace ui
