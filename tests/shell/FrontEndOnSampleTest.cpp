// The start screens on the sample install: where each menu choice leads,
// the boxes of what is not there, the stand-ins of later modules, leaving
// the program from the main menu, and a custom map chosen and started.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "data/ExternalStrings.h"
#include "platform/File.h"
#include "platform/Settings.h"
#include "platform/window/Keys.h"
#include "screens/ConnectionDlg.h"
#include "screens/GameListDlg.h"
#include "screens/MainMenus.h"
#include "screens/ScreenSeams.h"
#include "shell/game/FrontEndSeams.h"
#include "tests/shell/ShellHarness.h"
#include "tests/support/SampleSet.h"
#include "tests/support/TempDir.h"
#include "ui/SkinMessageBox.h"
#include "world/GameMap.h"

namespace {

using shelltest::HarnessOptions;
using shelltest::ScreenDriver;
using shelltest::ShellHarness;
namespace mainmenu = screens::mainmenu;
namespace solomenu = screens::solomenu;

constexpr int kMain = screens::kMainMenuTemplate;
constexpr int kSolo = screens::kSoloMenuTemplate;
constexpr int kCustom = screens::kCustomGamesTemplate;
constexpr int kBox = ui::kMessageBoxTemplate;
// The button that leaves a screen: the solo menu and the lists go one screen back, the main menu
// ends the program.
constexpr int kBack = 2;

HarnessOptions FrontEndOptions() {
  HarnessOptions o;
  o.frontEnd = true;
  return o;
}

// Gives an empty text when no string table is loaded, so callers also check that the text is not
// empty before trusting a match with a box.
std::string External(int number) {
  std::string text;
  if (const auto* strings = data::ExternalStrings()) strings->GetString(number, text);
  return text;
}

// The front-end music's starts and stops, read from the log: it stops for
// the help, the second document and the intro and starts again after them.
constexpr const char* kMusicStarted = "front-end music 1 started";
constexpr const char* kMusicStopped = "front-end music stopped";
// The intro asked for: at start-up, and again from the main menu.
constexpr const char* kIntroVideo = "video INTRO.ZQS";

// Three names are whole log lines, counted in this harness's own log by exact match; any other
// name is looked up in the stub counters, which are shared by all harnesses and need a reset
// before each run.
int Calls(const ShellHarness& h, std::string_view name) {
  if (name != kMusicStarted && name != kMusicStopped && name != kIntroVideo) return FrontEnd_StubCalls(name);
  return int(std::count(h.LogLines().begin(), h.LogLines().end(), std::string(name)));
}

TEST(FrontEndOnSample, EachChoiceLeadsToItsScreenAndTheMainMenuEndsTheProgram) {
  struct Step {
    int screen;
    // A step holds a maker of the act, not the act itself, because the table is built before the
    // case's driver exists.
    std::function<ScreenDriver::Act(ScreenDriver&)> act;
  };
  // The id is captured by value, since the returned function is called long after this one has
  // ended.
  const auto click = [](int id) { return [id](ScreenDriver& d) { return d.ClickOn(id); }; };
  const auto escape = [](ScreenDriver& d) { return d.Press(platform::vk::kEscape); };
  struct Case {
    const char* name;
    std::function<void(ShellHarness&)> setup;
    std::vector<Step> steps;
    int box;  // external string of the box shown on the way (0: none)
    // Expected counts by name; a name left out is not checked.
    std::vector<std::pair<const char*, int>> stubs;
  };
  // Each return to a menu needs its own step, so the last case lists the main menu five times. Its
  // counts add up as follows: the intro plays at start-up and once by choice, which makes 2; the
  // music starts once at first and again after the help, the second document and the intro, which
  // makes 4. The credits add no start.
  const Case cases[] = {
      {"escape on the main menu", nullptr, {{kMain, escape}}, 0, {{kMusicStarted, 1}, {kMusicStopped, 1}}},
      {"cancel on the main menu", nullptr, {{kMain, click(kBack)}}, 0, {}},
      {"solo, back, leave", nullptr, {{kMain, click(mainmenu::kSolo)}, {kSolo, click(kBack)}, {kMain, escape}}, 0, {}},
      {"solo, custom list, back twice",
       nullptr,
       {{kMain, click(mainmenu::kSolo)},
        {kSolo, click(solomenu::kCustomGames)},
        {kCustom, click(kBack)},
        {kSolo, escape},
        {kMain, escape}},
       0,
       {}},
      {"solo, disc games list, back",
       nullptr,
       {{kMain, click(mainmenu::kSolo)},
        {kSolo, click(solomenu::kDiscGames)},
        {screens::kDiscGamesTemplate, click(kBack)},
        {kSolo, click(kBack)},
        {kMain, escape}},
       0,
       {}},
      {"network play: the connection screen, back",
       nullptr,
       {{kMain, click(mainmenu::kMulti)}, {screens::connection::kTemplate, escape}, {kMain, escape}},
       0,
       {}},
      {"the disc games folder is missing",
       [](ShellHarness& h) { h.Context().pathRefs[10] = "NoSuchFolder\\"; },
       {{kMain, click(mainmenu::kSolo)},
        {kSolo, click(solomenu::kDiscGames)},
        {kBox, click(ui::CSkinMessageBox::kYesId)},
        {kSolo, click(kBack)},
        {kMain, escape}},
       144,
       {}},
      {"credits, help, document and intro come back to the main menu",
       nullptr,
       {{kMain, click(mainmenu::kCredits)},
        {kMain, click(mainmenu::kHelp)},
        {kMain, click(mainmenu::kDocument)},
        {kMain, click(mainmenu::kIntro)},
        {kMain, escape}},
       0,
       {{"FrontEnd_RunCredits", 1},
        {"FrontEnd_RunHelp", 1},
        {"FrontEnd_RunHelp(second)", 1},
        {kIntroVideo, 2},
        {kMusicStarted, 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The stub counters outlive a harness, so without this a case would also count the calls of
    // the cases before it.
    FrontEnd_ResetStubCalls();
    ShellHarness h(FrontEndOptions());
    ASSERT_TRUE(h.Start());
    const std::string boxText = c.box ? External(c.box) : std::string();
    // The setup changes the context of the started harness, before the first screen is driven.
    if (c.setup) c.setup(h);
    ScreenDriver driver(h);
    std::vector<int> screens;
    for (const Step& s : c.steps) {
      // The steps are only queued here; they act while the harness pumps below. The same order is
      // kept in screens for the comparison.
      driver.Then(s.screen, s.act(driver));
      screens.push_back(s.screen);
    }
    // Each case ends by leaving the main menu, so the run must quit by itself within the limit.
    EXPECT_TRUE(h.PumpUntil([&] { return h.Quit(); }, 200));
    // Comparing the whole list catches a screen that was skipped as well as steps that were never
    // reached.
    EXPECT_EQ(driver.Acted(), screens);
    EXPECT_EQ(h.ExitCode(), 0);
    EXPECT_FALSE(h.Context().failed);
    // No case chooses a map, so no world may have been made.
    EXPECT_EQ(h.World(), nullptr);
    if (c.box) {
      // Without this check a missing string would match a box text that was never recorded.
      EXPECT_FALSE(boxText.empty());
      EXPECT_EQ(driver.BoxText(), boxText);
    }
    for (const auto& [name, calls] : c.stubs) EXPECT_EQ(Calls(h, name), calls) << name;
  }
}

// A copy of the sample install with texts of its GUI script's references
// block replaced (the script's lines end in CR LF).
bool CopyWithReferences(const std::filesystem::path& to,
                        const std::vector<std::pair<std::string, std::string>>& edits) {
  if (!ShellHarness::CopyInstall(testsupport::SampleSet(), to)) return false;
  const std::filesystem::path script = to / "System" / "INTERF.CFG";
  std::vector<uint8_t> bytes;
  if (!platform::ReadWholeFile(script, bytes)) return false;
  std::string text(bytes.begin(), bytes.end());
  // Edits are searched from the start of this block, so the same text earlier in the script stays
  // untouched.
  const size_t refs = text.find("#DEF_RF_REFS");
  if (refs == std::string::npos) return false;
  for (const auto& [from, replacement] : edits) {
    // Each edit changes the first match only. The carriage return in the callers' texts ends the
    // number, so IDX=2 does not match IDX=20. A text that is not found fails the copy, so that no
    // test runs on an unchanged script.
    const size_t at = text.find(from, refs);
    if (at == std::string::npos) return false;
    // The replacement may differ in length: it lies behind refs, so that offset stays valid for
    // the next edit.
    text.replace(at, from.size(), replacement);
  }
  return platform::WriteWholeFile(script, std::vector<uint8_t>(text.begin(), text.end()));
}

TEST(FrontEndOnSample, TheScriptOfTheRunDecidesNetworkPlayCreditsAndTheSecondDocument) {
  testsupport::TempDir temp;
  // References 2, 5 and 13 missing; then network play offered.
  ASSERT_TRUE(CopyWithReferences(temp / "missing",
                                 {{"IDX=2\r", "IDX=92\r"}, {"IDX=5\r", "IDX=95\r"}, {"IDX=13\r", "IDX=93\r"}}));
  ASSERT_TRUE(CopyWithReferences(temp / "offline", {{"IDX=13\r\nVAL=1", "IDX=13\r\nVAL=0"}}));
  struct Case {
    const char* install;
    std::vector<int> choices;
    std::vector<std::string> boxes;
    std::vector<std::pair<const char*, int>> stubs;
  };
  const Case cases[] = {
      {"missing",
       {mainmenu::kCredits, mainmenu::kDocument, mainmenu::kMulti},
       {"Interf.cfg: ref #2 does not exist...", "Interf.cfg: ref #5 does not exist...",
        "Interf.cfg: ref #13 does not exist..."},
       {{"FrontEnd_RunCredits", 0}, {"FrontEnd_RunHelp(second)", 0}, {"FrontEndNet_RunState", 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.install);
    FrontEnd_ResetStubCalls();
    HarnessOptions o = FrontEndOptions();
    o.install = temp / c.install;
    ShellHarness h(o);
    ASSERT_TRUE(h.Start());
    ScreenDriver driver(h);
    // Every choice is queued on the main menu, so the next one acts only if the menu came back
    // after the last.
    for (int choice : c.choices) driver.Then(kMain, driver.ClickOn(choice));
    driver.Then(kMain, driver.Press(platform::vk::kEscape));
    EXPECT_TRUE(h.PumpUntil([&] { return h.Quit(); }, 200));
    EXPECT_TRUE(driver.Done()) << "the main menu came back after each choice";
    std::vector<std::string> boxes;
    // These boxes are taken from the harness's own list; the driver has no step for them, unlike
    // the skinned boxes it answers as kBox screens.
    for (const shelltest::ShownBox& b : h.Boxes()) boxes.push_back(b.text);
    EXPECT_EQ(boxes, c.boxes);
    // A count of 0 shows that the choice ended at its box and did not go on to the stub.
    for (const auto& [name, calls] : c.stubs) EXPECT_EQ(FrontEnd_StubCalls(name), calls) << name;
    EXPECT_EQ(h.ExitCode(), 0);
  }
}

TEST(FrontEndOnSample, WithoutNetworkPlayTheMultiplayerChoiceOnlyShowsItsBox) {
  testsupport::TempDir temp;
  // The searched text spans two lines, which ties the value to reference 13 and leaves the same
  // value of other references alone.
  ASSERT_TRUE(CopyWithReferences(temp / "offline", {{"IDX=13\r\nVAL=1", "IDX=13\r\nVAL=0"}}));
  HarnessOptions o = FrontEndOptions();
  o.install = temp / "offline";
  ShellHarness h(o);
  ASSERT_TRUE(h.Start());
  const std::string boxText = External(150);
  ScreenDriver driver(h);
  // The box is a screen of its own and must be answered before the main menu can take the Escape.
  driver.Then(kMain, driver.ClickOn(mainmenu::kMulti))
      .Then(kBox, driver.ClickOn(ui::CSkinMessageBox::kYesId))
      .Then(kMain, driver.Press(platform::vk::kEscape));
  EXPECT_TRUE(h.PumpUntil([&] { return h.Quit(); }, 200));
  EXPECT_TRUE(driver.Done());
  EXPECT_FALSE(boxText.empty());
  EXPECT_EQ(driver.BoxText(), boxText);
  EXPECT_FALSE(h.Window()->HasSession());
}

TEST(FrontEndOnSample, ADoubleClickOnACustomMapStartsIt) {
  ShellHarness h(FrontEndOptions());
  ASSERT_TRUE(h.Start());
  ScreenDriver driver(h);
  driver.Then(kMain, driver.ClickOn(mainmenu::kSolo))
      .Then(kSolo, driver.ClickOn(solomenu::kCustomGames))
      .Then(kCustom, driver.DoubleClickRow("Coast.ter"));
  ASSERT_TRUE(h.PumpFrames(10, 2000));
  EXPECT_TRUE(driver.Done());
  // The streamed text is evaluated only on failure, so front() is not called on an empty list.
  EXPECT_TRUE(h.Boxes().empty()) << h.Boxes().front().text;
  // The screens found their pictures under the image folder the script names.
  EXPECT_FALSE(h.Showed("engine image Strt"));
  EXPECT_NE(h.Window()->MapPath().find("Coast.ter"), std::string::npos) << h.Window()->MapPath();
  EXPECT_NE(h.World(), nullptr);
  // The games lists show the icons the GUI references name.
  ASSERT_NE(screens::ScreenShell(), nullptr);
  EXPECT_EQ(screens::ScreenShell()->MapIconName(false), h.Context().valueRefs[11]);
  EXPECT_EQ(screens::ScreenShell()->MapIconName(true), h.Context().valueRefs[12]);
  // Keeps the comparison above from passing on two empty names.
  EXPECT_FALSE(h.Context().valueRefs[11].empty());

  // The level's end brings the main menu back, on the start screens' mode.
  const int mapWidth = h.Context().screenWidth;
  // Each width is read while its own screen is up: the map's before the level ends, the menu's
  // inside the step, before Escape closes it.
  int menuWidth = 0;
  ScreenDriver again(h);
  again.Then(kMain, [&](ui::CMenuDialog&) {
    menuWidth = h.Context().screenWidth;
    h.Key(platform::vk::kEscape);
  });
  // Ends the level; the step for the returning main menu has to be queued by then.
  h.Request(10, 0);
  EXPECT_TRUE(h.PumpUntil([&] { return h.Quit(); }, 200));
  EXPECT_TRUE(again.Done());
  EXPECT_EQ(mapWidth, 640);
  EXPECT_EQ(menuWidth, 800);
  EXPECT_EQ(h.ExitCode(), 0);
}

TEST(FrontEndOnSample, DiscGamesComeFromTheGameDiscFirst) {
  testsupport::TempDir disc;
  std::vector<uint8_t> map;
  ASSERT_TRUE(platform::ReadWholeFile(testsupport::SampleSet() / "Custom" / "Coast.ter", map));
  std::filesystem::create_directories(disc / "Campagne");
  // The bytes are those of a map known to start, under a new name, so the row can be told from
  // Coast.ter.
  ASSERT_TRUE(platform::WriteWholeFile(disc / "Campagne" / "Disque.ter", map));
  ShellHarness h(FrontEndOptions());
  // The disc's folder is set as a media root before Start, so the setting is in place when the run
  // begins.
  platform::Registry::SetString(platform::kGameKey, "MediaRoots", disc.path().string());
  ASSERT_TRUE(h.Start());
  ScreenDriver driver(h);
  driver.Then(kMain, driver.ClickOn(mainmenu::kSolo))
      .Then(kSolo, driver.ClickOn(solomenu::kDiscGames))
      .Then(screens::kDiscGamesTemplate, driver.DoubleClickRow("Disque.ter"));
  ASSERT_TRUE(h.PumpFrames(3, 2000));
  // The full path is checked because the file name alone would not show which folder it came from.
  // Comparing as paths goes element by element, so doubled separators do not matter.
  EXPECT_EQ(std::filesystem::path(h.Window()->MapPath()), disc / "Campagne" / "Disque.ter");
}

}  // namespace
