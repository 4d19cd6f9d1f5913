// The file list over a temporary folder: rows, filters, walking into
// folders and back up to the list of roots, never above the roots, and the
// notifications of clicks and double clicks.

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/TempDir.h"
#include "tests/ui/SkinFixtures.h"
#include "ui/SkinFileList.h"
#include "ui/SkinImage.h"

namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::string>;

// Each test gets a fresh folder tree with one root that exists, one that does not, and a folder
// outside both. The temporary folder is declared first, so it is removed only after the list is
// gone.
class FileListTest : public ::testing::Test {
 protected:
  // String 5 is the title shown for the list of roots.
  FileListTest() : strings_({{5, "Dossiers"}}) {
    root_ = (temp_.path() / "Jeux").string();
    for (const char* d : {"Jeux", "Jeux/Saves", "Jeux/maps", "Jeux/.cache", "Outside"})
      fs::create_directories(temp_.path() / d);
    // The names mix upper and lower case, a second stop and a leading stop, so that sorting,
    // patterns and hidden files each have something to get wrong.
    for (const char* f : {"Jeux/a.sav", "Jeux/B.SAV", "Jeux/my.game.sav", "Jeux/notes.txt", "Jeux/z.sav",
                          "Jeux/.hidden.sav", "Jeux/Saves/deep.sav", "Outside/secret.sav"})
      std::ofstream(temp_.path() / f) << "x";
    list_.SetRoots({{root_, "Jeux"}, {(temp_.path() / "Absent").string(), "Absent"}});
  }

  // Collects the rows in display order, so one comparison checks content, order and count.
  std::vector<std::string> RowTexts() const {
    std::vector<std::string> rows(static_cast<size_t>(list_.GetCount()));
    for (int i = 0; i < list_.GetCount(); ++i) list_.GetText(i, rows[static_cast<size_t>(i)]);
    return rows;
  }

  testsupport::TempDir temp_;
  skintest::ScopedStrings strings_;
  std::string root_;
  ui::CSkinFileList list_;
};

TEST_F(FileListTest, ShowsFoldersThenFilesOfItsPatterns) {
  // The trailing slash is dropped: the folder read back below equals the root without it.
  ASSERT_EQ(list_.SetFolder(root_ + "/", 1), 1);
  std::string folder, title;
  list_.GetFolder(folder);
  list_.GetFolderTitle(title);
  EXPECT_EQ(folder, root_);
  EXPECT_EQ(title, "Jeux (" + root_ + ")");
  EXPECT_EQ(list_.GetFolderKind(), ui::filekind::kFixed);
  // Folders come before files, and each group is sorted without regard to case, so "maps" precedes
  // "Saves" and "a.sav" precedes "B.SAV". Names that start with a stop are missing, and ".." is
  // present even at a root.
  EXPECT_EQ(RowTexts(), (Rows{"..", "maps", "Saves", "a.sav", "B.SAV", "my.game.sav", "notes.txt", "z.sav"}));
  uint32_t data = 0;
  list_.GetItemData(0, data);
  // The high 16 bits of a row's data tell its kind: 1 for the ".." row here, 2 for the file in row
  // 3 below.
  EXPECT_EQ(data, 0x10000u);
  list_.GetItemData(3, data);
  EXPECT_EQ(data, 0x20000u);

  struct Case {
    std::vector<std::string> patterns;
    Rows files;
  };
  // A file is listed once for each pattern it matches, so "a.sav" appears twice under "*.sav" with
  // "*.*" while "notes.txt" appears once. The question mark stands for one character, which leaves
  // out "my.game.sav", and an empty pattern matches no file.
  const Case cases[] = {
      {{"*.sav"}, {"a.sav", "B.SAV", "my.game.sav", "z.sav"}},
      {{"*.sav", "*.*"},
       {"a.sav", "a.sav", "B.SAV", "B.SAV", "my.game.sav", "my.game.sav", "notes.txt", "z.sav", "z.sav"}},
      {{"?.sav"}, {"a.sav", "B.SAV", "z.sav"}},
      {{""}, {}},
  };
  for (const Case& c : cases) {
    // SetFilter starts a new set of patterns, dropping those of the previous case, and AddFilter
    // extends it.
    list_.SetFilter(c.patterns[0]);
    for (size_t i = 1; i < c.patterns.size(); ++i) list_.AddFilter(c.patterns[i]);
    list_.ReadFolder();
    // The folder rows stay whatever the patterns are; these apply to files only.
    Rows want{"..", "maps", "Saves"};
    want.insert(want.end(), c.files.begin(), c.files.end());
    EXPECT_EQ(RowTexts(), want) << c.patterns[0];
  }
}

