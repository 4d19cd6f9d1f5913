// The in-game menus in a running game on the sample data: the game menu,
// options with live sound and Cancel, saving under a typed name (and the
// question before a file is replaced), loading it back, deleting, the
// mission texts, and a save that fails. The saved games go to a copy of the
// install's saved-games folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string_view>
#include <vector>

#include "ai/PlayerCtrl.h"
#include "media/VoicePlayer.h"
#include "platform/window/Keys.h"
#include "screens/GameMenu.h"
#include "screens/HelpTextDlg.h"
#include "screens/InterfaceWnd.h"
#include "screens/MissionTextDlg.h"
#include "screens/OptionsDlg.h"
#include "screens/SaveGameDlg.h"
#include "tests/shell/GameShellSupport.h"
#include "tests/support/Golden.h"
#include "tests/support/SampleSet.h"
#include "tests/support/TempDir.h"
#include "ui/RichText.h"
#include "ui/SkinMessageBox.h"
#include "world/Clan.h"
#include "world/GameMap.h"
#include "world/StateWalk.h"

namespace {

using shelltest::HarnessOptions;
using shelltest::ScreenDriver;
using shelltest::ShellHarness;
using Act = ScreenDriver::Act;
namespace fs = std::filesystem;

constexpr int kGameMenuCommand = 43341;
constexpr int kBox = ui::kMessageBoxTemplate;
constexpr int kGameMenu = screens::ingame::kGameMenuTemplate;
constexpr int kSaveMenu = screens::ingame::kSaveTemplate;
constexpr int kLoadMenu = screens::ingame::kLoadTemplate;

// The world's walk without what a load makes anew: the computer players'
// state (their clocks restart, settlements and goals are filed again), the
// sections kept for saving, and the generator their rebuild draws from.
class CWithoutControllers : public IStateVisitor {
 public:
  void BeginGroup(std::string_view name) override {
    if (skip_) return ++skip_, void();
    hash_.BeginGroup(name);
  }
  void EndGroup() override {
    if (skip_) return --skip_, void();
    hash_.EndGroup();
  }
  void BeginList(std::string_view name) override {
    if (skip_ || name == "controllers") return ++skip_, void();
    hash_.BeginList(name);
  }
  void EndList() override {
    if (skip_) return --skip_, void();
    hash_.EndList();
  }
  void Value(std::string_view name, int64_t value, int bytes) override {
    if (!skip_ && name != "random") hash_.Value(name, value, bytes);
  }
  void Bytes(std::string_view name, std::span<const uint8_t> bytes) override {
    if (!skip_) hash_.Bytes(name, bytes);
  }
  void Text(std::string_view name, std::string_view text) override {
    if (!skip_) hash_.Text(name, text);
  }
  static uint32_t Of(const CGameMap& world) {
    CWithoutControllers v;
    world.WalkState(v);
    return v.hash_.Result();
  }

