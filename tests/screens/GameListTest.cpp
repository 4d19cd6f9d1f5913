// The games lists over a temporary custom folder: rows and icons, the notes
// of the selected map, deleting with the question, browsing that never
// leaves the start folder, choosing, and accessors that answer only after
// a choice.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/File.h"
#include "platform/Paths.h"
#include "screens/GameListDlg.h"
#include "tests/screens/StartScreenFixture.h"
#include "tests/support/TempDir.h"
#include "ui/SkinMessageBox.h"

namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::string>;
using screens::CCustomGamesDlg;
using screens::CGameListDlg;

// Each test gets its own folder tree: "Custom" with three .ter files, one .cam and one .txt, a map
// in "Sub", and an "Outside" folder beside it that browsing must never reach. Dialogs are local to
// the tests, so they are gone before the folder is removed.
class GameListTest : public ::testing::Test, public screentest::StartScreenFixture {
 protected:
  // The folders are made before the first Write, which needs them. An ASSERT failing inside Write
  // leaves only Write, so the constructor goes on and the test still runs.
  GameListTest() {
    custom_ = temp_.path() / "Custom";
    fs::create_directories(custom_ / "Sub");
    fs::create_directories(temp_.path() / "Outside");
    Write("a.ter", screentest::MapBytes(64, 32, {0, 1}, 0));
    // The first two arguments are the map size, the list has one entry per player, and the final 1
    // marks the first map of a campaign. The notes test reads these back as "96 x 96" and 3
    // players.
    Write("Camp.ter", screentest::MapBytes(96, 96, {0, 1, 2}, 1));
    // Not a map at all, yet it is listed by its extension; only the notes tell that it cannot be
    // read.
    Write("broken.ter", {'n', 'o', ' ', 'm', 'a', 'p'});
    Write("old.cam", screentest::MapBytes(32, 32, {0}, 0));
    Write("notes.txt", {'x'});
    Write("Sub/deep.ter", screentest::MapBytes(32, 32, {0}, 0));
    ui::SetScenarioTextReader([](const fs::path& p) { return p.filename() == "Camp.ter" ? "Prenez la tour" : " "; });
  }
  // The reader is set through a free function and outlasts the fixture, so it is taken out here or
  // later tests would get these texts.
  ~GameListTest() override { ui::SetScenarioTextReader(nullptr); }

  // Returns void because ASSERT_TRUE needs that. The name is relative to "Custom" and may name a
  // sub-folder with "/".
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    ASSERT_TRUE(platform::WriteWholeFile(custom_ / name, bytes));
  }
  // The start folder as the front end builds it: install folder and "Custom\".
  std::string StartFolder() const { return temp_.path().string() + "/Custom\\"; }

  // Makes one empty string per row first, since GetText fills the string it is handed. It serves
  // the games list and the notes alike.
  static Rows RowTexts(const ui::CSkinListBox& list) {
    Rows rows(static_cast<size_t>(list.GetCount()));
    for (int i = 0; i < list.GetCount(); ++i) list.GetText(i, rows[static_cast<size_t>(i)]);
    return rows;
  }
  // Screen point of visible row `row` of the games list.
  platform::Point Row(const CGameListDlg& d, int row) const {
    // Aims 4 pixels into the row, below a 20 pixel offset: with pitch p, row 2 is hit at y = 24 +
    // 2p. The row equals the list index only while the list is not scrolled.
    return d.games.ClientToScreen(platform::Point{40, 20 + row * d.games.GetRowPitch() + 4});
  }
  static std::string Folder(const CGameListDlg& d) {
    std::string f;
    d.games.GetFolder(f);
    return f;
  }
  // Clicks yes or no in the open question box.
  void Answer(bool yes) {
    // The cast gives null both when no box is open and when another kind of dialog is; the ASSERT
    // then leaves Answer before the box is used.
    auto* box = dynamic_cast<ui::CSkinMessageBox*>(OpenMessageBox());
    ASSERT_NE(box, nullptr);
    // The text is read before the click, because answering closes the box.
    question_ = box->label.GetText();
    ClickCentre(yes ? box->yes : box->no);
  }

  testsupport::TempDir temp_;
  fs::path custom_;
  // Text of the last question answered, kept so that a test can check it after the modal run is
  // over.
  std::string question_;
};