TEST_F(FileListTest, PatternsHaveALimit) {
  list_.SetFilter("*.a");
  // The loop starts at 1 because SetFilter has already used the first place. The next pattern is
  // refused and the count stays at the limit.
  for (int i = 1; i < ui::CSkinFileList::kMaxPatterns; ++i) EXPECT_EQ(list_.AddFilter("*.b"), 1);
  EXPECT_EQ(list_.AddFilter("*.c"), 0);
  EXPECT_EQ(list_.GetPatternCount(), ui::CSkinFileList::kMaxPatterns);
  EXPECT_TRUE(ui::MatchFilePattern("*.SAV", "x.sav"));
  // As in DOS, "*.*" also matches a name without a stop.
  EXPECT_TRUE(ui::MatchFilePattern("*.*", "noext"));
  EXPECT_FALSE(ui::MatchFilePattern("*.sav", "x.sa"));
  // With two stars, the first takes "XX" and the second "Y".
  EXPECT_TRUE(ui::MatchFilePattern("a*b*c", "aXXbYc"));
}

TEST_F(FileListTest, WalksIntoFoldersAndBackToTheRoots) {
  ui::CSkinImageLabel path;  // the folder line
  list_.SetPathControl(&path, 1, 0);
  // With no folder set yet, the list stands at the list of roots and the label shows its title at
  // once.
  EXPECT_EQ(path.GetText(), "Dossiers");
  list_.SetFolder(root_, 1);
  EXPECT_EQ(path.GetText(), "Jeux (" + root_ + ")");
  ASSERT_NE(path.Overlay(), nullptr);
  // Entering a folder only changes the current folder; the rows follow when ReadFolder runs.
  ASSERT_EQ(list_.EnterFolder("Saves"), 1);
  list_.ReadFolder();
  EXPECT_EQ(RowTexts(), (Rows{"..", "deep.sav"}));
  std::string title;
  list_.GetFolderTitle(title);
  // A folder below a root is titled by its bare name, while the root's own title adds its path in
  // brackets.
  EXPECT_EQ(title, "Saves");
  ASSERT_EQ(list_.GoUp(), 1);
  list_.GetFolderTitle(title);
  EXPECT_EQ(title, "Jeux (" + root_ + ")");
  ASSERT_EQ(list_.GoUp(), 1);
  list_.GetFolderTitle(title);
  EXPECT_EQ(title, "Dossiers");
  EXPECT_EQ(list_.GetFolderKind(), ui::filekind::kRootList);
  list_.ReadFolder();
  EXPECT_EQ(path.GetText(), "Dossiers");
  EXPECT_EQ(RowTexts(), (Rows{"Jeux (" + root_ + ")"}));  // a root that does not exist is not listed
  uint32_t data = 0;
  list_.GetItemData(0, data);
  // A root row keeps its kind in the high half like the others, but also uses the low half, which
  // is zero in the rows checked in the first test.
  EXPECT_EQ(data >> 16, static_cast<uint32_t>(ui::filekind::kFixed));
  EXPECT_GE(data & 0xFFFF, 65u);
  EXPECT_EQ(list_.GoUp(), 0);  // nothing above the list of roots
}

TEST_F(FileListTest, RefusesToLeaveItsRoots) {
  list_.SetFolder(root_, 1);
  const std::string outside = (temp_.path() / "Outside").string();
  // These paths include the root's parent, a sibling, and the root's name with an X added, which a
  // plain prefix comparison would let in. A "." or ".." part is refused even where, as in
  // "/./Saves", the result would lie inside the root.
  for (const std::string& path :
       {temp_.path().string(), outside, root_ + "/../Outside", root_ + "/./Saves", root_ + "X", std::string("/")}) {
    EXPECT_EQ(list_.SetFolder(path, 1), 0) << path;
  }
  std::string folder;
  list_.GetFolder(folder);
  // A refused path leaves the current folder as it was.
  EXPECT_EQ(folder, root_);
  for (const char* name : {"..", ".", "Saves/..", "../Outside", "", "a\\b"})
    EXPECT_EQ(list_.EnterFolder(name), 0) << name;
  // EnterFolder takes one plain folder name. "Saves/.." is refused although it would only lead
  // back to the root, and so are an empty name and one with a backslash.
  list_.GetFolder(folder);
  EXPECT_EQ(folder, root_);
  EXPECT_EQ(list_.SetFolder(root_ + "/Saves", 1), 1);
  // An empty path selects the list of roots.
  list_.SetFolder("", 0);
  EXPECT_EQ(list_.EnterFolder("Jeux"), 0);  // from the list of roots only a root row leads in
}

