// The start screens' shared controls set up on a plain window: the looks
// of the notes box, the folder lines and both games lists, the notes box's
// two forms, and the second games list that keeps the plain file icon.
#include <gtest/gtest.h>

#include "platform/File.h"
#include "screens/StartControls.h"
#include "tests/screens/StartScreenFixture.h"
#include "tests/support/TempDir.h"

namespace {

using Rows = std::vector<std::string>;

// The screen belongs to the StartScreenFixture base, which is constructed before this class's
// members and constructor body. That is why the parent window can already be created in the
// constructor.
class StartControlsTest : public ::testing::Test, public screentest::StartScreenFixture {
 protected:
  StartControlsTest() {
    // The constructor uses EXPECT because the ASSERT macros return from the function, which a
    // constructor does not allow.
    EXPECT_TRUE(parent_.Create(nullptr, {0, 0, 800, 600}, platform::ws::kPopup | platform::ws::kVisible));
    buffer_.CreateSurfaces(800, 600);
    folder_ = temp_.path() / "Games";
    std::filesystem::create_directories(folder_ / "Old");
    EXPECT_TRUE(platform::WriteWholeFile(folder_ / "a.ter", screentest::MapBytes(32, 32, {0}, 0)));
    // The two maps differ only in the last argument. The 1 given for b.ter is what makes the first
    // games list show the campaign icon for it.
    EXPECT_TRUE(platform::WriteWholeFile(folder_ / "b.ter", screentest::MapBytes(32, 32, {0}, 1)));
  }
  ~StartControlsTest() override {
    // The loop runs over a copy of the child list, so it stays valid if Destroy takes the window
    // out of the parent's own list.
    for (platform::Window* w : std::vector<platform::Window*>(parent_.Children())) w->Destroy();
    parent_.Destroy();
  }
  // Makes the control's window on the parent, as a template would.
  void Place(ui::CSkinCtrl& c, const platform::Rect& r, int id) {
    // A failed ASSERT leaves only this helper, not the calling test, which goes on to Setup with
    // the failure recorded.
    ASSERT_EQ(c.Create("", r, &parent_, id, &buffer_), 1);
  }

  // The gap is measured as row pitch less row height, so the check holds whatever height the font
  // gives a row.
  template <typename List>
  static void ExpectListLook(const List& list, const char* what, int points, bool bold, platform::ColorRef colour,
                             int gap, int travel) {
    std::string face;
    int p = 0;
    bool b = false, italic = false;
    list.GetFont(face, p, b, italic);
    EXPECT_EQ(face, "Arial") << what;
    EXPECT_EQ(p, points) << what;
    EXPECT_EQ(b, bold) << what;
    EXPECT_EQ(list.GetTextColor(), colour) << what;
    EXPECT_EQ(list.GetRowPitch() - list.GetRowHeight(), gap) << what;
    EXPECT_EQ(list.GetThumbTravel(), travel) << what;  // track height less the 24-pixel thumb
    EXPECT_EQ(list.GetAlignFlags(), ui::align::kBackground) << what;
  }
  static Rows RowTexts(const ui::CSkinListBox& list) {
    Rows rows(static_cast<size_t>(list.GetCount()));
    for (int i = 0; i < list.GetCount(); ++i) list.GetText(i, rows[static_cast<size_t>(i)]);
    return rows;
  }