TEST_F(GameListTest, ListsDotDotAndFoldersFirstThenMapsWithTheirIcons) {
  CCustomGamesDlg d(nullptr, StartFolder(), "ter|cam", 1);
  ASSERT_EQ(d.Create(nullptr), 1);
  // The order ignores case: by byte value "Camp.ter" would come before "a.ter". "notes.txt"
  // matches neither extension, and "deep.ter" stays hidden because sub-folders are not searched.
  EXPECT_EQ(RowTexts(d.games), (Rows{"..", "Sub", "a.ter", "broken.ter", "Camp.ter", "old.cam"}));
  EXPECT_EQ(d.games.GetPatternCount(), 2);
  EXPECT_EQ(d.games.showExtensions, 0);  // the rows show names without extension
  struct Icon {
    int row;
    int size;  // 0: the file list's own icon
  };
  // Only Camp.ter gets the campaign icon; the unreadable file and the .cam get the plain one. The
  // two pictures are told apart by frame width.
  for (const Icon& c : {Icon{2, screentest::kPlainIconSize}, Icon{3, screentest::kPlainIconSize},
                        Icon{4, screentest::kCampaignIconSize}, Icon{5, screentest::kPlainIconSize}}) {
    const ui::SkinListItem* item = d.games.GetItem(c.row);
    ASSERT_TRUE(item && item->icon && item->icon->IsLoaded()) << c.row;
    WskFrameInfo info;
    item->icon->GetFrameInfo(&info);
    EXPECT_EQ(info.width, c.size) << item->text;
  }
  // The folder line names the start folder; the title is the custom games'.
  EXPECT_EQ(d.folderLine.GetText(), "Custom");
  // The literal is split because a hex escape takes every hex digit that follows: in one piece,
  // the "e" after \xE9 would become part of the escape.
  EXPECT_EQ(d.title.GetText(),
            "Parties personnalis\xE9"
            "es");
  EXPECT_EQ(d.Controls().size(), 7u);
  EXPECT_EQ(d.games.ScreenRect(), (platform::Rect{51, 94, 749, 397}));
  EXPECT_EQ(d.notes.ScreenRect(), (platform::Rect{51, 411, 749, 510}));
  EXPECT_EQ(d.back.ScreenRect(), (platform::Rect{575, 542, 747, 577}));
  d.Destroy();

  // One extension, no "|": one pattern. A map list that takes no campaign
  // maps leaves the first map of a campaign out.
  CCustomGamesDlg one(nullptr, StartFolder(), "ter", 1);
  ASSERT_EQ(one.Create(nullptr), 1);
  EXPECT_EQ(RowTexts(one.games), (Rows{"..", "Sub", "a.ter", "broken.ter", "Camp.ter"}));
  one.Destroy();
  // Built with 0, this list drops Camp.ter, while broken.ter stays although it is no map.
  screens::CMapFileList plain(0);
  plain.SetRoots(screens::ConfinedRoots(StartFolder()));
  // The list itself takes a wildcard pattern, where the dialog takes bare extensions. Roots and
  // filter are set before SetFolder so that they apply when the folder is read.
  plain.SetFilter("*.ter");
  plain.SetFolder(custom_.string(), 1);
  EXPECT_EQ(RowTexts(plain), (Rows{"..", "Sub", "a.ter", "broken.ter"}));
}

TEST_F(GameListTest, NotesShowTheSelectedMapOrThatItCannotBeRead) {
  CCustomGamesDlg d(nullptr, StartFolder(), "ter", 1);
  Rows campNotes, brokenNotes;
  // A click and the reading of its effect are separate steps, so the modal loop can handle the
  // input in between. The steps write to locals by reference, which is fine because RunModal
  // returns before those go.
  const int result = RunModal(d, {
                                     [&] { Click(Row(d, 4)); },  // Camp.ter
                                     [&] { campNotes = RowTexts(d.notes); },
                                     [&] { Click(Row(d, 3)); },  // broken.ter
                                     [&] { brokenNotes = RowTexts(d.notes); },
                                     [&] { screen.video().PressKey(platform::vk::kReturn); },  // no OK here
                                     [&] { ClickCentre(d.back); },
                                 });
  // The 2 comes from the Back button, the last step; Return earlier must not have ended the
  // screen.
  EXPECT_EQ(result, 2);
  EXPECT_EQ(campNotes, (Rows{"Camp.ter", "Carte : 96 x 96", "Joueurs : 3", "Prenez la tour"}));
  EXPECT_EQ(brokenNotes, (Rows{"broken.ter", "Impossible de lire cette carte."}));
  // A value no accessor would produce, so a write to the string despite a 0 return would show.
  std::string out = "unchanged";
  EXPECT_EQ(d.GetPath(out), 0);  // notes seen, then back: nothing to read
  EXPECT_EQ(d.GetFileName(out), 0);
  EXPECT_EQ(d.GetFolder(out), 0);
  EXPECT_EQ(out, "unchanged");
}