TEST_F(FileListTest, AConfinedRootIsAFolderThatDotDotNeverLeaves) {
  // The third value confines the list to this root: its title loses the path, its kind becomes an
  // ordinary folder, and there is no way up to a list of roots.
  list_.SetRoots({{root_, "Jeux", true}});
  ASSERT_EQ(list_.SetFolder(root_, 1), 1);
  std::string title, folder;
  list_.GetFolderTitle(title);
  EXPECT_EQ(title, "Jeux");
  EXPECT_EQ(list_.GetFolderKind(), ui::filekind::kFolder);
  EXPECT_EQ(RowTexts().front(), "..");
  // The ".." row is still shown, but going up from the root is refused and changes nothing.
  EXPECT_EQ(list_.GoUp(), 0);
  list_.GetFolder(folder);
  EXPECT_EQ(folder, root_);
  ASSERT_EQ(list_.EnterFolder("Saves"), 1);
  // Going up still works below the root, and stops again once the root is reached.
  ASSERT_EQ(list_.GoUp(), 1);
  list_.GetFolder(folder);
  EXPECT_EQ(folder, root_);
  EXPECT_EQ(list_.GoUp(), 0);
  EXPECT_EQ(list_.SetFolder((temp_.path() / "Outside").string(), 1), 0);
}

TEST_F(FileListTest, SelectedFileIsOnlyAFileRow) {
  list_.SetFolder(root_, 1);
  std::string name = "unchanged";
  // Nothing is selected yet, so there is no file to report.
  EXPECT_EQ(list_.GetSelectedFile(name), 0);
  list_.SetCurSel(1, 0);  // a folder
  EXPECT_EQ(list_.GetSelectedFile(name), 0);
  // Rows 0 to 2 are "..", "maps" and "Saves", so row 4 is the second file.
  list_.SetCurSel(4, 0);
  EXPECT_EQ(list_.GetSelectedFile(name), 1);
  EXPECT_EQ(name, "B.SAV");
}

// The list as a child of a window that records its commands.
class Recorder : public ui::CSkinWindow {
 public:
  std::vector<int> codes;

 protected:
  // Drops the sender's id and keeps the code, as a test has just one control whose clicks matter.
  void OnCommand(int, int code) override { codes.push_back(code); }
};

