// The start screens on the sample data set, as a player first meets them:
// the main menu and the custom games list with the campaign map's notes,
// compared with their golden pictures, and the custom folder's rows.
#include <gtest/gtest.h>

#include "data/ExternalStrings.h"
#include "data/Vaultix.h"
#include "gfx/WskImage.h"
#include "screens/GameListDlg.h"
#include "screens/MainMenus.h"
#include "tests/screens/StartScreenFixture.h"
#include "tests/support/Golden.h"
#include "tests/support/SampleArchiveReader.h"
#include "tests/support/SampleSet.h"
#include "ui/GuiScript.h"
#include "ui/SkinCtrl.h"

namespace {

using testsupport::ReadFromSampleArchive;

// The shell's answer: the icons the sample script names.
class ScriptShell : public screens::IScreenShell {
 public:
  // Both icon names are copied out of the script here, so MapIconName never has to go back to it.
  // FindRef also hands out a kind and a number; the two locals only receive them and are dropped.
  explicit ScriptShell(const ui::CGuiScript& script) {
    int kind = 0, number = 0;
    script.FindRef(11, kind, plain_, number);
    script.FindRef(12, kind, campaign_, number);
  }
  std::string MapIconName(bool campaignStart) const override { return campaignStart ? campaign_ : plain_; }

 private:
  std::string plain_, campaign_;
};

// The screens find their skins, texts and icons through process-wide settings. SetUp points these
// at the sample set, and TearDown undoes that while the members they refer to still exist. A
// further setting made in SetUp needs its counterpart in TearDown, or it would leak into the next
// test.
class SampleScreens : public ::testing::Test {
 protected:
  SampleScreens() : screen_(platform::Mode565(800, 600)), archive_(kVaultixVersion), script_("INTERF.CFG") {}

  void SetUp() override {
    dir_ = testsupport::SampleSet();
    ASSERT_FALSE(dir_.empty());
    // The script is loaded first because the bitmap prefix, the external strings and the shell's
    // icon names below are all taken from it.
    ASSERT_EQ(script_.Load(dir_), 1);
    ASSERT_NE(script_.FindPath(0), nullptr);
    ui::SkinCtrl_SetBitmapPrefix(*script_.FindPath(0));
    data::SetExternalStrings(std::make_unique<data::CExternalStrings>(script_.GetString()));
    ASSERT_EQ(archive_.OpenArchive(dir_ / "ORLO00.BIG"), kVaultixOk);
    // The reader installed below is a plain function without an object of its own, so it reaches
    // the opened archive through this global. TearDown clears the global again before archive_ is
    // destroyed.
    testsupport::g_sampleArchive = &archive_;
    previous_ = CWskImage::GetMemberReader();
    CWskImage::SetMemberReader(ReadFromSampleArchive);
    shell_ = std::make_unique<ScriptShell>(script_);
    // The call hands back the shell it replaces, which TearDown reinstates. It is given a bare
    // pointer, so shell_ has to stay alive until then.
    previousShell_ = screens::SetScreenShell(shell_.get());
  }
  void TearDown() override {
    screens::SetScreenShell(previousShell_);
    CWskImage::SetMemberReader(previous_);
    testsupport::g_sampleArchive = nullptr;
    data::SetExternalStrings(nullptr);
    ui::SkinCtrl_SetBitmapPrefix("");
  }

  platform::RgbImage Shot() {
    screen_.system().Present();
    return screen_.system().Screenshot();
  }
  // The separators are mixed on purpose of the test's path shape: a sample set in /data/set gives
  // "/data/set/Custom\", ending in a backslash.
  std::string CustomFolder() const { return dir_.string() + "/Custom\\"; }
  static void ExpectGolden(const char* name, const platform::RgbImage& shot) {
    testsupport::ExpectGoldenPicture(testsupport::SourcePath("tests/screens/golden") / name, shot);
  }