 private:
  CStateHasher hash_;
  int skip_ = 0;
};

// The settings of clan 1's parameter block, which a load carries over.
std::vector<float> BlockSettings(const CGameMap& world) {
  const CClan* clan = world.GetClan(1);
  if (!clan || !clan->controller) return {};
  const CAiParams& p = clan->controller->Params();
  std::vector<float> v(p.clanWeight.begin(), p.clanWeight.end());
  for (float f : {p.aggression, p.overseasPreference, p.spareRatio, p.capitalWeight, p.raidWeight, p.siegeWeight,
                  p.ratioA, p.ratioB, float(p.enabled), float(p.buildingAllowed), float(p.specialSwitch)})
    v.push_back(f);
  return v;
}

class MenusOnSample : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = SetInterfacePanelFactory(&MakeInterfaceWnd);
    install_ = dir_.path() / "install";
    ASSERT_TRUE(ShellHarness::CopyInstall(testsupport::SampleSet(), install_));
    // A folder of our own for the saved games: the sample's stays as built.
    saves_ = install_ / "Custom";
    fs::remove(saves_);
    fs::copy(testsupport::SampleSet() / "Custom", saves_, fs::copy_options::recursive);
    HarnessOptions o;
    o.install = install_;
    o.resolution = 1;
    h_ = std::make_unique<ShellHarness>(o);
    ASSERT_TRUE(shelltest::StartOnMap(*h_));
    ASSERT_TRUE(h_->PumpFrames(3));
    panel_ = dynamic_cast<CInterfaceWnd*>(h_->Window()->Interface());
    ASSERT_NE(panel_, nullptr);
  }
  void TearDown() override {
    h_.reset();
    SetInterfacePanelFactory(previous_);
  }

  // Opens the game menu and pumps until the driver is done and every menu closed.
  void RunMenus(ScreenDriver& d) {
    h_->Command(kGameMenuCommand);
    ASSERT_TRUE(h_->PumpUntil([&] { return d.Done(); }, 3000)) << "stopped after " << d.Acted().size() << " steps";
    ASSERT_TRUE(h_->PumpUntil([&] { return !OpenMenu(); }, 200)) << "a menu stays open";
  }
  ui::CMenuDialog* OpenMenu() const {
    for (platform::Window* top : h_->System().TopLevels())
      if (auto* d = dynamic_cast<ui::CMenuDialog*>(top); d && d->IsCreated() && d->IsVisible()) return d;
    return nullptr;
  }
  // The dialog as it shows, against its golden picture.
  Act Shot(const char* golden) {
    return [this, golden](ui::CMenuDialog& dialog) {
      h_->System().Present();
      testsupport::ExpectGoldenPicture(testsupport::SourcePath("tests/shell/golden") / golden,
                                       testsupport::CropRgb(h_->System().Screenshot(), dialog.ScreenRect()));
    };
  }
  // Nothing: the next step on the same menu comes a few passes later.
  static void Wait(ui::CMenuDialog&) {}
  static Act Both(Act a, Act b) {
    return [a, b](ui::CMenuDialog& d) {
      a(d);
      b(d);
    };
  }
  // Replaces the save menu's name with `text` typed by the player.
  Act TypeName(std::string text) {
    return [this, text](ui::CMenuDialog& dialog) {
      auto* save = dynamic_cast<screens::CSaveGameDlg*>(&dialog);
      ASSERT_NE(save, nullptr);
      save->name.SetEditText("", 1);
      h_->Video().Type(text);
    };
  }
  // Selects the row of a saved game in the save or load menu.
  static Act SelectRow(std::string name) {
    return [name](ui::CMenuDialog& dialog) {
      auto* menu = dynamic_cast<screens::CSavedGamesDlg*>(&dialog);
      ASSERT_NE(menu, nullptr);
      const int row = menu->games.FindStringNoCase(name.c_str());
      ASSERT_GE(row, 0) << name << " is not listed";
      menu->games.SetCurSel(row, 1);
    };
  }
  std::set<std::string> SavedNames() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(saves_))
      if (e.path().extension() == ".TER") names.insert(e.path().filename().string());
    return names;
  }
  // Saves under `typed` through the menus.
  void SaveAs(const std::string& typed) {
    ScreenDriver d(*h_);
    d.Then(kGameMenu, d.ClickOn(screens::ingame::kSave)).Then(kSaveMenu, TypeName(typed)).Then(kSaveMenu, d.ClickOn(1));
    RunMenus(d);
  }

  testsupport::TempDir dir_;
  fs::path install_, saves_;
  InterfacePanelFactory previous_;
  std::unique_ptr<ShellHarness> h_;
  CInterfaceWnd* panel_ = nullptr;
};

TEST_F(MenusOnSample, TheGameMenuShowsPausesAndEscapeReturnsToTheGame) {
  bool pausedWhileOpen = false;
  ScreenDriver d(*h_);
  d.Then(kGameMenu, Wait).Then(kGameMenu, Both(Shot("GameMenu.tga"), [&](ui::CMenuDialog& dialog) {
                                 pausedWhileOpen = h_->State()->paused != 0;
                                 auto& menu = dynamic_cast<screens::CGameMenuDlg&>(dialog);
                                 for (int i = 0; i < 8; ++i) EXPECT_TRUE(menu.Button(i).IsEnabledState());
                                 h_->Key(platform::vk::kEscape);
                               }));
  RunMenus(d);
  EXPECT_TRUE(pausedWhileOpen);
  EXPECT_EQ(h_->State()->paused, 0);
  EXPECT_TRUE(h_->PumpFrames(2)) << "the game goes on";
}