// Drives the list through real clicks and checks both the codes its parent hears and the folder it
// ends in.
TEST_F(FileListTest, ClicksAndDoubleClicksNotifyAndWalk) {
  testsupport::HeadlessScreen screen(platform::Mode565(320, 240));
  Recorder parent;
  ASSERT_TRUE(parent.Create(nullptr, {0, 0, 320, 240}, platform::ws::kPopup | platform::ws::kVisible));
  ui::SkinBackBuffer buffer;
  buffer.CreateSurfaces(320, 240);
  ASSERT_EQ(list_.Create({10, 10, 210, 230}, &parent, 300, &buffer, "", "", "", "", "", "", ""), 1);
  list_.CreateFont("Arial", 8, false, false);
  list_.SetRowsRect({0, 0, 200, 220});
  list_.SetRowGap(2);
  list_.UpdateLayout(0);
  list_.SetFolder(root_, 1);
  // Rows are clicked by their position on the screen, so all eight, numbered 0 to 7, have to fit.
  ASSERT_GE(list_.GetVisibleRows(), 8);
  // Points 2 pixels below the top of row r, using the current pitch, so the lambda follows the
  // font and the row gap.
  auto row = [&](int r) { return list_.ClientToScreen(platform::Point{20, r * list_.GetRowPitch() + 2}); };
  auto click = [&](int r) {
    screen.video().Click(row(r));
    screen.Pump();
    // Moves the simulated clock on by a second, so that the next click is not paired with this one
    // as a double click.
    screen.clock().Advance(1000);
  };
  auto doubleClick = [&](int r) {
    screen.video().Click(row(r));
    // The clock stands still between the two clicks, which makes them a double click.
    screen.video().Click(row(r));
    screen.Pump();
    screen.clock().Advance(1000);
  };
  click(3);  // a.sav
  click(1);  // maps
  // Selecting a file sends 1 and then 0x20; selecting a folder sends only 1.
  EXPECT_EQ(parent.codes, (std::vector<int>{1, 0x20, 1}));
  parent.codes.clear();
  doubleClick(4);  // B.SAV: confirmed, nothing read
  // The first click selects and reports the file as before, and the second adds 0x21 to confirm
  // it.
  EXPECT_EQ(parent.codes, (std::vector<int>{1, 0x20, 0x21}));
  // Still "..", two folders and five files: confirming a file leaves the rows alone.
  EXPECT_EQ(list_.GetCount(), 8);
  parent.codes.clear();
  doubleClick(2);  // Saves
  std::string folder;
  list_.GetFolder(folder);
  EXPECT_EQ(folder, root_ + "/Saves");
  EXPECT_EQ(RowTexts(), (Rows{"..", "deep.sav"}));
  doubleClick(0);  // ..
  doubleClick(0);  // .. again: the list of roots
  list_.GetFolder(folder);
  EXPECT_EQ(folder, "");
  doubleClick(0);  // the root row opens the root
  list_.GetFolder(folder);
  EXPECT_EQ(folder, root_);
  EXPECT_EQ(list_.GetFolderKind(), ui::filekind::kFixed);
  for (int code : parent.codes) EXPECT_NE(code, 2);  // the list's double click is not sent
  // The list belongs to the fixture and outlives this test's screen, parent and buffer, so its
  // window has to be closed while they still exist.
  list_.Destroy();
  parent.Destroy();
}

// Draws the shortened name beside a plain list that holds just "my" and compares the two pixel by
// pixel.
TEST_F(FileListTest, HiddenExtensionsShowTheNameUpToItsFirstStop) {
  testsupport::HeadlessScreen screen(platform::Mode565(320, 240));
  Recorder parent;
  ASSERT_TRUE(parent.Create(nullptr, {0, 0, 320, 240}, platform::ws::kPopup | platform::ws::kVisible));
  ui::SkinBackBuffer buffer;
  buffer.CreateSurfaces(320, 240);
  ui::CSkinListBox plain;
  ASSERT_EQ(list_.Create({0, 0, 150, 40}, &parent, 300, &buffer, "", "", "", "", "", "", ""), 1);
  ASSERT_EQ(plain.Create({160, 0, 310, 40}, &parent, 301, &buffer, "", "", "", "", "", "", ""), 1);
  // Both lists get the same font, colour and layout, so only the text could make them differ. The
  // cast gives both elements one pointer type, which the braced list needs to deduce its type.
  for (ui::CSkinListBox* l : {static_cast<ui::CSkinListBox*>(&list_), &plain}) {
    l->CreateFont("Arial", 10, false, false);
    l->SetTextColor(0xFFFFFF);
    l->SetRowsRect({0, 0, 150, 40});
    l->UpdateLayout(0);
  }
  list_.showExtensions = 0;
  list_.AddItem("my.game.sav", {}, ui::kListColour, ui::kListColour, 1);
  plain.AddItem("my", {}, ui::kListColour, ui::kListColour, 1);
  const platform::PixelView v = buffer.DisplayView();
  int lit = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 150; ++x) {
      // The second list starts 160 pixels to the right of the first, so each pixel is compared
      // with its twin.
      EXPECT_EQ(v.Row(y)[x], v.Row(y)[x + 160]) << x << "," << y;
      lit += v.Row(y)[x] != 0;
    }
  // Without this, two blank lists would pass as equal.
  EXPECT_GT(lit, 0);
  std::string stored;
  list_.GetText(0, stored);
  // Only the drawing is shortened; the row keeps the full name, which a caller needs to open the
  // file.
  EXPECT_EQ(stored, "my.game.sav");
  plain.Destroy();
  list_.Destroy();
  parent.Destroy();
}

}  // namespace