  testsupport::HeadlessScreen screen_;
  CVaultix archive_;
  ui::CGuiScript script_;
  std::filesystem::path dir_;
  WskMemberReader previous_ = nullptr;
  std::unique_ptr<ScriptShell> shell_;
  screens::IScreenShell* previousShell_ = nullptr;
};

TEST_F(SampleScreens, MainMenuLooksLikeItsGoldenPicture) {
  screens::CMainMenuDlg menu(nullptr, 1);
  platform::RgbImage shot;
  // The picture has to be taken inside a step, while the menu is still open. The Escape of the
  // second step then closes it, and the modal run ends with 2.
  EXPECT_EQ(screentest::RunModalSteps(
                screen_, menu, {[&] { shot = Shot(); }, [&] { screen_.video().PressKey(platform::vk::kEscape); }}),
            2);
  ASSERT_EQ(shot.width, 800);
  ExpectGolden("MainMenu.tga", shot);
}

TEST_F(SampleScreens, CustomGamesShowTheCampaignMapAndItsNotes) {
  screens::CCustomGamesDlg list(nullptr, CustomFolder(), "TER", 1);
  std::vector<std::string> rows, notes;
  platform::RgbImage shot;
  // The row is counted from the top of the visible list, so it equals an item's index only while
  // the list is not scrolled. For row 8 the point lies 24 pixels plus eight row pitches below the
  // list's top edge.
  auto rowPoint = [&](int row) {
    return list.games.ClientToScreen(platform::Point{60, 20 + row * list.games.GetRowPitch() + 4});
  };
  // The rows are read before the click and the notes one step after it, because a click is only
  // queued and the dialog must handle it before the notes can change. What the steps read is
  // copied into locals, so the checks can follow once the dialog has closed.
  const int result = screentest::RunModalSteps(screen_, list,
                                               {[&] {
                                                  for (int i = 0; i < list.games.GetCount(); ++i) {
                                                    std::string text;
                                                    list.games.GetText(i, text);
                                                    rows.push_back(text);
                                                  }
                                                  screen_.video().Click(rowPoint(8));  // Level1.ter, with a scenario
                                                },
                                                [&] {
                                                  for (int i = 0; i < list.notes.GetCount(); ++i) {
                                                    std::string text;
                                                    list.notes.GetText(i, text);
                                                    notes.push_back(text);
                                                  }
                                                  shot = Shot();
                                                },
                                                [&] { screen_.video().PressKey(platform::vk::kEscape); }});
  EXPECT_EQ(result, 2);
  // The parent entry comes first, then the folder, then the files by name. The positions matter
  // below and above: the click on row 8 means Level1.ter, and items 10 and 2 are Prologue.ter and
  // Coast.ter. A file added to the Custom folder shifts them.
  EXPECT_EQ(rows, (std::vector<std::string>{"..", "Archives", "Coast.ter", "Esquisse.ter", "Fight.ter",
                                            "FightCoast.ter", "Forest.ter", "Islands.ter", "Level1.ter", "Level2.ter",
                                            "Prologue.ter", "Season.ter", "Work.ter", "Wyke.ter"}));
  // This stops the test before the indexing below when the click brought up too few notes.
  ASSERT_GE(notes.size(), 3u);
  EXPECT_EQ(notes[0], "Level1.ter");
  EXPECT_EQ(notes[1].rfind("Carte : ", 0), 0u) << notes[1];
  ASSERT_EQ(list.games.GetCount(), 14);
  // Only the presence of a loaded icon is checked for the two items. Whether the right one is
  // drawn shows in the golden picture alone.
  const ui::SkinListItem* campaign = list.games.GetItem(10);
  const ui::SkinListItem* plain = list.games.GetItem(2);
  ASSERT_TRUE(campaign && campaign->icon && campaign->icon->IsLoaded());
  ASSERT_TRUE(plain && plain->icon && plain->icon->IsLoaded());
  ExpectGolden("CustomGames.tga", shot);
}

TEST_F(SampleScreens, StartSkinsHaveTheSizesTheScreensPlaceThemAt) {
  struct Skin {
    const char* name;
    int w, h;
  };
  // Several sizes equal the rectangles that StartControlsTest gives its controls. StrtBox1 is 698
  // x 303 like the games list from (51, 94) to (749, 397), and StrtBox2 is 698 x 99 like the notes
  // box from (51, 411) to (749, 510).
  const Skin skins[] = {
      {"StrtFond", 800, 600}, {"StrtTitr", 378, 141}, {"StrtBt1U", 416, 46},  {"StrtBt1D", 416, 46},
      {"StrtBt2U", 172, 35},  {"StrtBt2D", 172, 35},  {"StrtBox1", 698, 303}, {"StrtBox2", 698, 99},
      {"StrtBox3", 335, 303}, {"StrtEBox", 698, 35},  {"StrtIBox", 698, 35},
  };
  for (const Skin& s : skins) {
    CWskImage image;
    ui::CSkinCtrl ctrl;
    // Loading through a control resolves the short name as the screens do, with the prefix and
    // reader set in SetUp.
    ctrl.LoadBitmap(s.name, &image);
    // A missing skin ends the test here, because an image that is not loaded has no frame size to
    // compare.
    ASSERT_TRUE(image.IsLoaded()) << s.name;
    WskFrameInfo info;
    image.GetFrameInfo(&info);
    EXPECT_EQ(info.width, s.w) << s.name;
    EXPECT_EQ(info.height, s.h) << s.name;
  }
  for (const char* name : {"StrtIc10", "StrtThbU", "StrtThbD", "StrtArUU", "StrtArUD", "StrtArDU", "StrtArDD"}) {
    CWskImage image;
    ui::CSkinCtrl ctrl;
    ctrl.LoadBitmap(name, &image);
    EXPECT_TRUE(image.IsLoaded()) << name;
  }
  // The texts the start screens show, and reference 13: network play offered.
  for (int n : {2, 28, 29, 60, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 94, 95, 96})
    EXPECT_NE(data::ExternalStrings()->Find(n), nullptr) << n;
  // The number starts at -1 so that a call which left it untouched could not pass for the expected
  // 1.
  int kind = 0, number = -1;
  std::string text;
  ASSERT_TRUE(script_.FindRef(13, kind, text, number));
  EXPECT_EQ(number, 1);
  for (int path = 0; path <= 11; ++path) EXPECT_NE(script_.FindPath(path), nullptr) << path;
}

}  // namespace