TEST_F(MenusOnSample, OptionsChangeTheVoiceVolumeAtOnceAndCancelRestoresIt) {
  const int before = h_->State()->options.soundFx;
  ASSERT_NE(h_->Context().voices, nullptr);
  int whileOpen = -1, voiceWhileOpen = -1;
  ScreenDriver d(*h_);
  d.Then(kGameMenu, d.ClickOn(screens::ingame::kOptions))
      .Then(screens::ingame::kOptionsTemplate, Wait)
      .Then(screens::ingame::kOptionsTemplate, Shot("OptionsMenu.tga"))
      .Then(screens::ingame::kOptionsTemplate,
            [&](ui::CMenuDialog& dialog) {
              // A click on the track beyond the thumb pages up by 16.
              auto& slider = dynamic_cast<screens::COptionsDlg&>(dialog).Slider(screens::options::kSoundFx);
              const platform::Rect r = slider.ScreenRect();
              const int x = slider.GetThumbOffset().x < 40 ? r.left + 250 : r.left + 20;
              h_->Click(x, r.top + 8);
            })
      .Then(screens::ingame::kOptionsTemplate,
            [&](ui::CMenuDialog& dialog) {
              whileOpen = h_->State()->options.soundFx;
              voiceWhileOpen = h_->Context().voices->GetVolume();
              d.ClickOn(ui::kIdCancel)(dialog);
            })
      .Then(kGameMenu, d.Press(platform::vk::kEscape));
  RunMenus(d);
  EXPECT_EQ(std::abs(whileOpen - before), 16) << "request 8 came while the menu was open";
  EXPECT_EQ(voiceWhileOpen, OptionVolume(whileOpen));
  EXPECT_EQ(h_->State()->options.soundFx, before);
  EXPECT_EQ(h_->Context().voices->GetVolume(), OptionVolume(before));
}

