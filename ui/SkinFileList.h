#pragma once
// A skinned list that browses the disk below a few roots: the list of
// roots (the install folder and the user's home), the sub-folders of the
// current folder with ".." first, and the files that match one of up to 16
// name patterns. A double click enters a root or a folder, goes up with
// "..", or confirms a file. The parent hears WM_COMMAND 1 (another row
// selected by the mouse), 0x20 after it when that row is a file, and 0x21
// when a file is double clicked. The list never walks above its roots.
//
// Folders are native paths ("/home/ann/Games"); the empty folder is the
// list of roots. Owners add a file name after a backslash, as the game
// builds paths, which ResolveAnyPath reads.

#include <string>
#include <string_view>
#include <vector>

#include "ui/SkinListBox.h"

namespace ui {

namespace fln {
constexpr int kFileSelected = 0x20;
constexpr int kFileChosen = 0x21;
}  // namespace fln

// Kinds of rows and folders (high 16 bits of a row's data).
namespace filekind {
constexpr int kRootList = 0;
constexpr int kFolder = 1;
constexpr int kFile = 2;
constexpr int kRemovable = 3;
constexpr int kRemovableOther = 4;
constexpr int kFixed = 5;
constexpr int kNetwork = 6;
constexpr int kCdRom = 7;
}  // namespace filekind

struct FileListRoot {
  std::string path;   // native, no separator at the end (but "/")
  std::string label;  // shown in the row: "label (path)"
  // A list confined to this folder shows it as a folder named by its label
  // and never goes up from it: ".." stays where it is.
  bool confined = false;
};

// The roots the platform offers: the install folder and the user's home.
std::vector<FileListRoot> DefaultFileListRoots();
// Windows-style name matching ('*' and '?', any case); "*.*" takes every name.
bool MatchFilePattern(std::string_view pattern, std::string_view name);

class CSkinImageLabel;

class CSkinFileList : public CSkinListBox {
 public:
  static constexpr int kMaxPatterns = 16;
  static constexpr size_t kMaxPatternLength = 7;

  CSkinFileList();

  // Replaces the roots (tests and owners that browse elsewhere).
  void SetRoots(std::vector<FileListRoot> roots) { roots_ = std::move(roots); }
  const std::vector<FileListRoot>& GetRoots() const { return roots_; }

  void SetPathControl(CSkinImageLabel* control, int refresh, int redraw);
  void ClearPathControl() { pathControl_ = nullptr; }
  // 0, and nothing changes, for a path that is neither empty nor a root or
  // a folder below one.
  int SetFolder(std::string_view path, int read);
  int ReadFolder();
  void SetFilter(std::string_view pattern);
  int AddFilter(std::string_view pattern);
  int GetPatternCount() const { return static_cast<int>(patterns_.size()); }
  int GetFolder(std::string& out) const {
    out = folder_;
    return 1;
  }
  int GetFolderTitle(std::string& out) const {
    out = title_;
    return 1;
  }
  int GetFolderKind() const { return kind_; }
  void SetRootFolder(std::string_view path) { rootFolder_ = std::string(path); }
  void GetRootFolder(std::string& out) const { out = rootFolder_; }
  int GetSelectedFile(std::string& out) const;
  // Change the folder without reading it; 0 when refused (a name that is not
  // a plain name, or up from the list of roots).
  int GoUp();
  int EnterFolder(std::string_view name);
  void UpdatePathControl(int redraw);

  // A file row; -1 leaves the file out. Subclasses check the file or pick another icon.
  virtual int AddFile(std::string_view name, std::string_view icon);
  void DrawItem(const SkinListItem& item, int row) override;

  int showExtensions = 1;
  bool IsBusy() const { return busy_ != 0; }

 protected:
  void OnButtonDown(platform::Point p) override;
  void OnMove(platform::Point p) override;
  void OnDoubleClick(platform::Point p) override;

 private:
  // The root index of a path that is a root (-1 when none).
  int RootIndexOf(std::string_view path) const;
  // The root that holds a path (itself or below), -1 when none.
  int RootHolding(std::string_view path) const;
  void SetTitleAndKind();
  void NotifyIfFileSelected(int previous);

  std::vector<FileListRoot> roots_;
  std::string folder_, title_, rootFolder_;
  int kind_ = filekind::kRootList;
  CSkinImageLabel* pathControl_ = nullptr;
  std::vector<std::string> patterns_{"*.*"};
  int busy_ = 0;
};

}  // namespace ui
