// The panel's menu runner with the menus it shows: which requests reach
// the main window and when, the single flag, the network flag, options
// applied or undone, a missing saved-games folder, and a load whose path
// outlives the runner. Each menu is driven from the idle passes of its
// modal loop.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/window/Keys.h"
#include "screens/GameMenu.h"
#include "screens/InGameMenusSeam.h"
#include "screens/LoadGameDlg.h"
#include "screens/OptionsDlg.h"
#include "screens/SavedGamesDlg.h"
#include "shell/GameOptions.h"
#include "tests/screens/PanelFixture.h"
#include "ui/SkinMessageBox.h"
#include "ui/SkinScrollBar.h"

namespace {

using paneltest::PanelFixture;
using paneltest::RecordingParent;
using Step = std::function<void(ui::CMenuDialog&)>;

std::vector<int> Codes(const RecordingParent& p) {
  std::vector<int> codes;
  for (const RecordingParent::Request& r : p.requests) codes.push_back(r.code);
  return codes;
}

ui::CMenuDialog* OpenMenu(PanelFixture& f) {
  ui::CMenuDialog* open = nullptr;
  for (platform::Window* top : f.screen.system().TopLevels())
    if (auto* d = dynamic_cast<ui::CMenuDialog*>(top); d && d->IsCreated() && d->IsVisible()) open = d;
  return open;
}

struct MenuRun {
  int result = -1;
  std::vector<int> templates;  // the menus the steps acted on, in order
};

// Runs the menus from `type`; every other idle pass the next step acts on
// the open menu. Menus left open after the last step end with Escape.
MenuRun RunMenus(PanelFixture& f, int type, int single, std::vector<Step> steps) {
  MenuRun run;
  size_t next = 0;
  int idles = 0;
  f.screen.system().SetIdleHandler([&] {
    if (++idles % 2) return;
    ui::CMenuDialog* menu = OpenMenu(f);
    if (!menu) return;
    if (next >= steps.size()) {
      menu->EndDialog(ui::kIdCancel);
      return;
    }
    run.templates.push_back(menu->TemplateId());
    steps[next++](*menu);
    f.screen.clock().Advance(1000);
  });
  run.result = f.panel->RunDialog(type, single);
  f.screen.system().SetIdleHandler(nullptr);
  f.screen.Pump();  // what was posted
  return run;
}

Step End(int result) {
  return [result](ui::CMenuDialog& d) { d.EndDialog(result); };
}

constexpr int kGameMenu = screens::ingame::kGameMenuTemplate;

TEST(InGameMenus, RequestsAroundTheMenusAndTheNetworkFlag) {
  struct Case {
    bool network;
    std::vector<int> codes;
  };
  for (const Case& c : {Case{false, {3, 14, 4}}, Case{true, {14}}}) {
    SCOPED_TRACE(c.network ? "network" : "single player");
    PanelFixture f;
    f.MakePanel(c.network);
    std::vector<int> states;
    const MenuRun run = RunMenus(f, 16, 0, {[&](ui::CMenuDialog& d) {
                                   auto& menu = dynamic_cast<screens::CGameMenuDlg&>(d);
                                   for (int i = 0; i < 8; ++i) states.push_back(menu.Button(i).GetState());
                                   f.screen.video().PressKey(platform::vk::kEscape);
                                 }});
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(run.templates, (std::vector<int>{kGameMenu}));
    EXPECT_EQ(Codes(f.parent), c.codes);
    // Save, load, full help and mission texts are closed in a network game.
    const std::vector<int> open{1, 1, 1, 1, 1, 1, 1, 1}, network{0, 0, 1, 1, 0, 0, 1, 1};
    EXPECT_EQ(states, c.network ? network : open);
  }
}

TEST(InGameMenus, TheSingleFlagShowsOneMenuButMissionTextsGoBackToTheGameMenu) {
  struct Case {
    int type, single;
    std::vector<int> templates;
  };
  const Case cases[] = {
      {14, 1, {screens::ingame::kHelpTextTemplate}},
      {14, 0, {screens::ingame::kHelpTextTemplate, kGameMenu}},
      {21, 1, {screens::ingame::kMissionTextTemplate, kGameMenu}},
      {12, 1, {screens::ingame::kOptionsTemplate, kGameMenu}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type * 10 + c.single);
    PanelFixture f;
    f.MakePanel();
    std::vector<Step> steps;
    for (size_t i = 0; i < c.templates.size(); ++i) steps.push_back(End(ui::kIdCancel));
    const MenuRun run = RunMenus(f, c.type, c.single, steps);
    EXPECT_EQ(run.templates, c.templates);
    EXPECT_EQ(Codes(f.parent).front(), 3);
    EXPECT_EQ(Codes(f.parent).back(), 4);
  }
}

TEST(InGameMenus, OptionsAreAppliedOrUndone) {
  PanelFixture f;
  f.MakePanel();
  // Cancel after a live change: request 8 carried the change, then the
  // remembered values come back.
  std::vector<int> soundFx;
  f.parent.onRequest = [&](int code) {
    if (code == 8) soundFx.push_back(InGameMenusOptionsBlock().soundFx);
  };
  const int before = InGameMenusOptionsBlock().soundFx;
  std::vector<int> live;
  Step move = [&](ui::CMenuDialog& d) {
    auto& options = dynamic_cast<screens::COptionsDlg&>(d);
    options.Slider(screens::options::kSoundFx).SetPos(200, 0, 0);
    ui::SendScroll(&options, false, screens::options::kSoundFx, ui::sb::kThumbPosition, 200);
    live.push_back(options.Edited().soundFx);
  };
  RunMenus(f, 12, 1, {move, End(ui::kIdCancel), End(ui::kIdCancel)});
  EXPECT_EQ(live, (std::vector<int>{200}));
  ASSERT_EQ(f.parent.requests.size(), 6u);  // 3, 8 (live), 8 (undo), 14, 14 (game menu), 4
  EXPECT_EQ(Codes(f.parent), (std::vector<int>{3, 8, 8, 14, 14, 4}));
  EXPECT_EQ(InGameMenusOptionsBlock().soundFx, before);

  // OK with another Resolution: request 9 is posted with the shared block,
  // and the runner ends at once, the game still paused.
  f.parent.Clear();
  f.parent.onRequest = nullptr;
  Step pick = [&](ui::CMenuDialog& d) {
    auto& options = dynamic_cast<screens::COptionsDlg&>(d);
    const int other = InGameMenusOptionsBlock().resolution == 2 ? 1 : 2;
    options.Radio(other).SetCheck(1, 0, 0);
    for (int i = 0; i < 3; ++i)
      if (i != other) options.Radio(i).SetCheck(0, 0, 0);
    ui::SendCommand(&options, ui::kIdOk, 0);
  };
  const MenuRun run = RunMenus(f, 12, 1, {pick});
  EXPECT_EQ(run.result, 0);
  EXPECT_EQ(Codes(f.parent), (std::vector<int>{3, 14, 9}));
  EXPECT_EQ(f.parent.requests.back().argument, reinterpret_cast<intptr_t>(&InGameMenusOptionsBlock()));
}

TEST(InGameMenus, AMissingSavedGamesFolderIsToldAndNoMenuShows) {
  PanelFixture f;
  f.MakePanel();
  f.shell.pathRefs[11] = "Nowhere\\";
  const MenuRun run = RunMenus(f, 19, 1, {End(1)});
  EXPECT_EQ(run.templates, (std::vector<int>{ui::kMessageBoxTemplate}));
  EXPECT_EQ(Codes(f.parent), (std::vector<int>{3, 4}));
}

TEST(InGameMenus, ALoadedPathOutlivesTheRunner) {
  PanelFixture f;
  f.MakePanel();
  f.shell.pathRefs[11] = "Saves\\";
  f.shell.valueRefs[9] = "TER";
  std::filesystem::create_directories(f.install.path() / "Saves");
  { std::ofstream(f.install.path() / "Saves" / "Nord.TER") << "x"; }
  Step choose = [](ui::CMenuDialog& d) {
    auto& load = dynamic_cast<screens::CLoadGameDlg&>(d);
    // The list never goes above the saved-games folder.
    EXPECT_EQ(load.games.GoUp(), 0);
    const int row = load.games.FindStringNoCase("Nord.TER");
    ASSERT_GE(row, 0);
    load.games.SetCurSel(row, 0);
    ui::SendCommand(&load, ui::kIdOk, 0);
  };
  RunMenus(f, 18, 1, {choose});
  // Posted: it arrives after the runner returned, and still names the file.
  ASSERT_EQ(Codes(f.parent), (std::vector<int>{3, 14, 2}));
  const char* path = reinterpret_cast<const char*>(f.parent.requests.back().argument);
  EXPECT_EQ(std::filesystem::path(path), f.install.path() / "Saves" / "Nord.TER");
}

TEST(InGameMenus, TypedSaveNamesBecomeBareFileNames) {
  const std::pair<const char*, const char*> cases[] = {
      {"a/b", "ab"}, {"..\\x", "x"},           {"c:d", "cd"},      {" .x. ", "x"}, {"Nord", "Nord"},
      {"  ", ""},    {"nord.sav", "nord.sav"}, {"a\tb\x7F", "ab"},
  };
  for (const auto& [typed, bare] : cases) EXPECT_EQ(screens::BareSaveName(typed), bare) << typed;
}

}  // namespace