TEST_F(MenusOnSample, SavingAsksBeforeReplacingAndLoadingRestoresTheSavedGame) {
  ScreenDriver first(*h_);
  first.Then(kGameMenu, first.ClickOn(screens::ingame::kSave))
      .Then(kSaveMenu, TypeName("Nord"))
      .Then(kSaveMenu, Shot("SaveMenu.tga"))
      .Then(kSaveMenu, first.ClickOn(ui::kIdOk));
  RunMenus(first);
  EXPECT_TRUE(SavedNames().count("Nord.TER"));
  const uint32_t saved = h_->World()->ComputeStateHash();
  const uint32_t savedWorld = CWithoutControllers::Of(*h_->World());
  const std::vector<float> savedBlock = BlockSettings(*h_->World());
  ASSERT_FALSE(savedBlock.empty()) << "the sample map has no computer clan 1";
  const int32_t savedFrame = h_->World()->FrameCounter();
  const size_t count = SavedNames().size();
  ASSERT_TRUE(h_->PumpFrames(20));
  ASSERT_NE(h_->World()->ComputeStateHash(), saved);

  // Again under another case: the question names the file; No keeps the menu.
  std::string question;
  ScreenDriver again(*h_);
  again.Then(kGameMenu, again.ClickOn(screens::ingame::kSave))
      .Then(kSaveMenu, TypeName("nord"))
      .Then(kSaveMenu,
            [&](ui::CMenuDialog& dialog) {
              // Typing selects the row of that name, whatever its case.
              auto& menu = dynamic_cast<screens::CSaveGameDlg&>(dialog);
              std::string row;
              menu.games.GetText(menu.games.GetCurSel(), row);
              EXPECT_EQ(row, "Nord.TER");
              again.ClickOn(ui::kIdOk)(dialog);
            })
      .Then(kBox, Both(Shot("ReplaceQuestion.tga"), again.ClickOn(ui::CSkinMessageBox::kNoId)))
      .Then(kSaveMenu,
            [&](ui::CMenuDialog& dialog) {
              // Still open with the name; a click on another row takes its name.
              auto& menu = dynamic_cast<screens::CSaveGameDlg&>(dialog);
              std::string typed;
              menu.name.GetEditText(typed);
              EXPECT_EQ(typed, "nord");
              const int row = menu.games.FindStringNoCase("Coast.ter");
              ASSERT_GE(row, 0);
              menu.games.SetTopIndex(row);
              const platform::Point p = menu.games.ClientToScreen(platform::Point{60, 13 + 4});
              h_->Click(p.x, p.y);
            })
      .Then(kSaveMenu,
            [&](ui::CMenuDialog& dialog) {
              std::string typed;
              dynamic_cast<screens::CSaveGameDlg&>(dialog).name.GetEditText(typed);
              EXPECT_EQ(typed, "Coast");
              h_->Key(platform::vk::kEscape);
            })
      .Then(kGameMenu, again.Press(platform::vk::kEscape));
  RunMenus(again);
  EXPECT_NE(again.BoxText().find("Nord.TER"), std::string::npos) << again.BoxText();
  EXPECT_EQ(SavedNames().size(), count);

  // The load menu lists it; loading brings back the saved game.
  ScreenDriver load(*h_);
  load.Then(kGameMenu, load.ClickOn(screens::ingame::kLoad))
      .Then(kLoadMenu, SelectRow("Nord.TER"))
      .Then(kLoadMenu, load.ClickOn(ui::kIdOk));
  RunMenus(load);
  ASSERT_TRUE(h_->PumpUntil([&] { return h_->World() && h_->World()->FrameCounter() == savedFrame; }, 50))
      << "nothing was loaded";
  // A loaded computer player restarts its clock and files its settlements
  // and goals again: the rest of the world and its settings come back.
  EXPECT_EQ(CWithoutControllers::Of(*h_->World()), savedWorld) << "the loaded game is not the saved one";
  EXPECT_EQ(BlockSettings(*h_->World()), savedBlock) << "clan 1's parameter block did not come back";
}

// The main window's save, load and help-text keys show their menu once.
TEST_F(MenusOnSample, TheMainWindowsMenuKeysShowOneMenu) {
  const std::pair<int, int> cases[] = {
      {43336, kSaveMenu}, {43337, kLoadMenu}, {43338, screens::ingame::kHelpTextTemplate}};
  for (const auto& [command, menu] : cases) {
    SCOPED_TRACE(command);
    ScreenDriver d(*h_);
    d.Then(menu, Wait).Then(menu, [&, menu = menu](ui::CMenuDialog& dialog) {
      if (menu == screens::ingame::kHelpTextTemplate) {
        // The panel's help document, from the sample's help script.
        ASSERT_NE(panel_->HelpDocument(), nullptr);
        EXPECT_GT(panel_->HelpDocument()->LineCount(), 0);
        EXPECT_EQ(dynamic_cast<screens::CHelpTextDlg&>(dialog).List().GetCount(), panel_->HelpDocument()->LineCount());
      }
      h_->Key(platform::vk::kEscape);
    });
    h_->Command(command);
    ASSERT_TRUE(h_->PumpUntil([&] { return d.Done(); }, 3000));
    ASSERT_TRUE(h_->PumpUntil([&] { return !OpenMenu(); }, 200)) << "another menu followed";
    EXPECT_EQ(d.Acted(), (std::vector<int>{menu, menu}));
    EXPECT_EQ(h_->State()->paused, 0);
  }
}

