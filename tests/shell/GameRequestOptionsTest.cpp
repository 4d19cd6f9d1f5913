// Requests of the main window on the sample map: gear modes, options and the
// display rebuilt for them, the help's display reset, saving and loading,
// the level's end without a next map, orders to the minimap point, the
// market and the alliances.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <iterator>
#include <vector>

#include "data/SpellTable.h"
#include "gfx/DisplayDevice.h"
#include "media/AmbientSound.h"
#include "media/SoundManager.h"
#include "media/VoicePlayer.h"
#include "platform/File.h"
#include "screens/InGameMenusSeam.h"
#include "screens/InterfaceWnd.h"
#include "screens/MiniMapWnd.h"
#include "shell/InterfacePanel.h"
#include "shell/game/RequestSeams.h"
#include "shell/panel/BarePanel.h"
#include "tests/shell/GameShellSupport.h"
#include "tests/support/TempDir.h"
#include "world/GameMap.h"

namespace {

using shelltest::HarnessOptions;
using shelltest::ShellHarness;

// The object type that the minimap order test looks for among the local clan's objects.
constexpr int kWorker = 1;

// Resolution index 0 is 640 x 480 and index 1 is 800 x 600, as the screen size checks in the tests
// below show.
HarnessOptions At640() {
  HarnessOptions o;
  o.resolution = 0;
  return o;
}

// The real panel or the stand-in, whatever the default is, while the scope lives.
struct PanelScope {
  // Swaps the panel factory and keeps the old one for the destructor. The tests declare the scope
  // before the harness, because the panel is made when the map starts, and so the factory also
  // outlasts the harness. The call record is cleared too, so counts from an earlier test do not
  // carry over.
  explicit PanelScope(bool real = false) {
    InterfacePanelFactory factory = &MakeInterfaceWnd;
    if (!real)
      factory = [](CGameWnd* owner, int resolution, int, int, int) {
        return std::unique_ptr<IInterfacePanel>(std::make_unique<CBarePanel>(owner, resolution));
      };
    previous = SetInterfacePanelFactory(std::move(factory));
    CBarePanel::ResetCalls();
  }
  ~PanelScope() { SetInterfacePanelFactory(previous); }
  // A copy would put the previous factory back a second time, possibly over one set in between, so
  // the scope cannot be copied.
  PanelScope(const PanelScope&) = delete;
  PanelScope& operator=(const PanelScope&) = delete;
  InterfacePanelFactory previous;
};

// Menus that only count what the panel asks of them.
struct CountingMenus : IInGameMenus {
  // Installs itself and remembers the menus it replaced; the destructor puts those back, so the
  // object must not outlive a later replacement made on top of it.
  CountingMenus() : previous(SetInGameMenus(this)) {}
  ~CountingMenus() override { SetInGameMenus(previous); }
  // Returns at once with 0 instead of running a modal loop, so a request that opens the game menu
  // comes back to the test without any input.
  int RunDialog(CInterfaceWnd&, int type, int) override {
    ++count;
    lastType = type;
    return 0;
  }
  int count = 0;
  int lastType = -1;
  IInGameMenus* previous;
};

// The first creature of a clan (or of any clan but `notClan`) with a mailbox.
CGameObject* Creature(CGameMap& world, int clan, int notClan = -1) {
  // Walks the ids upward, so the same map gives the same creature. A `clan` of 0 or more asks for
  // exactly that clan; a negative one takes any clan except `notClan`, as in Creature(world, -1,
  // local). Objects of type 60 and up, objects without a mailbox and clans from 32 on are passed
  // over. Null when nothing fits, which callers must check.
  for (int id = 0; id <= CGameMap::kLastOrdinaryId; ++id) {
    CGameObject* o = world.GetObjectById(id);
    if (!o || o->type > 59 || !o->mailbox || o->clan >= 32) continue;
    if ((clan >= 0 && o->clan == clan) || (clan < 0 && o->clan != notClan)) return o;
  }
  return nullptr;
}

// The posted messages waiting, taken off the queue (paints and timers come
// after them and would come again).
std::vector<platform::Message> TakeQueue(ShellHarness& h) {
  // Collects until the queue is empty, a paint or timer message turns up, or 1000 messages are
  // held. The size is tested before Peek, so at the limit no further message is taken. The paint
  // or timer that ends the loop is not part of the result.
  std::vector<platform::Message> out;
  platform::Message m;
  while (out.size() < 1000 && h.System().Peek(m) && m.id != platform::msg::kPaint && m.id != platform::msg::kTimer)
    out.push_back(m);
  return out;
}

TEST(GameRequestOnSample, GearModeThreeChangesNothingAndTheOthersEverySelectedObject) {
  ShellHarness h;
  ASSERT_TRUE(shelltest::StartOnMap(h));
  ASSERT_TRUE(h.Pump(2));
  CGameMap* w = h.World();
  CGameObject* own = Creature(*w, w->LocalPlayerClan());
  CGameObject* other = Creature(*w, -1, w->LocalPlayerClan());
  ASSERT_NE(own, nullptr);
  ASSERT_NE(other, nullptr) << "the sample has creatures of another clan";
  w->SelectObject(own);
  // Another clan's unit selected as a hit or a spell target selects it.
  w->InsertInList(&w->Selection(), other, 1);
  ASSERT_EQ(w->Selection().count, 2);

  // The hash covers the world's state, so comparing it before and after the request shows a change
  // anywhere in what it sums up, not just in the two selected objects.
  const uint32_t before = w->ComputeStateHash();
  h.Window()->OnRequest(5, 3);
  EXPECT_EQ(w->ComputeStateHash(), before) << "mode 3 changes nothing";
  EXPECT_EQ(h.State()->selection, &w->Selection()) << "the selection is kept in the state first";

  // Mode 1 stands a unit in a carrying pose up with its first gear; mode 0
  // drops what it carries.
  struct Case {
    int mode;
    int pose, carried;          // set on both objects first
    int wantPose, wantCarried;  // -1: not looked at
  };
  // A pose number holds the direction as well as the posture. The expected standing pose is
  // therefore 1 plus the direction taken from pose 33, so that the unit keeps facing the same way.
  const int stand = 1 + CGameMap::GetPoseDirection(33);
  const Case cases[] = {{3, 33, 5, 33, 5}, {1, 33, 5, stand, -1}, {0, stand, 5, stand, 0}};
  for (const Case& c : cases) {
    // Pose and load are written again before each case, so no case depends on what the mode before
    // it left behind.
    for (CGameObject* o : {own, other}) o->pose = uint16_t(c.pose), o->carriedItem = int16_t(c.carried);
    h.Window()->OnRequest(5, c.mode);
    for (CGameObject* o : {own, other}) {
      EXPECT_EQ(o->pose, c.wantPose) << "mode " << c.mode << " clan " << int(o->clan);
      if (c.wantCarried >= 0) EXPECT_EQ(o->carriedItem, c.wantCarried) << "mode " << c.mode << " clan " << int(o->clan);
    }
  }
}

TEST(GameRequestOnSample, SoundOptionsSetTheVolumesAndTheStereoFlag) {
  ShellHarness h;
  ASSERT_TRUE(shelltest::StartOnMap(h));
  ShellContext& shell = h.Context();
  ASSERT_NE(shell.ambient, nullptr);
  ASSERT_NE(shell.voices, nullptr);
  ASSERT_NE(shell.sound, nullptr);
  // Starts from the current options, so only the fields set below differ in the block handed over.
  // The request receives the block's address as an integer, and the block has to live until the
  // call returns.
  CGameOptions o = h.State()->options;
  o.ambiance = 128;
  o.soundFx = 255;
  o.stereo = 1;
  o.gameSpeed = 0;  // not a sound option: kept in the state, no period change
  const uint32_t period = h.State()->framePeriod;
  h.Window()->OnRequest(8, reinterpret_cast<intptr_t>(&o));
  EXPECT_EQ(shell.ambient->GetVolume(), 50);  // 128 x 100 >> 8
  EXPECT_EQ(shell.voices->GetVolume(), 99);   // 255 x 100 >> 8
  EXPECT_TRUE(shell.sound->GetSwap());
  EXPECT_EQ(h.State()->options.gameSpeed, 0);
  EXPECT_EQ(h.State()->framePeriod, period);
  CGameOptions read;
  // Reads the options back through the window, which shows that the request stored the block as
  // well as applying it to the sound objects.
  h.Window()->GetOptions(&read);
  EXPECT_EQ(read.ambiance, 128);
  h.Window()->OnRequest(8, 0);  // no block: nothing
  EXPECT_EQ(shell.ambient->GetVolume(), 50);
}

TEST(GameRequestOnSample, OptionsWithTheSameResolutionNeverSwitchTheMode) {
  PanelScope bare;
  ShellHarness h(At640());
  ASSERT_TRUE(shelltest::StartOnMap(h));
  // The screen at 800 x 600 while the option still says 640 x 480: a mode
  // switch for the option would show at once.
  h.Window()->OnRequest(0, 1);
  ASSERT_EQ(h.System().ScreenSize().width, 800);
  IInterfacePanel* panel = h.Window()->Interface();
  // Cleared after the map start, so that the menu button count below covers request 9 alone.
  CBarePanel::ResetCalls();
  CGameOptions o = h.State()->options;
  o.gameSpeed = 128;
  o.scrollSpeed = 0;
  h.Window()->OnRequest(9, reinterpret_cast<intptr_t>(&o));
  EXPECT_EQ(h.System().ScreenSize().width, 800);
  // The same address means the panel was not torn down and built again for the new speed settings.
  EXPECT_EQ(h.Window()->Interface(), panel) << "the panel is kept";
  EXPECT_EQ(CBarePanel::Calls("OnMenuButton"), 0);
  EXPECT_EQ(h.State()->framePeriod, 27u);   // (255 - 128) x 56 >> 8
  EXPECT_EQ(h.State()->scrollPeriod, 55u);  // 255 x 56 >> 8
}

TEST(GameRequestOnSample, ANewResolutionRebuildsTheScreenThePanelAndShowsTheMenu) {
  // The stand-in panel counts the menu button; the real one runs the game menu.
  for (const bool real : {false, true}) {
    SCOPED_TRACE(real ? "real panel" : "bare panel");
    PanelScope panelKind(real);
    HarnessOptions opt;
    opt.resolution = 1;
    ShellHarness h(opt);
    ASSERT_TRUE(shelltest::StartOnMap(h));
    ASSERT_TRUE(h.Pump(2));
    CPanelMiniMapWnd* minimap = h.Window()->PanelMinimap();
    ASSERT_NE(minimap, nullptr);
    // Any value other than kNoPoint will do: it stands for a drag under way, which the display
    // change has to drop because its screen position no longer fits.
    h.State()->anchorX = 10;
    CBarePanel::ResetCalls();
    // Declared after the harness, so the earlier menus are back in place before the harness is
    // destroyed.
    CountingMenus menus;
    CGameOptions o = h.State()->options;
    o.resolution = 0;
    h.Window()->OnRequest(9, reinterpret_cast<intptr_t>(&o));
    EXPECT_EQ(h.System().ScreenSize().width, 640);
    EXPECT_EQ(h.System().ScreenSize().height, 480);
    EXPECT_EQ(h.Context().modeIndex, 0);
    ASSERT_NE(h.Window()->Interface(), nullptr);
    EXPECT_EQ(h.Window()->Interface()->ResolutionIndex(), 0) << "a panel for the new size";
    EXPECT_EQ(h.World()->Display().width, 640) << "surfaces made again";
    if (real) {
      auto* panel = dynamic_cast<CInterfaceWnd*>(h.Window()->Interface());
      ASSERT_NE(panel, nullptr);
      EXPECT_TRUE(panel->IsCreated()) << "on its 640 x 480 background";
      EXPECT_EQ(menus.count, 1) << "the game menu shows again";
      // The last dialog type asked for; it starts at -1, so 16 can only come from a call made
      // during the request.
      EXPECT_EQ(menus.lastType, 16);
    } else {
      EXPECT_EQ(CBarePanel::Calls("OnMenuButton"), 1) << "the in-game menu shows again";
    }
    EXPECT_EQ(h.Window()->PanelMinimap(), minimap) << "the minimap lives on across display changes";
    // The minimap object outlives the panel, so it must still point at the running world after the
    // new panel is in place.
    EXPECT_EQ(minimap->World(), h.World());
    EXPECT_EQ(h.State()->anchorX, kNoPoint);
    // A frame counter that moves on shows that the tick still runs after the rebuild, which the
    // new screen size alone would not prove.
    const uint32_t frames = h.State()->frameCounter;
    ASSERT_TRUE(h.Pump(5));
    EXPECT_GT(h.State()->frameCounter, frames) << "the game runs on";
  }
}

TEST(GameRequestOnSample, DisplayResetMutesRunsTheHelpOnceAndComesBackWhole) {
  for (const bool real : {false, true}) {
    SCOPED_TRACE(real ? "real panel" : "bare panel");
    PanelScope panel(real);
    ShellHarness h(At640());
    ASSERT_TRUE(shelltest::StartOnMap(h));
    ASSERT_TRUE(h.Pump(2));
    ResetRequestSeamCalls();
    // Paused and swapped on purpose before the request: the test can then see that the sound swap
    // goes off during the help and that the pause is lifted afterwards.
    h.State()->paused = 1;
    CPanelMiniMapWnd* minimap = h.Window()->PanelMinimap();
    h.Context().sound->SetSwap(true);
    // While the help runs: no panel, no screen mode of the game, silence.
    struct During {
      // The starting values are the opposite of what is expected, so the checks below fail if the
      // runner was not called at all.
      bool panel = true, primary = true;
      int ambient = -1, voices = -1;
      bool swap = true;
    } during;
    // The runner looks at the shell from inside the request, the only moment when the display is
    // away. It holds references to locals of this loop pass, so the previous runner must be put
    // back before they go out of scope.
    const HelpRunner previous = Help_SetRunner([&](CGameWnd& wnd) {
      during = {wnd.Interface() != nullptr, h.Context().display->Primary() != nullptr, h.Context().ambient->GetVolume(),
                h.Context().voices->GetVolume(), h.Context().sound->GetSwap()};
    });
    h.Window()->OnRequest(20, 0);
    Help_SetRunner(previous);
    EXPECT_EQ(RequestSeamCalls("Help_Run"), 1);
    EXPECT_FALSE(during.panel);
    EXPECT_FALSE(during.primary) << "the device is away";
    EXPECT_EQ(during.ambient, 0);
    EXPECT_EQ(during.voices, 0);
    EXPECT_FALSE(during.swap);
    ASSERT_NE(h.Window()->Interface(), nullptr);
    EXPECT_EQ(h.Window()->PanelMinimap(), minimap);
    EXPECT_EQ(h.World()->Display().width, 640);
    EXPECT_EQ(h.System().ScreenSize().width, 640);
    EXPECT_EQ(h.State()->paused, 0) << "resumed";
    // The volumes come back from the options.
    EXPECT_EQ(h.Context().ambient->GetVolume(), OptionVolume(h.State()->options.ambiance));
    EXPECT_EQ(h.Context().voices->GetVolume(), OptionVolume(h.State()->options.soundFx));
    const uint32_t frames = h.State()->frameCounter;
    ASSERT_TRUE(h.Pump(5));
    EXPECT_GT(h.State()->frameCounter, frames);
  }
}

TEST(GameRequestOnSample, LevelEndWithoutANextMapGoesToTheFrontEndWithoutVideo) {
  ShellHarness h;
  ASSERT_TRUE(shelltest::StartOnMap(h));
  ASSERT_TRUE(h.Pump(2));
  // Empties the queue first, so a front-end command found later can only have been posted by the
  // request below.
  TakeQueue(h);
  ResetRequestSeamCalls();
  // The log already holds lines from the start; only those added from here on are searched for a
  // video.
  const size_t logged = h.LogLines().size();
  h.Window()->OnRequest(10, 7);  // any other code acts as 0
  EXPECT_EQ(h.World(), nullptr) << "the map ended";
  EXPECT_EQ(RequestSeamCalls("Level_NextMap"), 1);
  int frontEnd = 0;
  // The change to the front end is posted as a command and not carried out inside the request, so
  // the test looks for it in the queue. Exactly one is wanted: two would open the front end twice.
  for (const platform::Message& m : TakeQueue(h))
    frontEnd += m.id == platform::msg::kCommand && m.wParam == gamemsg::kFrontEnd;
  EXPECT_EQ(frontEnd, 1);
  for (size_t i = logged; i < h.LogLines().size(); ++i)
    EXPECT_EQ(h.LogLines()[i].find("video"), std::string::npos) << "no video for code 0: " << h.LogLines()[i];
}

TEST(GameRequestOnSample, NextMapStartsFromCustomOrEndsOnAMissingFile) {
  {
    // A block of its own, so this harness is gone before the failing cases start theirs.
    ShellHarness h;
    ASSERT_TRUE(shelltest::StartOnMap(h));
    const std::string name = std::filesystem::path(h.Window()->MapPath()).filename().string();
    // Not on any disc: the install's "Custom\" copy.
    EXPECT_TRUE(h.Window()->StartNextMap(name, true));
    ASSERT_NE(h.World(), nullptr);
    EXPECT_EQ(std::filesystem::path(h.Window()->MapPath()).filename().string(), name);
    ASSERT_TRUE(h.Pump(3));
  }
  struct Case {
    const char* name;
    const char* shown;  // in the box's text
  };
  // Only the last part of the name is looked for in the box, so the test does not fix how the
  // folder in front of it is written.
  for (const Case c : {Case{"NoSuchMap.map", "NoSuchMap.map"}, Case{"..\\System\\Orlo.ini", "Orlo.ini"}}) {
    // A failed next map ends the program, so each name needs a fresh harness.
    ShellHarness h;
    ASSERT_TRUE(shelltest::StartOnMap(h));
    EXPECT_FALSE(h.Window()->StartNextMap(c.name, false)) << c.name;
    ASSERT_TRUE(h.PumpUntil([&] { return h.Quit(); }, 20)) << c.name;
    ASSERT_FALSE(h.Boxes().empty());
    EXPECT_EQ(h.Boxes().back().caption, "File open error");
    EXPECT_NE(h.Boxes().back().text.find(c.shown), std::string::npos) << h.Boxes().back().text;
  }
}

TEST(GameRequestOnSample, SaveWritesAFileThatLoadsAndAnEmptyNameSavesNothing) {
  ShellHarness h;
  ASSERT_TRUE(shelltest::StartOnMap(h));
  ASSERT_TRUE(h.Pump(3));
  const std::filesystem::path saved = h.ConfigDir() / "Saved.map";
  // Counts the entries of the config folder; a default-made directory iterator is the end
  // position. An unwanted save there would show whatever name it got.
  const auto files = [&] {
    return std::distance(std::filesystem::directory_iterator(h.ConfigDir()), std::filesystem::directory_iterator());
  };
  const auto before = files();
  const std::string empty;
  h.Window()->OnRequest(1, reinterpret_cast<intptr_t>(empty.c_str()));
  // The value is the address of the name, so 0 means no name at all. It must be handled like the
  // empty string before it.
  h.Window()->OnRequest(1, 0);
  EXPECT_EQ(files(), before) << "an empty name saves nothing";

  const int clans = h.World()->ClanCount();
  // Kept in a variable because the requests below get only the address of its characters, which
  // must stay valid through saving and loading.
  const std::string path = saved.string();
  h.Window()->OnRequest(1, reinterpret_cast<intptr_t>(path.c_str()));
  ASSERT_TRUE(std::filesystem::exists(saved));
  EXPECT_GT(std::filesystem::file_size(saved), 940u);
  EXPECT_FALSE(h.Showed("Can't save"));

  // Set so that the check after loading shows that a loaded game starts unpaused, even when the
  // game before it was paused.
  h.State()->paused = 1;
  h.Window()->OnRequest(2, reinterpret_cast<intptr_t>(path.c_str()));
  ASSERT_NE(h.World(), nullptr) << "the saved game loads";
  EXPECT_EQ(h.Window()->MapPath(), path);
  EXPECT_EQ(h.World()->ClanCount(), clans);
  EXPECT_EQ(h.State()->paused, 0);
  ASSERT_TRUE(h.PumpFrames(3));
}

TEST(GameRequestOnSample, MinimapOrderWalksTheWorkerThereWithTheMarkerInSinglePlayer) {
  ShellHarness h(At640());
  ASSERT_TRUE(shelltest::StartOnMap(h));
  ASSERT_TRUE(h.PumpUntil([&] { return h.State()->dragReady != 0; }, 50));
  CGameMap* w = h.World();
  CGameObject* worker = nullptr;
  // Stops at the first match, as `worker` is part of the loop condition.
  for (int id = 0; id <= CGameMap::kLastOrdinaryId && !worker; ++id)
    if (CGameObject* o = w->GetObjectById(id); o && o->type == kWorker && o->clan == w->LocalPlayerClan()) worker = o;
  ASSERT_NE(worker, nullptr);
  CPanelMiniMapWnd* minimap = h.Window()->PanelMinimap();
  ASSERT_NE(minimap, nullptr);
  // The marker spell, lasting long enough to be seen.
  testsupport::TempDir dir;
  ASSERT_TRUE(platform::WriteWholeFile(dir.path() / "ScriptMagie.cfg",
                                       std::string("CREATION_DES_CREATURES\nTYPE: MARKMOVE NOM: Marker RACINE: - "
                                                   "TYPE_JET: SUR_CIBLE CIBLES: TERRAIN DUREE_SORT: 500 MANA: 0\n")));
  // The world gets only a pointer to this table. The table is destroyed before the harness, as it
  // is declared later, which is why the pointer is cleared at the end of the test.
  const CSpellTable marker(dir.path() / "ScriptMagie.cfg");
  w->SetSpellTable(&marker);
  // The marker is counted among the members of clan 115. That clan may not exist yet, which counts
  // as no markers.
  const auto markers = [&] {
    const CClan* spells = w->GetClan(115);
    return spells ? spells->allMembers.Count() : 0;
  };

  // Nothing selected: nothing happens.
  h.Window()->OnRequest(19, 0);
  EXPECT_EQ(markers(), 0);

  w->SelectObject(worker);
  // A right click on the minimap a little east of the worker.
  minimap->CentreOn(worker->x, worker->y);
  // Turns a world position into a pixel of the minimap: divide by the world units per pixel, then
  // subtract the first column or row in view. The 48 units added to x put the click east of the
  // worker; y is kept.
  const int px = (worker->x + 48) / minimap->UnitsPerPixelX() - minimap->ViewColumn();
  const int py = worker->y / minimap->UnitsPerPixelY() - minimap->ViewRow();
  // Guards the test itself: a pixel outside the view would make the click say nothing about
  // orders.
  ASSERT_TRUE(px >= 0 && px < CScrollMiniMapWnd::kView && py >= 0 && py < CScrollMiniMapWnd::kView);
  const int startX = worker->x, startY = worker->y;
  minimap->OnRButtonUp(0, px, py);
  // Read before pumping, since the click stores the point in the world directly while the order
  // waits as a posted request.
  const std::array<int32_t, 2> target = w->MinimapPoint();
  ASSERT_NE(target[0], 0) << "the click point reached the world";
  ASSERT_TRUE(h.Pump(1));  // the posted request
  EXPECT_EQ(markers(), 1) << "the marker, single player";
  const auto distance = [&](int x, int y) { return std::hypot(double(target[0] - x), double(target[1] - y)); };
  EXPECT_EQ(w->GetCurrentOrderCode(worker), 1) << "order 1 toward the point";
  ASSERT_TRUE(h.PumpFrames(60));
  // The worker must have come more than 4 units nearer, so a tiny shift in place does not pass for
  // walking.
  EXPECT_LT(distance(worker->x, worker->y), distance(startX, startY) - 4) << "the worker walks to the point";
  // Takes the pointer back before the local table goes away; the harness is destroyed after it.
  w->SetSpellTable(nullptr);
}

TEST(GameRequestOnSample, MinimapClickCentresTheViewOnItsPoint) {
  ShellHarness h(At640());
  ASSERT_TRUE(shelltest::StartOnMap(h));
  ASSERT_TRUE(h.PumpUntil([&] { return h.State()->dragReady != 0; }, 50));
  CGameMap* w = h.World();
  CPanelMiniMapWnd* minimap = h.Window()->PanelMinimap();
  ASSERT_NE(minimap, nullptr);
  // Puts the middle of the map in the minimap first, so the clicked pixel does not depend on where
  // the view started.
  minimap->CentreOn(w->GetMapWidth() / 2, w->GetMapHeight() / 2);
  minimap->OnLButtonDown(0, 60, 70);
  const std::array<int32_t, 2> point = w->MinimapPoint();
  ASSERT_TRUE(h.Pump(2));
  int cx = 0, cy = 0;
  w->GetViewCentre(&cx, &cy);
  // The view need not land on the point exactly, so the centre may be up to 48 units off on either
  // axis.
  EXPECT_NEAR(cx, point[0], 48);
  EXPECT_NEAR(cy, point[1], 48);
}

TEST(GameRequestOnSample, MarketAndStockMovesGoToTheMarketWithTheLocalClan) {
  ShellHarness h;
  ASSERT_TRUE(shelltest::StartOnMap(h));
  CGameMap* w = h.World();
  // The first object with a type from 106 to 314, of whatever clan; the limits below are then set
  // on the clan it belongs to.
  CGameObject* building = nullptr;
  for (int id = 0; id <= CGameMap::kLastOrdinaryId && !building; ++id)
    if (CGameObject* o = w->GetObjectById(id); o && o->type >= 106 && o->type <= 314) building = o;
  ASSERT_NE(building, nullptr);
  struct Case {
    uint32_t code;
    int kind;
    const char* call;
  };
  const Case cases[] = {
      {12, 4, "Market_Trade(4,17)"},  // a creature out of the market: the limit first (below)
      {12, 2, "Market_Trade(2,17)"},
      {13, 1, "Market_MoveStock(1,17)"},
  };
  CClan* clan = w->GetClan(building->clan);
  ASSERT_NE(clan, nullptr);
  // Room under the clan's limits for a creature out of the market.
  clan->PeopleLimit() = int16_t(clan->People() + 10);
  clan->AnimalCapacity() = int16_t(clan->Animals() + 10);
  for (const Case& c : cases) {
    ResetRequestSeamCalls();
    CGameMap::ResetStubCalls();
    // The kind and the 17 come back in the recorded call, as in Market_Trade(4,17); the 99 does
    // not appear there.
    CGameWnd::Transaction t{c.kind, 17, 99, building};
    h.Window()->OnRequest(c.code, reinterpret_cast<intptr_t>(&t));
    ASSERT_EQ(RequestSeamSequence().size(), 1u) << c.call;
    EXPECT_EQ(RequestSeamSequence()[0], c.call);
  }
  // At the limits it waits for room.
  clan->People() = clan->PeopleLimit();
  // Both counts are raised to their limits, so the creature is refused whichever of the two the
  // trade looks at.
  clan->Animals() = clan->AnimalCapacity();
  ResetRequestSeamCalls();
  CGameWnd::Transaction full{4, 17, 99, building};
  h.Window()->OnRequest(12, reinterpret_cast<intptr_t>(&full));
  EXPECT_TRUE(RequestSeamSequence().empty()) << "at the limit: no trade";
  ResetRequestSeamCalls();
  // Without a building there is no clan whose limits could be checked, so the request has to stop
  // before using the pointer.
  CGameWnd::Transaction none{4, 17, 0, nullptr};
  h.Window()->OnRequest(12, reinterpret_cast<intptr_t>(&none));
  h.Window()->OnRequest(13, 0);
  EXPECT_TRUE(RequestSeamSequence().empty()) << "no building, no record: nothing";
}

TEST(GameRequestOnSample, AllianceRequestsCarryTheRowAndValueAndChangeNoClan) {
  ShellHarness h;
  ASSERT_TRUE(shelltest::StartOnMap(h));
  CGameMap* w = h.World();
  std::vector<int> kinds;
  // A clan that does not exist is noted as -1, so one that appears or vanishes is caught as well
  // as one whose kind changes.
  for (int j = 0; j < 32; ++j) kinds.push_back(w->GetClan(j) ? w->GetClan(j)->kind : -1);
  ResetRequestSeamCalls();
  // The two requests pack their numbers differently. Request 15 has its first argument in the high
  // half, so 3 << 16 gives (3,0). Request 16 has the row in the low half and the value in the high
  // half, so (2 << 16) | 1 gives (1,2).
  h.Window()->OnRequest(15, 3 << 16);
  h.Window()->OnRequest(16, (0 << 16) | 1);
  h.Window()->OnRequest(16, (2 << 16) | 1);
  const std::vector<std::string> expected = {"Session_RequestAlliance(3,0)", "Session_SetAllianceValue(1,0)",
                                             "Session_SetAllianceValue(1,2)"};
  // Compares the whole sequence, so an extra call or a changed order fails too.
  EXPECT_EQ(RequestSeamSequence(), expected);
  for (int j = 0; j < 32; ++j) EXPECT_EQ(w->GetClan(j) ? w->GetClan(j)->kind : -1, kinds[size_t(j)]) << j;
}

}  // namespace