TEST_F(GameListTest, TextsFromDataAreFormatsWithTypedArgumentsOnly) {
  // Conversions that would read what was never passed are shown as written.
  skintest::ScopedStrings hostile({{29, "%s %s %d %n|%x"}, {28, "%d %s"}});
  // Built while the replaced texts are in force; they last as long as the hostile object above.
  CCustomGamesDlg d(nullptr, StartFolder(), "ter", 1);
  Rows broken, camp;
  RunModal(d, {[&] { Click(Row(d, 3)); }, [&] { broken = RowTexts(d.notes); }, [&] { Click(Row(d, 4)); },
               [&] { camp = RowTexts(d.notes); }});
  // The first %s takes the file name, the second finds no argument left and stays as written, and
  // "|" starts a new row.
  EXPECT_EQ(broken, (Rows{"broken.ter %s %d %n", "%x"}));
  EXPECT_EQ(camp, (Rows{"%d Camp.ter"}));  // a text argument never fills %d
}

TEST_F(GameListTest, DeleteAsksAndOnYesRemovesTheFileAndReadsTheFolderAgain) {
  CCustomGamesDlg d(nullptr, StartFolder(), "ter", 1);
  Rows afterNo, afterYes;
  // After "no" the row stays selected, so the second click on the delete button asks again without
  // a new click on the map.
  RunModal(d, {
                  [&] { Click(Row(d, 2)); },  // a.ter
                  [&] { ClickCentre(d.erase); },
                  [&] { Answer(false); },
                  [&] { afterNo = RowTexts(d.games); },
                  [&] { ClickCentre(d.erase); },
                  [&] { Answer(true); },
                  [&] { afterYes = RowTexts(d.games); },
                  [&] { ClickCentre(d.erase); },  // nothing selected after the reading
                  [&] { EXPECT_EQ(OpenMessageBox(), nullptr); },
                  [&] { screen.video().PressKey(platform::vk::kEscape); },
              });
  EXPECT_EQ(question_, "Supprimer la partie a.ter ?");
  EXPECT_EQ(afterNo, (Rows{"..", "Sub", "a.ter", "broken.ter", "Camp.ter"}));
  EXPECT_EQ(afterYes, (Rows{"..", "Sub", "broken.ter", "Camp.ter"}));
  EXPECT_FALSE(fs::exists(custom_ / "a.ter"));
  EXPECT_TRUE(fs::exists(custom_ / "broken.ter"));
  std::string out;
  EXPECT_EQ(d.GetPath(out), 0);

  // A file that vanished since the listing gets no question.
  CCustomGamesDlg gone(nullptr, StartFolder(), "ter", 1);
  bool asked = false;
  // Row 2 is broken.ter here, not a.ter, because the first dialog has already deleted a.ter.
  RunModal(gone, {[&] { Click(Row(gone, 2)); },  // broken.ter
                  [&] { fs::remove(custom_ / "broken.ter"); }, [&] { ClickCentre(gone.erase); },
                  [&] { asked = OpenMessageBox() != nullptr; }, [&] { ClickCentre(gone.back); }});
  EXPECT_FALSE(asked);
}

TEST_F(GameListTest, BrowsingStaysBelowTheStartFolder) {
  CCustomGamesDlg d(nullptr, StartFolder(), "ter", 1);
  const std::string root = custom_.string();
  std::vector<std::string> folders;
  Rows inSub;
  const int result = RunModal(d, {
                                     [&] { DoubleClick(Row(d, 0)); },  // ".." at the start folder
                                     [&] { folders.push_back(Folder(d)); },
                                     [&] { DoubleClick(Row(d, 1)); },  // Sub
                                     [&] {
                                       folders.push_back(Folder(d));
                                       inSub = RowTexts(d.games);
                                     },
                                     [&] { DoubleClick(Row(d, 0)); },
                                     [&] { folders.push_back(Folder(d)); },
                                     [&] { DoubleClick(Row(d, 0)); },
                                     [&] { folders.push_back(Folder(d)); },
                                 });
  // 99 is what RunModal gives when the steps run out and the dialog has not ended itself.
  EXPECT_EQ(result, 99);  // browsing never ends the screen
  // One entry per double click: ".." at the start folder stays there, Sub goes down, ".." comes
  // back up, and a second ".." stays again.
  EXPECT_EQ(folders, (std::vector<std::string>{root, root + "/Sub", root, root}));
  EXPECT_EQ(inSub, (Rows{"..", "deep.ter"}));
  EXPECT_EQ(d.folderLine.GetText(), "Custom");
  // "Outside" really exists, so the 0 means the list refused it and not that the folder was
  // missing.
  EXPECT_EQ(d.games.SetFolder((temp_.path() / "Outside").string(), 1), 0);
}