// A new resolution: the display changes, a new panel comes, and the game
// menu shows again on it.
TEST_F(MenusOnSample, ANewResolutionReopensTheGameMenuOnTheNewPanel) {
  ScreenDriver d(*h_);
  d.Then(kGameMenu, d.ClickOn(screens::ingame::kOptions))
      .Then(screens::ingame::kOptionsTemplate, d.ClickOn(screens::options::kResolution0))
      .Then(screens::ingame::kOptionsTemplate, d.ClickOn(ui::kIdOk))
      .Then(kGameMenu, d.Press(platform::vk::kEscape));
  RunMenus(d);
  EXPECT_EQ(h_->System().ScreenSize().width, 640);
  EXPECT_EQ(h_->State()->options.resolution, 0);
  EXPECT_EQ(h_->State()->paused, 0);
  EXPECT_TRUE(h_->PumpFrames(2));
}

TEST_F(MenusOnSample, TypedNamesBecomeBareFileNamesInTheSavedGamesFolder) {
  for (const char* typed : {"a/b", "..\\x", "c:d", " .x. "}) {
    SCOPED_TRACE(typed);
    if (std::string(typed) == " .x. ") {
      // x.TER exists now: the question comes first.
      ScreenDriver d(*h_);
      d.Then(kGameMenu, d.ClickOn(screens::ingame::kSave))
          .Then(kSaveMenu, TypeName(typed))
          .Then(kSaveMenu, d.ClickOn(ui::kIdOk))
          .Then(kBox, d.ClickOn(ui::CSkinMessageBox::kYesId));
      RunMenus(d);
    } else {
      SaveAs(typed);
    }
  }
  for (const char* name : {"ab.TER", "x.TER", "cd.TER"}) EXPECT_TRUE(SavedNames().count(name)) << name;
  EXPECT_FALSE(fs::exists(install_ / "x.TER"));
  EXPECT_FALSE(fs::exists(saves_ / "a"));
}

TEST_F(MenusOnSample, DeletingAsksFirst) {
  SaveAs("Sud");
  ASSERT_TRUE(SavedNames().count("Sud.TER"));
  for (const int answer : {ui::CSkinMessageBox::kNoId, ui::CSkinMessageBox::kYesId}) {
    ScreenDriver d(*h_);
    d.Then(kGameMenu, d.ClickOn(screens::ingame::kLoad))
        .Then(kLoadMenu, SelectRow("Sud.TER"))
        .Then(kLoadMenu, d.ClickOn(screens::savedgames::kDelete))
        .Then(kBox, d.ClickOn(answer))
        .Then(kLoadMenu, d.Press(platform::vk::kEscape))
        .Then(kGameMenu, d.Press(platform::vk::kEscape));
    RunMenus(d);
    EXPECT_EQ(SavedNames().count("Sud.TER"), answer == ui::CSkinMessageBox::kNoId ? 1u : 0u);
  }
}

TEST_F(MenusOnSample, TheMissionTextsMenuShowsTheBriefing) {
  const std::string& briefing =
      h_->World()->ObjectivesText().empty() ? panel_->MissionTexts() : h_->World()->ObjectivesText();
  int rows = -1;
  ScreenDriver d(*h_);
  d.Then(kGameMenu, d.ClickOn(screens::ingame::kMissionTexts))
      .Then(screens::ingame::kMissionTextTemplate,
            [&](ui::CMenuDialog& dialog) {
              rows = dynamic_cast<screens::CMissionTextDlg&>(dialog).List().GetCount();
              d.Press(platform::vk::kEscape)(dialog);
            })
      .Then(kGameMenu, d.Press(platform::vk::kEscape));
  RunMenus(d);
  int lines = briefing.empty() ? 0 : 1;
  for (size_t i = 0; i + 1 < briefing.size(); ++i) lines += briefing[i] == '\n';
  EXPECT_EQ(rows, lines) << briefing;
}

TEST_F(MenusOnSample, AFailedSaveShowsThePathAndTheGameGoesOn) {
  fs::create_directory(saves_ / "Bad.TER");  // a folder where the file should go
  SaveAs("Bad");
  bool told = false;
  for (const shelltest::ShownBox& box : h_->Boxes()) told = told || box.text.find("Bad.TER") != std::string::npos;
  EXPECT_TRUE(told) << "the player is told which file was not written";
  EXPECT_TRUE(h_->PumpFrames(3)) << "the game goes on";
}

}  // namespace
