// The game as a network game's joiner, against a bare host session in this
// process: the session list finds the host, the joining lobby shows both
// rows, the launch starts the map and the game, and when the host is gone
// the game says so with external string 15 and goes back to the main menu.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <random>

#include "data/ExternalStrings.h"
#include "net/AppGuid.h"
#include "net/GameSession.h"
#include "net/LobbyModel.h"
#include "net/NetMessages.h"
#include "net/PlayerNameSetting.h"
#include "platform/Settings.h"
#include "screens/ConnectionDlg.h"
#include "screens/LobbyDlg.h"
#include "screens/MainMenus.h"
#include "screens/SessionListDlg.h"
#include "shell/game/NetPlay.h"
#include "tests/shell/NetWalk.h"
#include "tests/support/Golden.h"
#include "ui/SkinMessageBox.h"
#include "world/GameMap.h"

namespace {

using shelltest::NetStep;
using shelltest::NetWalk;
using shelltest::ShellHarness;

// A host with no world: it takes joins, answers the description, sends the
// rows, launches the network map and runs empty frames.
class BareHost final : public INetEventTarget {
 public:
  // The session keeps `this` as its event target, so its events arrive through PostNetEvent and
  // wait for Pump. The host takes row 0 itself, and desc_ is written once here because Pump later
  // hands out the address of its bytes.
  explicit BareHost(uint16_t discoveryPort) : session_(Net_ApplicationId(), Settings(discoveryPort)) {
    std::string name = "Anna";
    session_.EnumServiceProviders();
    session_.InitConnection(3, this, &name);
    created_ = session_.CreateSession("Wyke", name, 4, 64, 64, "") != 0;
    lobby_.SetRowCount(4);
    lobby_.AddPlayer(name, 0);
    desc_ = WriteGameDesc(GameDesc{"Wyke", "Anna", "", 0, 4, 64, 64});
  }
  bool Created() const { return created_; }
  uint32_t Frames() const { return frame_; }
  const CLobbyModel& Lobby() const { return lobby_; }

  // Queues the pointer without acting on it; the event must stay valid until the next Pump passes
  // it to ProcessEvent.
  void PostNetEvent(CSessionEvent* e) override { inbox_.push_back(e); }

  // One turn of the host: poll, answer the events that have arrived, then run frames. Nothing
  // moves on between calls, so the idle task and the link's idle hook both call it.
  void Pump() {
    session_.Poll();
    std::vector<CSessionEvent*> now;
    // The batch is swapped out first, so an event posted during the handling lands in the emptied
    // inbox_ and waits for the next Pump instead of upsetting this loop.
    now.swap(inbox_);
    for (CSessionEvent* e : now) {
      intptr_t answer = 0;
      // Copied out because both are needed after ProcessEvent, and the event is not touched again
      // from there.
      const int sender = e->sender, type = e->type;
      std::string name;
      // A join is answered with 1 when the name is known and AddPlayer finds a row (0 or higher);
      // otherwise the answer stays 0 and no rows are sent.
      if (type == kNetEventJoined && session_.GetPlayerName(sender, &name))
        answer = lobby_.AddPlayer(name, sender) >= 0;
      // The answer here is a pointer carried as an integer, so desc_ must not be changed or freed
      // while the session may read it.
      if (type == WSKNETMSG_DESCREQ) answer = reinterpret_cast<intptr_t>(desc_.data());
      if (type == kNetEventStart) answer = 1;
      session_.ProcessEvent(e, answer);
      // After an accepted join the taken rows go out to -1, as the launch does; a player reporting
      // in from the lobby gets them alone. With Anna in row 0 and Bert in row 1 that makes two
      // messages each time.
      if ((type == kNetEventJoined && answer) || type == WSKNETMSG_INLOBBY)
        for (int r = 0; r < lobby_.RowCount(); ++r)
          if (lobby_.Row(r).Taken()) SendRow(r, type == WSKNETMSG_INLOBBY ? sender : -1);
    }
    // Runs at most four frames a call, so that the game in the same thread gets its turn. A
    // non-zero result ends the loop with frame_ unchanged, and the next Pump tries the same frame
    // again.
    for (int step = 0; step < 4 && session_.IsStarted() && session_.SyncFrameHost(frame_) == 0; ++step) ++frame_;
  }

