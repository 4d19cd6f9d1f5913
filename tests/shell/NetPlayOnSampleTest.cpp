// The game as the host of a network game through its menus, with orlo-sim
// joining as the second player: the connection screen, the session list
// and the host lobby with both rows look as they should, Start shows the
// wait window and then the game, and the host's world hashes as the
// joiner's lines say for 300 frames.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <random>
#include <thread>

#include "net/PlayerNameSetting.h"
#include "platform/ChildProcess.h"
#include "platform/Settings.h"
#include "screens/ConnectionDlg.h"
#include "screens/HostLobbyDlg.h"
#include "screens/MainMenus.h"
#include "screens/ScenarioChoiceDlg.h"
#include "screens/SessionListDlg.h"
#include "shell/IdleTasks.h"
#include "shell/game/NetPlay.h"
#include "tests/shell/NetWalk.h"
#include "tests/shell/ShellHarness.h"
#include "tests/support/Golden.h"
#include "tests/support/SampleSet.h"
#include "tests/support/Tool.h"
#include "ui/MenuDialog.h"
#include "world/GameMap.h"

namespace {

using shelltest::HarnessOptions;
using shelltest::NetStep;
using shelltest::NetWalk;
using shelltest::ShellHarness;

// Compared letter for letter with the rows of the scenario list.
constexpr const char* kMapName = "Wyke.ter";

// Gives "20000" to "49999" as text, the form in which the settings and the joiner's command line
// take it.
std::string RandomPort(std::mt19937& random) { return std::to_string(20000 + random() % 30000); }

void ClickCentre(ShellHarness& h, platform::Window& control) {
  const platform::Rect r = control.ScreenRect();
  h.Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

void ExpectGolden(ShellHarness& h, const char* name) {
  testsupport::ExpectGoldenPicture(testsupport::SourcePath("tests/shell/golden") / name, h.System().Screenshot());
}

// Frames of the joiner's lines: frame number to hash.
std::map<int, std::string> HashLines(platform::ChildProcess& sim) {
  std::map<int, std::string> lines;
  // Reads until no further line comes, at the end of the output or after a wait that is too long;
  // a joiner that stops early shows as missing frames.
  while (auto line = sim.ReadLine(60000)) {
    if (line->rfind("frame ", 0) != 0) continue;
    // For "frame 12 hash 0a1b2c3d", stoi reads 12 and stops at the space, and the six characters
    // of " hash " are skipped to leave "0a1b2c3d".
    const size_t hash = line->find(" hash ");
    lines[std::stoi(line->substr(6))] = line->substr(hash + 6);
  }
  return lines;
}

TEST(NetPlayOnSample, TheGameHostsThroughItsMenusAndPlaysInLockstepWithAJoiner) {
  std::mt19937 random(std::random_device{}());
  // The game port is fixed beforehand because the joiner is given it on its command line and does
  // not search for the session.
  const std::string discoveryPort = RandomPort(random), gamePort = RandomPort(random);
  HarnessOptions o;
  o.frontEnd = true;
  ShellHarness h(o);
  // The config folder is the harness's: the name shown and the ports used.
  ASSERT_TRUE(RememberPlayerName("Anna"));
  platform::Registry::SetString(platform::kGameKey, "NetDiscoveryAddress", "127.0.0.1");
  platform::Registry::SetString(platform::kGameKey, "NetDiscoveryPort", discoveryPort);
  platform::Registry::SetString(platform::kGameKey, "NetGamePort", gamePort);
  ASSERT_TRUE(h.Start());

  // Declared before the walk, whose steps refer to it, so it outlives them.
  platform::ChildProcess joiner;
  int settle = 0;
  // Holds a step back until the twentieth call, so that the pictures are taken of a finished
  // screen.
  const auto drawn = [&settle](ui::CMenuDialog&) { return ++settle % 20 == 0; };
  NetWalk walk(
      h, {{screens::kMainMenuTemplate, nullptr,
           [&](ui::CMenuDialog& d) { ClickCentre(h, *d.FindChild(screens::mainmenu::kMulti)); }},
          {screens::connection::kTemplate, drawn,
           [&](ui::CMenuDialog& d) {
             auto& dlg = dynamic_cast<screens::CConnectionDlg&>(d);
             dlg.providers.SetCurSel(0, 1);
             ExpectGolden(h, "NetConnection.tga");
             ClickCentre(h, *d.FindChild(screens::connection::kOk));
           }},
          {screens::sessionlist::kTemplate,
           [&](ui::CMenuDialog& d) { return drawn(d) && !dynamic_cast<screens::CSessionListDlg&>(d).Refreshing(); },
           [&](ui::CMenuDialog& d) {
             ExpectGolden(h, "NetSessionList.tga");
             ClickCentre(h, dynamic_cast<screens::CSessionListDlg&>(d).create);
           }},
          {screens::scenario::kTemplate, drawn,
           [&](ui::CMenuDialog& d) {
             auto& dlg = dynamic_cast<screens::CScenarioDlg&>(d);
             // Selects the row by its text, so the test does not depend on how many maps the list
             // holds or in which order.
             for (int row = 0; row < dlg.games.GetCount(); ++row) {
               std::string text;
               dlg.games.GetText(row, text);
               if (text == kMapName) dlg.games.SetCurSel(row, 1);
             }
             ClickCentre(h, dlg.ok);
           }},
          {screens::lobby::kTemplate, drawn,
           [&](ui::CMenuDialog&) {
             // The joiner starts only now, when the host's lobby is open and there is a session to
             // join. A failed assertion leaves just this lambda; the walk then waits in vain for a
             // second player at the next step.
             ASSERT_TRUE(joiner.Start(testsupport::ToolPath("orlo-sim").string(),
                                      {"--join", "127.0.0.1:" + gamePort, "--name", "Bert", "--install",
                                       h.Install().string(), "--frames", "300", "--hash-every", "1"}))
                 << joiner.Error();
           }},
          {screens::lobby::kTemplate,
           [&](ui::CMenuDialog& d) { return dynamic_cast<screens::CHostLobbyDlg&>(d).Model().Players() == 2; },
           [&](ui::CMenuDialog& d) {
             auto& dlg = dynamic_cast<screens::CHostLobbyDlg&>(d);
             // The second row has only just been filled, so it needs some passes to be drawn.
             h.Pump(3);
             ExpectGolden(h, "NetHostLobbyTwoRows.tga");
             ClickCentre(h, dlg.start);
           }}});
  ASSERT_TRUE(h.PumpUntil([&] { return walk.Done(); }, 20000)) << "stopped before step " << walk.Next();

  // The wait window until the joiner is ready, then the game.
  bool waited = false;
  ASSERT_TRUE(h.PumpUntil(
      [&] {
        CNetPlay* net = h.Window()->Net();
        // Remembered across passes, because the wait window is gone again by the time this loop
        // ends.
        waited = waited || (net && net->Wait());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return h.World() && net && !net->Wait() && h.State() && !h.State()->paused;
      },
      20000));
  EXPECT_TRUE(waited);
  std::map<int, uint32_t> host;
  ASSERT_TRUE(h.PumpUntil(
      [&] {
        // Counted from kFirstFrame so that the numbers match those in the joiner's lines.
        const int frame = int(h.World()->FrameCounter() - CGameMap::kFirstFrame);
        // Several passes can see the same frame; its hash is worked out once, at the first of
        // them.
        if (!host.count(frame)) host[frame] = h.World()->ComputeStateHash();
        // Real time for the joiner's process, without which the host would spin while waiting for
        // its orders.
        if (frame < 300) std::this_thread::sleep_for(std::chrono::microseconds(200));
        return frame >= 300;
      },
      100000));
  // The lines are read to their end before Wait asks for the exit code.
  const std::map<int, std::string> lines = HashLines(joiner);
  EXPECT_EQ(joiner.Wait(), 0);
  // One line for each frame from 0 to 300.
  ASSERT_EQ(lines.size(), 301u);
  int compared = 0;
  for (const auto& [frame, hash] : host) {
    // Frame 0 is left out, as are frames the joiner did not print, such as 301 if the host has run
    // on.
    if (frame == 0 || !lines.count(frame)) continue;
    char text[16];
    // Eight lower-case digits with leading zeros, as the joiner prints them: 0x1a2b becomes
    // "00001a2b".
    std::snprintf(text, sizeof text, "%08x", hash);
    EXPECT_EQ(lines.at(frame), text) << "frame " << frame;
    // Once the worlds differ the later frames differ too, so the first failure is the one that
    // tells something.
    if (lines.at(frame) != text) break;
    ++compared;
  }
  // Holds only if the host's loop also caught each frame from 1 to 300; a pass that ran two frames
  // at once would leave a gap and fail here.
  EXPECT_EQ(compared, 300);
}

}  // namespace