TEST_F(GameListTest, ADoubleClickOrTheChooseButtonOnAFileChooses) {
  struct Case {
    const char* what;
    std::vector<int> rows;  // rows double-clicked in turn (-1: the choose button)
    int result;
    // Expected path with its mixed separators: "/" before the sub-folder, "\\" before the file
    // name.
    std::string path;
  };
  const std::string root = custom_.string();
  const Case cases[] = {
      {"double click on a map", {4}, 1127, root + "\\Camp.ter"},
      {"map in a sub-folder", {1, 1}, 1127, root + "/Sub\\deep.ter"},
      {"choose with nothing selected", {-1}, 99, ""},
  };
  for (const Case& c : cases) {
    // A new dialog for each case, so no choice or current folder carries over. In the case {1, 1}
    // the first double click opens Sub, where row 1 is then deep.ter.
    CCustomGamesDlg d(nullptr, StartFolder(), "ter", 1);
    std::vector<std::function<void()>> steps;
    // The row is captured by value because the step runs later, inside RunModal, when the loop
    // variable is gone.
    for (int row : c.rows) steps.push_back([&, row] { row < 0 ? ClickCentre(d.choose) : DoubleClick(Row(d, row)); });
    EXPECT_EQ(RunModal(d, steps), c.result) << c.what;
    std::string path, name, folder;
    EXPECT_EQ(d.GetPath(path), c.result == 1127) << c.what;
    EXPECT_EQ(path, c.path) << c.what;
    if (c.result == 1127) {
      d.GetFileName(name);
      d.GetFolder(folder);
      // Folder and name joined with a backslash must give exactly the path that GetPath returned.
      EXPECT_EQ(folder + "\\" + name, c.path) << c.what;
      // The path mixes both slashes, so it is resolved before the file system is asked.
      EXPECT_TRUE(fs::exists(platform::ResolveAnyPath(path))) << c.what;
    }
  }
  // The choose button after a click on a row.
  CCustomGamesDlg d(nullptr, StartFolder(), "ter", 1);
  // A single click only selects; the choose button then ends the screen with the same 1127 as a
  // double click.
  EXPECT_EQ(RunModal(d, {[&] { Click(Row(d, 2)); }, [&] { ClickCentre(d.choose); }}), 1127);
  std::string path;
  EXPECT_EQ(d.GetPath(path), 1);
  EXPECT_EQ(path, root + "\\a.ter");
}

TEST_F(GameListTest, TheThreeTemplatesDifferOnlyInTheirTitle) {
  struct Case {
    int templateId;
    const char* title;
  };
  for (const Case& c : {Case{202, "Campagne"},
                        Case{203,
                             "Parties personnalis\xE9"
                             "es"},
                        Case{204, "Autres parties"}}) {
    // Held by the base type, so the same checks run on all three dialogs; the title is the only
    // expectation besides the id that changes per case.
    std::unique_ptr<CGameListDlg> d;
    if (c.templateId == 202) d = std::make_unique<screens::CDiscGamesDlg>(nullptr, StartFolder(), "ter", 1);
    if (c.templateId == 203) d = std::make_unique<CCustomGamesDlg>(nullptr, StartFolder(), "ter", 1);
    if (c.templateId == 204) d = std::make_unique<screens::CThirdGamesDlg>(nullptr, StartFolder(), "ter", 1);
    EXPECT_EQ(d->TemplateId(), c.templateId);
    ASSERT_EQ(d->Create(nullptr), 1);
    EXPECT_EQ(d->title.GetText(), c.title);
    EXPECT_EQ(d->title.ScreenRect(), (platform::Rect{36, 18, 764, 41}));
    EXPECT_EQ(d->choose.GetText(), "Jouer");
    EXPECT_EQ(d->erase.GetText(), "Supprimer");
    // "..", "Sub" and the three .ter files.
    EXPECT_EQ(RowTexts(d->games).size(), 5u);
    d->Destroy();
  }
}

}  // namespace