  ui::CSkinWindow parent_;
  ui::SkinBackBuffer buffer_;
  testsupport::TempDir temp_;
  std::filesystem::path folder_;
};

TEST_F(StartControlsTest, NotesBoxInItsTwoForms) {
  screens::CStartNotesBox notes, indexed, empty;
  Place(notes, {51, 411, 749, 510}, 1141);
  Place(indexed, {51, 300, 749, 399}, 1142);
  Place(empty, {51, 100, 749, 199}, 1143);
  // Rows are split at line breaks only: the bar stays inside "Une|ligne", and the final line break
  // adds no empty third row.
  ASSERT_EQ(notes.Setup(&buffer_, "Une|ligne\ndeux\n"), 1);
  ASSERT_EQ(indexed.SetupByIndex(&buffer_, 29), 1);
  // Index 0 is the case without rows: the setup still returns 1 and the box stays empty.
  ASSERT_EQ(empty.SetupByIndex(&buffer_, 0), 1);
  // The box is 510 - 411 = 99 pixels high, so 81 is that height less 18. Taking off 18 more and
  // the thumb's 24 leaves a travel of 39. The colour 13158600 is 0xC8C8C8, a grey.
  ExpectListLook(notes, "notes", 12, true, 13158600, 6, 81 - 18 - 24);
  ExpectListLook(indexed, "indexed notes", 12, true, 13158600, 6, 81 - 18 - 24);
  EXPECT_EQ(RowTexts(notes), (Rows{"Une|ligne", "deux"}));
  EXPECT_EQ(RowTexts(indexed), (Rows{"%s", "Impossible de lire cette carte."}));  // the text, not a format
  EXPECT_EQ(RowTexts(empty), Rows{});
  EXPECT_EQ(notes.GetVisibleRows(), ui::CSkinListBox::VisibleRowsFor(99 - 2 * 14, notes.GetRowHeight(), 6));
  // No row takes the selection from the mouse.
  screen.video().Click(notes.ClientToScreen(platform::Point{40, 20}));
  // The click is only queued until the pump delivers it. Without this call the two checks below
  // would pass without the list having seen the mouse.
  screen.Pump();
  EXPECT_EQ(notes.GetItem(0)->selected, 0);
  EXPECT_EQ(notes.GetCurSel(), -1);
}

TEST_F(StartControlsTest, FolderLinesAndGamesListsTakeTheirLooks) {
  screens::CStartFolderBox line;
  screens::CStartFolderBox2 line2;
  screens::CStartGamesList games;
  screens::CStartGamesList2 games2;
  Place(line, {51, 59, 749, 94}, 1144);
  Place(line2, {51, 10, 749, 45}, 1145);
  Place(games, {51, 94, 749, 397}, 1140);
  Place(games2, {400, 94, 735, 397}, 1161);
  ASSERT_EQ(line.Setup(&buffer_), 1);
  ASSERT_EQ(line2.Setup(&buffer_, "StrtIc02"), 1);
  // The two boxes are different classes, so the loop reaches them through their common base, where
  // the shared looks can be read.
  for (const ui::CSkinImageLabel* l : std::initializer_list<const ui::CSkinImageLabel*>{&line, &line2}) {
    std::string face;
    int points = 0;
    bool bold = false, italic = false;
    l->GetFont(face, points, bold, italic);
    EXPECT_EQ(face, "Arial");
    EXPECT_EQ(points, 20);
    EXPECT_TRUE(bold);
    EXPECT_EQ(l->GetTextColor(), 255u);
    EXPECT_EQ(l->GetTextFlags(), ui::align::kVCenter);
    ASSERT_NE(l->Overlay(), nullptr);
  }
  EXPECT_EQ(line.GetBitmapName(), "StrtEBox");
  EXPECT_EQ(line2.GetBitmapName(), "StrtIBox");

  const std::string start = temp_.path().string() + "/Games\\";
  // The line is set up before the list because the list writes its folder's name on it. In the
  // pattern text the bar separates entries, so "ter|cam" counts as two patterns.
  ASSERT_EQ(games.Setup(&buffer_, &line, start, "ter|cam"), 1);
  ASSERT_EQ(games2.Setup(&buffer_, start, "ter"), 1);
  // The same sum as for the notes box: 397 - 94 = 303 pixels, less 18 is 285, and 285 - 18 - 24
  // leaves a travel of 243.
  ExpectListLook(games, "games", 14, true, 255, 10, 285 - 18 - 24);
  ExpectListLook(games2, "second games list", 18, false, 255, 6, 285 - 18 - 24);
  EXPECT_EQ(games.GetSelTextColor(), 65535u);
  EXPECT_EQ(games2.GetSelTextColor(), 65535u);
  EXPECT_EQ(games.GetPatternCount(), 2);
  EXPECT_EQ(games2.GetPatternCount(), 1);
  EXPECT_EQ(line.GetText(), "Games");  // the games list names its folder on the line
  EXPECT_EQ(RowTexts(games), (Rows{"..", "Old", "a.ter", "b.ter"}));
  EXPECT_EQ(RowTexts(games2), (Rows{"..", "Old", "a.ter", "b.ter"}));
  // The row texts checked above still carry ".ter", so this flag does not shorten what GetText
  // returns.
  EXPECT_EQ(games2.showExtensions, 0);
  // The map list gives the campaign icon; the second list keeps the file
  // list's own icon for every file.
  WskFrameInfo info;
  // Item 3 is b.ter in both lists, so the different icon widths come from the lists and not from
  // the file.
  games.GetItem(3)->icon->GetFrameInfo(&info);
  EXPECT_EQ(info.width, screentest::kCampaignIconSize);
  games2.GetItem(3)->icon->GetFrameInfo(&info);
  EXPECT_EQ(info.width, 16);
  // The ".." row is listed even in the start folder, yet going up returns 0 and the folder stays
  // the same.
  EXPECT_EQ(games2.GoUp(), 0);  // confined to its start folder too
  std::string folder;
  games2.GetFolder(folder);
  // The start path ended in "/Games\", but the list reports the folder without the trailing
  // backslash.
  EXPECT_EQ(folder, folder_.string());
}

TEST(StartPaths, JoinPutsOneBackslashBetweenFolderAndName) {
  struct Case {
    const char* folder;
    const char* joined;
  };
  // A folder that already ends in a backslash or a slash gets no further separator, as "/" giving
  // "/a.ter" shows. Slashes inside the folder are left as they are, and an empty folder still gets
  // the backslash.
  for (const Case& c : {Case{"C:\\Jeux", "C:\\Jeux\\a.ter"}, Case{"C:\\Jeux\\", "C:\\Jeux\\a.ter"},
                        Case{"/opt/orlo/Custom", "/opt/orlo/Custom\\a.ter"}, Case{"/", "/a.ter"}, Case{"", "\\a.ter"}})
    EXPECT_EQ(screens::JoinGamePath(c.folder, "a.ter"), c.joined) << c.folder;
}

}  // namespace
