// The sample's scripted level played headless: the mission-texts menu shows
// its briefing; a worker sent to the ford after two timer reports brings the
// Gulls' logs, which wins; the level end waits for the timed message, which
// goes 10 s of clock later, and Level2 starts; meanwhile the Gulls joined.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "platform/window/Keys.h"
#include "screens/GameMenu.h"
#include "screens/InterfaceWnd.h"
#include "screens/MissionTextDlg.h"
#include "screens/SaveGameDlg.h"
#include "screens/SavedGamesDlg.h"
#include "tests/shell/GameShellSupport.h"
#include "tests/support/Golden.h"
#include "tests/support/SampleSet.h"
#include "tests/support/TempDir.h"
#include "tools/sample/SampleCatalog.h"
#include "world/GameMap.h"

namespace {

using shelltest::ScreenDriver;
using shelltest::ShellHarness;
namespace fs = std::filesystem;

constexpr int kGameMenuCommand = 43341;
constexpr int kGulls = 2;
constexpr uint32_t kStepMs = 20;

fs::path Golden(const char* name) { return testsupport::SourcePath("tests/shell/golden") / name; }

class LevelOnSample : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = SetInterfacePanelFactory(&MakeInterfaceWnd);
    // Saved games go to a copy of the install's games folder.
    const fs::path install = dir_.path() / "install";
    ASSERT_TRUE(ShellHarness::CopyInstall(testsupport::SampleSet(), install));
    fs::remove(install / "Custom");
    fs::copy(testsupport::SampleSet() / "Custom", install / "Custom", fs::copy_options::recursive);
    shelltest::HarnessOptions o;
    o.install = install;
    o.resolution = 1;
    o.map = (install / "Custom" / "Level1.ter").string();
    h_ = std::make_unique<ShellHarness>(o);
    ASSERT_TRUE(shelltest::StartOnMap(*h_));
    ASSERT_TRUE(h_->PumpFrames(2));
    ASSERT_TRUE(h_->World()->Scenario().IsBound()) << h_->World()->WorldMessage();
  }
  void TearDown() override {
    h_.reset();
    SetInterfacePanelFactory(previous_);
  }

  // The nth object of a type in a clan, in id order.
  CGameObject* Find(int type, int clan) {
    for (int id = 0; id <= CGameMap::kLastOrdinaryId; ++id)
      if (CGameObject* o = h_->World()->GetObjectById(id); o && o->type == type && o->clan == clan) return o;
    return nullptr;
  }
  // The screen rectangle of the timed message's box: the middle of the view.
  platform::Rect MessageBox() {
    const platform::Rect view = h_->World()->ClipRect();
    const platform::Point origin = h_->Window()->ClientToScreen(platform::Point{0, 0});
    const int cx = origin.x + (view.left + view.right) / 2, cy = origin.y + (view.top + view.bottom) / 2;
    return platform::Rect{cx - 199, cy - 99, cx + 199, cy + 99};
  }

  // Sends the worker to the ford once the timer reported twice; pumps until
  // the trigger's message shows.
  ::testing::AssertionResult ReachTheFord() {
    CGameMap* world = h_->World();
    CGameObject* worker = Find(sample::ids::kWorker, 0);
    if (!worker) return ::testing::AssertionFailure() << "no worker";
    if (!h_->PumpUntil([&] { return world->Scenario().Timer() >= 2; }, 2000, kStepMs))
      return ::testing::AssertionFailure() << "no second timer report";
    if (world->IsScenarioMessageShown()) return ::testing::AssertionFailure() << "a message before the ford";
    // Zone 1 spans cells 40-46 by 20-26.
    world->GiveOrder(1, worker, nullptr, 43 * 4 + 2, 23 * 4 + 2, 0, 0);
    if (!h_->PumpUntil([&] { return world->IsScenarioMessageShown(); }, 20000, kStepMs))
      return ::testing::AssertionFailure() << "the worker never reached the ford";
    return ::testing::AssertionSuccess();
  }
  // Id, type and clan of every object, in id order.
  std::vector<std::array<int, 3>> Units() {
    std::vector<std::array<int, 3>> units;
    for (int id = 0; id <= CGameMap::kLastOrdinaryId; ++id)
      if (const CGameObject* o = h_->World()->GetObjectById(id)) units.push_back({id, o->type, o->clan});
    return units;
  }
  std::string MapName() { return fs::path(h_->Window()->MapPath()).filename().string(); }
  // Runs the menus from the game menu until the driver is done.
  void RunMenus(ScreenDriver& d) {
    h_->Command(kGameMenuCommand);
    ASSERT_TRUE(h_->PumpUntil([&] { return d.Done(); }, 3000)) << "stopped after " << d.Acted().size() << " steps";
  }

  testsupport::TempDir dir_;
  InterfacePanelFactory previous_;
  std::unique_ptr<ShellHarness> h_;
};