  // The player table is built from the rows as they are now, so the joiner must have its row
  // before this is called. Pump runs no frames until the session reports itself started.
  void Launch() {
    session_.SetPlayerTable(lobby_.BuildPlayerTable());
    session_.PrepareGameStart();
    const std::vector<uint8_t> p = WriteLaunchPath("Custom\\Wyke.ter");
    session_.SendNetMessage(-1, WSKNETMSG_LAUNCH, p.data(), p.size());
    session_.BeginGame();
  }

 private:
  // Static, because the constructor calls it while session_ is still being made. The loopback
  // address keeps the search on this machine.
  static GameSessionSettings Settings(uint16_t discoveryPort) {
    GameSessionSettings s;
    s.link.discoveryAddress = "127.0.0.1";
    s.link.discoveryPort = discoveryPort;
    return s;
  }
  void SendRow(int row, int to) {
    const std::vector<uint8_t> p = WriteLobbyRow(lobby_.RowMessage(row));
    session_.SendNetMessage(to, WSKNETMSG_LOBBYROW, p.data(), p.size());
  }

  CGameSession session_;
  CLobbyModel lobby_;
  std::vector<CSessionEvent*> inbox_;
  std::vector<uint8_t> desc_;
  bool created_ = false;
  // The number of the next frame to sync, which is also the count of frames done.
  uint32_t frame_ = 0;
};

// Works in screen coordinates and with whole numbers: edges 100 and 201 give 150.
void ClickCentre(ShellHarness& h, platform::Window& control) {
  const platform::Rect r = control.ScreenRect();
  h.Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

TEST(NetJoinOnSample, TheGameJoinsABareHostAndALostHostBringsBackTheMainMenu) {
  std::mt19937 random(std::random_device{}());
  // A port from 20000 to 49999, drawn anew for each run, so that two runs at once are unlikely to
  // find each other's host.
  const auto discoveryPort = static_cast<uint16_t>(20000 + random() % 30000);
  shelltest::HarnessOptions o;
  o.frontEnd = true;
  ShellHarness h(o);
  ASSERT_TRUE(RememberPlayerName("Bert"));
  // The game must search at the address and port the bare host was given; the values are stored
  // before Start so that they are there when the game looks.
  platform::Registry::SetString(platform::kGameKey, "NetDiscoveryAddress", "127.0.0.1");
  platform::Registry::SetString(platform::kGameKey, "NetDiscoveryPort", std::to_string(discoveryPort));
  ASSERT_TRUE(h.Start());
  std::string lostText;
  // The expected text comes from the string table itself, so the comparison at the end does not
  // depend on the wording.
  ASSERT_TRUE(data::ExternalStrings() && data::ExternalStrings()->GetString(15, lostText));

  auto host = std::make_unique<BareHost>(discoveryPort);
  ASSERT_TRUE(host->Created());
  struct Pumper {
    // Points to the unique_ptr and not to the host, so that after host.reset() the task sees null
    // and does nothing.
    std::unique_ptr<BareHost>* host;
    int32_t task;
  } pumper{&host, 0};
  // As an idle task the host keeps running inside the game's modal loops, where the test's own
  // code has no turn.
  pumper.task = Idle_AddTask(
      [](void* p) {
        auto* self = static_cast<Pumper*>(p);
        if (*self->host) (*self->host)->Pump();
      },
      &pumper);

  int settle = 0;
  // True at each twentieth call, which gives a screen time to be drawn before the step acts. The
  // count is shared by the steps and is not reset between them.
  const auto drawn = [&settle](ui::CMenuDialog&) { return ++settle % 20 == 0; };
  std::string boxText;
  NetWalk walk(
      h, {{screens::kMainMenuTemplate, nullptr,
           [&](ui::CMenuDialog& d) { ClickCentre(h, *d.FindChild(screens::mainmenu::kMulti)); }},
          {screens::connection::kTemplate, drawn,
           [&](ui::CMenuDialog& d) {
             // The game's searches and joins wait for answers: the host in
             // this process answers while they wait.
             h.Window()->Net()->Session().Link()->SetIdleHook([&] {
               // The hook stays set after the host has gone, hence the test for null.
               if (host) host->Pump();
             });
             dynamic_cast<screens::CConnectionDlg&>(d).providers.SetCurSel(0, 1);
             ClickCentre(h, *d.FindChild(screens::connection::kOk));
           }},
          {screens::sessionlist::kTemplate,
           [&](ui::CMenuDialog& d) {
             auto& dlg = dynamic_cast<screens::CSessionListDlg&>(d);
             // `drawn` stands first so that its count moves on at each call; the list is looked at
             // only on a twentieth call. One entry means that the bare host has been found and
             // nothing else.
             return drawn(d) && !dlg.Refreshing() && dlg.Entries().size() == 1;
           },
           [&](ui::CMenuDialog& d) {
             auto& dlg = dynamic_cast<screens::CSessionListDlg&>(d);
             dlg.games.SetCurSel(0, 1);
             ClickCentre(h, dlg.join);
           }},
          {screens::lobby::kTemplate,
           [&](ui::CMenuDialog& d) { return drawn(d) && dynamic_cast<screens::CLobbyDlg&>(d).Model().Row(1).Taken(); },
           [&](ui::CMenuDialog&) {
             // A few more passes let the rows that just arrived reach the screen before the
             // picture is compared.
             h.Pump(3);
             testsupport::ExpectGoldenPicture(testsupport::SourcePath("tests/shell/golden") / "NetJoinLobby.tga",
                                              h.System().Screenshot());
             host->Launch();
           }}});
  // The walk counts as done as soon as its last step has acted, so this says that the launch was
  // sent, not that the map is open.
  ASSERT_TRUE(h.PumpUntil([&] { return walk.Done(); }, 20000)) << "stopped before step " << walk.Next();
  EXPECT_EQ(host->Lobby().Row(1).text, "Bert");

  // The map starts with the launch and runs once the host has both ready.
  ASSERT_TRUE(h.PumpUntil(
      [&] {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        CNetPlay* net = h.Window()->Net();
        // An open map is not enough: the wait window must be gone, the game unpaused and the host
        // past 20 frames, which shows that frames really are being exchanged.
        return h.World() && net && !net->Wait() && h.State() && !h.State()->paused && host->Frames() > 20;
      },
      20000));
  // The host took row 0, so the first joiner has row 1 and plays clan 1.
  EXPECT_EQ(h.Window()->Net()->Session().OwnRow(), 1);
  EXPECT_EQ(h.World()->LocalPlayerClan(), 1);

  // The host goes: a box with external string 15, then the main menu.
  NetWalk after(h, {{ui::kMessageBoxTemplate, nullptr,
                     [&](ui::CMenuDialog& d) {
                       // Read while the box is still open, since the click below closes it.
                       boxText = dynamic_cast<ui::CSkinMessageBox&>(d).label.GetText();
                       ClickCentre(h, *d.FindChild(ui::CSkinMessageBox::kYesId));
                     }},
                    {screens::kMainMenuTemplate, nullptr, [&](ui::CMenuDialog&) { h.Key(platform::vk::kEscape); }}});
  // The second walk is already in place here, because the box opens in a modal loop during the
  // pumping below. Escape in the main menu then ends the game, which is what the wait looks for.
  host.reset();
  EXPECT_TRUE(h.PumpUntil([&] { return h.Quit(); }, 20000));
  // The task holds the address of the local `pumper`, so it goes before the test returns.
  Idle_RemoveTask(pumper.task);
  EXPECT_TRUE(after.Done());
  EXPECT_EQ(boxText, lostText);
  EXPECT_EQ(h.World(), nullptr);
}

}  // namespace