TEST_F(LevelOnSample, TheMissionTextsMenuShowsTheBriefing) {
  const std::string briefing = h_->World()->ObjectivesText();
  ASSERT_NE(briefing.find("The Ravens need wood"), std::string::npos) << briefing;
  std::vector<std::string> rows;
  ScreenDriver d(*h_);
  d.Then(screens::ingame::kGameMenuTemplate, d.ClickOn(screens::ingame::kMissionTexts))
      .Then(screens::ingame::kMissionTextTemplate, [](ui::CMenuDialog&) {})
      .Then(screens::ingame::kMissionTextTemplate,
            [&](ui::CMenuDialog& dialog) {
              h_->System().Present();
              testsupport::ExpectGoldenPicture(Golden("Level1Briefing.tga"),
                                               testsupport::CropRgb(h_->System().Screenshot(), dialog.ScreenRect()));
              auto& list = dynamic_cast<screens::CMissionTextDlg&>(dialog).List();
              for (int i = 0; i < list.GetCount(); ++i) list.GetText(i, rows.emplace_back());
              d.Press(platform::vk::kEscape)(dialog);
            })
      .Then(screens::ingame::kGameMenuTemplate, d.Press(platform::vk::kEscape));
  h_->Command(kGameMenuCommand);
  ASSERT_TRUE(h_->PumpUntil([&] { return d.Done(); }, 3000)) << "stopped after " << d.Acted().size() << " steps";
  // One row a line of the briefing.
  EXPECT_EQ(rows, (std::vector<std::string>{"The Ravens need wood for the", "winter. Send a worker to the",
                                            "ford in the east: the Gulls", "will trade 500 logs there.", "",
                                            "Gather 1000 logs to win."}));
}

TEST_F(LevelOnSample, VictoryAtTheFordWaitsForTheMessageThenLevel2Starts) {
  CGameMap* level1 = h_->World();
  CGameObject* gullsHouse = Find(sample::ids::kHouse, kGulls);
  ASSERT_NE(gullsHouse, nullptr);
  ASSERT_TRUE(ReachTheFord());
  EXPECT_EQ(level1->ScenarioMessageText(), "The Gulls unload 500 logs at the ford.");
  EXPECT_EQ((*level1->GetClan(0)->resourceTotals)[0], 1100);
  EXPECT_EQ(level1->NextMapName(), "Level2.ter");

  // The next pass draws it and starts its countdown; the picture a pass
  // later, over the open sea, where nothing moves under the message.
  const uint32_t shown = h_->Clock().NowMs();
  level1->CentreViewOn(16, 16);
  ASSERT_TRUE(h_->PumpFrames(2, 100, kStepMs));
  h_->System().Present();
  testsupport::ExpectGoldenPicture(Golden("Level1Message.tga"),
                                   testsupport::CropRgb(h_->System().Screenshot(), MessageBox()));
  EXPECT_EQ(h_->State()->levelEndCode, 1) << "victory is known at once";

  // Won, but the level goes on while the message shows.
  ASSERT_TRUE(h_->PumpUntil([&] { return h_->Clock().NowMs() - shown >= 9800; }, 2000, kStepMs));
  EXPECT_EQ(MapName(), "Level1.ter") << "the level ended under the message";
  EXPECT_TRUE(level1->IsScenarioMessageShown());
  EXPECT_FALSE(h_->Showed("video 4 skipped"));
  // The Gulls joined the Ravens at the fifth timer report.
  EXPECT_GE(level1->Scenario().Timer(), 5);
  EXPECT_EQ(level1->GetClan(kGulls)->allMembers.Count(), 0);
  EXPECT_EQ(gullsHouse->clan, 0);

  // The message goes; the victory (video skipped) and Level2 follow.
  ASSERT_TRUE(h_->PumpUntil([&] { return MapName() != "Level1.ter"; }, 100, kStepMs)) << "no next map";
  const uint32_t ended = h_->Clock().NowMs() - shown;
  EXPECT_GE(ended, 10000u);
  EXPECT_LT(ended, 10000u + 1000u);
  EXPECT_TRUE(h_->Showed("video 4 skipped"));
  ASSERT_NE(h_->World(), nullptr);
  EXPECT_EQ(MapName(), "Level2.ter");
  EXPECT_FALSE(h_->World()->Scenario().IsBound()) << "Level2 names no scenario";
  EXPECT_EQ(h_->World()->GetClan(0)->name, "Ravens");
  EXPECT_TRUE(h_->PumpFrames(3)) << "Level2 runs";
}

// Saved during the message and loaded back through the menus: the frame,
// the units and the triggers come back as saved, the fired victory does not
// fire again, and the level end still waits for the message.
TEST_F(LevelOnSample, AGameSavedUnderTheMessageLoadsAsSavedAndStillEnds) {
  ASSERT_TRUE(ReachTheFord());
  ASSERT_TRUE(h_->PumpFrames(2, 100, kStepMs));
  uint32_t savedHash = 0;
  int32_t savedFrame = 0;
  std::vector<std::array<int, 3>> savedUnits;
  std::vector<uint8_t> savedTriggers;
  int savedRemaining = 0;
  ScreenDriver save(*h_);
  save.Then(screens::ingame::kGameMenuTemplate, save.ClickOn(screens::ingame::kSave))
      .Then(screens::ingame::kSaveTemplate,
            [&](ui::CMenuDialog& dialog) {
              auto& menu = dynamic_cast<screens::CSaveGameDlg&>(dialog);
              menu.name.SetEditText("", 1);
              h_->Video().Type("Ford");
            })
      .Then(screens::ingame::kSaveTemplate, [&](ui::CMenuDialog& dialog) {
        CGameMap& w = *h_->World();
        savedHash = w.ComputeStateHash();
        savedUnits = Units();
        savedFrame = w.FrameCounter();
        savedTriggers = w.Scenario().Block();
        savedRemaining = w.ScenarioMessageRemaining();
        save.ClickOn(ui::kIdOk)(dialog);
      });
  RunMenus(save);
  ASSERT_TRUE(fs::exists(h_->Install() / "Custom" / "Ford.TER"));
  ASSERT_TRUE(h_->World()->IsScenarioMessageShown());
  ASSERT_GT(savedRemaining, 2);
  // On a while, then back to the save.
  ASSERT_TRUE(h_->PumpFrames(10, 1000, kStepMs));
  ASSERT_NE(h_->World()->ComputeStateHash(), savedHash);
  ScreenDriver load(*h_);
  load.Then(screens::ingame::kGameMenuTemplate, load.ClickOn(screens::ingame::kLoad))
      .Then(screens::ingame::kLoadTemplate,
            [](ui::CMenuDialog& dialog) {
              auto& menu = dynamic_cast<screens::CSavedGamesDlg&>(dialog);
              const int row = menu.games.FindStringNoCase("Ford.TER");
              ASSERT_GE(row, 0);
              menu.games.SetCurSel(row, 1);
            })
      .Then(screens::ingame::kLoadTemplate, load.ClickOn(ui::kIdOk));
  RunMenus(load);
  ASSERT_TRUE(h_->PumpUntil([&] { return h_->World() && MapName() == "Ford.TER"; }, 50));
  CGameMap& loaded = *h_->World();
  EXPECT_EQ(Units(), savedUnits);
  EXPECT_EQ(loaded.FrameCounter(), savedFrame);
  EXPECT_EQ(loaded.Scenario().Block(), savedTriggers);
  EXPECT_EQ(loaded.ScenarioMessageText(), "The Gulls unload 500 logs at the ford.");
  EXPECT_EQ(loaded.ScenarioMessageRemaining(), savedRemaining);
  EXPECT_EQ((*loaded.GetClan(0)->resourceTotals)[0], 1100) << "the logs came once";

  // The message runs out its seconds; then the victory and Level2.
  const uint32_t back = h_->Clock().NowMs();
  ASSERT_TRUE(h_->PumpUntil([&] { return MapName() != "Ford.TER"; }, 2000, kStepMs)) << "the loaded level never ends";
  EXPECT_GE(h_->Clock().NowMs() - back, uint32_t(savedRemaining - 1) * 1000u);
  EXPECT_EQ(MapName(), "Level2.ter");
}

}  // namespace
