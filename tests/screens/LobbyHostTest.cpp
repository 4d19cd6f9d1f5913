// The host's lobby with real joiners on 127.0.0.1: the session made from
// the scenario, joins accepted into rows or refused (no free row, a name
// that holds a row), row messages twice, closing a row, the launch, a
// failed start that leaves the lobby usable, and maps a lobby cannot hold.
#include <gtest/gtest.h>

#include <fstream>

#include "net/NetMessages.h"
#include "net/NetPayloads.h"
#include "platform/ByteSpan.h"
#include "screens/HostLobbyDlg.h"
#include "tests/screens/NetScreenFixture.h"
#include "tests/support/TempDir.h"

namespace {

using screens::CHostLobbyDlg;
namespace lobby = screens::lobby;

class LobbyHost : public ::testing::Test, public screentest::NetScreenFixture {
 protected:
  LobbyHost() : hostSession(nettest::TestApp(), nettest::LocalSettings()) {
    // The providers are enumerated first, before InitConnection picks the TCP/IP one.
    hostSession.EnumServiceProviders();
    std::string name = "Anna";
    hostSession.InitConnection(kProviderTcpIp, nullptr, &name);
  }
  // A map of `players` under `folder` of the temporary install.
  std::string Map(const std::string& folder, int players) {
    std::filesystem::create_directories(temp / folder);
    // Owners 0 to players - 1 give the map its number of players: three owners become three rows
    // in the lobby.
    std::vector<uint8_t> owners;
    for (int p = 0; p < players; ++p) owners.push_back(static_cast<uint8_t>(p));
    const std::vector<uint8_t> bytes = screentest::MapBytes(64, 48, owners, 0);
    const std::filesystem::path path = temp / folder / "Coast.ter";
    // Binary mode keeps the bytes as they are. The stream is a temporary, so the file is closed by
    // the end of this statement, before a lobby opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return path.string();
  }
  // A joiner that passes its events back unanswered and polls the host.
  nettest::Node& Joiner(const std::string& name) {
    // Nodes are held by pointer, so a reference returned earlier stays good when the vector grows:
    // bert is still used after twin and carl are added.
    joiners.push_back(std::make_unique<nettest::Node>(name));
    nettest::Node& n = *joiners.back();
    // Host and joiner share one thread. The hook lets the host work while JoinAddress waits;
    // without it nobody would answer the joiner.
    n.session.Link()->SetIdleHook([this] { hostSession.Poll(); });
    // The port is read from the host's link, so the host must be open first. A result of 1 does
    // not mean a row was given: twin and carl get it too and are refused afterwards.
    EXPECT_EQ(n.session.JoinAddress("127.0.0.1", hostSession.Link()->GamePort()), 1);
    return n;
  }
  int Run(CHostLobbyDlg& dlg, std::vector<Step> steps) {
    // The host's session is the lobby's; the joiners answer nothing.
    auto pollAll = [this] {
      hostSession.Poll();
      for (auto& j : joiners) j->Pump();
    };
    std::vector<Step> wrapped;
    // The step and pollAll are copied into the wrapper, because it runs later, when this loop's
    // variable is gone.
    for (Step& s : steps)
      wrapped.push_back([pollAll, s] {
        // Polls before the step itself, so a step that returns false to wait finds new network
        // events each time it is tried again.
        pollAll();
        return s();
      });
    return RunNet(dlg, std::move(wrapped));
  }
  int RowMessages(nettest::Node& n, int row) {
    int count = 0;
    // The type is tested first, so payloads of other messages are not read as lobby rows.
    for (const auto& [type, data] : n.window.seen) count += type == WSKNETMSG_LOBBYROW && ReadLobbyRow(data).row == row;
    return count;
  }

  testsupport::TempDir temp;
  CGameSession hostSession;
  // Declared last and so destroyed first: the joiners' idle hooks use hostSession, which must
  // outlive them. The temporary folder, declared first, goes after both.
  std::vector<std::unique_ptr<nettest::Node>> joiners;
};

TEST_F(LobbyHost, AcceptsJoinersIntoRowsAndLaunches) {
  CHostLobbyDlg dlg("Coast", Map("Custom", 3), "Anna", &hostSession, nullptr);
  nettest::Node* bert = nullptr;
  nettest::Node* twin = nullptr;
  nettest::Node* carl = nullptr;
  const int result = Run(dlg, {Do([&] {
                                 ASSERT_TRUE(hostSession.IsHost());
                                 EXPECT_EQ(dlg.PlayerRows(), 3);
                                 EXPECT_EQ(dlg.Model().Row(0).text, "Anna");
                                 // The host's own row shows as closed and its box is disabled, so
                                 // the host cannot give it away.
                                 EXPECT_EQ(dlg.closed[0].GetCheck(), 1);
                                 EXPECT_FALSE(dlg.closed[0].IsEnabled());
                                 EXPECT_FALSE(dlg.rows[3].IsShown());
                                 bert = &Joiner("Bert");
                               }),
                               [&] { return bert->session.IsJoined() && dlg.Model().Row(1).text == "Bert"; }, Do([&] {
                                 // A row is tied to its joiner by the network index, not by the
                                 // name alone.
                                 EXPECT_EQ(dlg.Model().Row(1).Id(), bert->session.Link()->OwnIndex());
                                 EXPECT_TRUE(dlg.kick[1].IsEnabled());
                                 EXPECT_FALSE(dlg.kick[0].IsEnabled());
                                 twin = &Joiner("Bert");  // a name that holds a row
                               }),
                               [&] { return twin->window.Count(WSKNETMSG_JOINREFUSED) == 1; },
                               [&] { return RowMessages(*bert, 1) >= 2; },  // each row goes twice
                               Do([&] {
                                 // The wait before this step is content with two or more; an even
                                 // number shows that the messages came in whole pairs.
                                 EXPECT_EQ(RowMessages(*bert, 1) % 2, 0);
                                 ClickCentre(dlg.closed[2]);  // closed: taken by nobody
                               }),
                               Do([&] {
                                 EXPECT_TRUE(dlg.Model().Row(2).Taken());
                                 // A closed row counts as taken but not as a player: Anna, Bert
                                 // and the closed row fill the three rows, yet there are two
                                 // players.
                                 EXPECT_EQ(dlg.Model().FreeSlots(), 0);
                                 EXPECT_EQ(dlg.Model().Players(), 2);
                                 carl = &Joiner("Carl");  // no free row
                               }),
                               [&] { return carl->window.Count(WSKNETMSG_JOINREFUSED) == 1; },
                               Do([&] { ClickCentre(dlg.start); }), [&] { return !dlg.IsCreated(); }});
  EXPECT_EQ(result, lobby::kStart);
  // The next line reads row 2, so the test stops here unless the session has taken over the three
  // rows.
  ASSERT_EQ(hostSession.Rows().size(), 3u);
  EXPECT_TRUE(hostSession.Rows()[2].ComputerPlayed());  // closed: nobody plays it
  // The dialog has ended and no longer drives the steps that polled, so host and joiner are polled
  // by hand. The time limit turns a lost launch message into a failure and not an endless loop.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (bert->window.Count(WSKNETMSG_LAUNCH) == 0 && std::chrono::steady_clock::now() < until) {
    hostSession.Poll();
    bert->Pump();
  }
  ASSERT_EQ(bert->window.Count(WSKNETMSG_LAUNCH), 1);
  // The joiner gets the path from the Custom folder down, with a backslash, not the host's full
  // path in the temporary folder.
  for (const auto& [type, data] : bert->window.seen)
    if (type == WSKNETMSG_LAUNCH) EXPECT_EQ(ReadLaunchPath(data), "Custom\\Coast.ter");
}

TEST_F(LobbyHost, AFailedStartLeavesTheLobbyUsable) {
  CHostLobbyDlg dlg("Coast", Map("Elsewhere", 2), "Anna", &hostSession, nullptr);
  bool boxSeen = false;
  const int result = Run(dlg, {Do([&] { ClickCentre(dlg.start); }),
                               [&] {
                                 // Closes the box and returns false, so the step is tried again.
                                 // It passes on a later turn, once no box is open and one has been
                                 // seen.
                                 if (ui::CMenuDialog* box = OpenMessageBox()) {
                                   boxSeen = true;
                                   box->EndDialog(1);
                                   return false;
                                 }
                                 return boxSeen;
                               },
                               Do([&] {
                                 // The failed start has to undo its own state: the starting flag
                                 // is cleared and the three buttons work again, as the click on
                                 // leave then proves.
                                 EXPECT_FALSE(dlg.Starting());
                                 EXPECT_TRUE(dlg.back.IsEnabled());
                                 EXPECT_TRUE(dlg.leave.IsEnabled());
                                 EXPECT_TRUE(dlg.start.IsEnabled());
                                 ClickCentre(dlg.leave);
                               })});
  EXPECT_TRUE(boxSeen);
  EXPECT_EQ(result, lobby::kLeave);
  // Leaving the lobby also ends the session that was opened for it.
  EXPECT_FALSE(hostSession.IsHost());
}

TEST_F(LobbyHost, MapsALobbyCannotHoldOfferNoSession) {
  // Nine stands for a map with too many players; 0 is not a map without players but the mark for a
  // file that does not exist.
  for (int players : {9, 0}) {
    CHostLobbyDlg dlg("Coast", players ? Map("Custom", players) : (temp / "missing.ter").string(), "Anna", &hostSession,
                      nullptr);
    // The dialog still opens and can be left with the back button. Neither round makes hostSession
    // a host, so the second can use the same session.
    EXPECT_EQ(Run(dlg, {Do([&] {
                    EXPECT_EQ(dlg.PlayerRows(), 0);
                    EXPECT_FALSE(dlg.start.IsEnabled());
                    EXPECT_FALSE(dlg.rows[0].IsShown());
                    EXPECT_FALSE(hostSession.IsHost());
                    ClickCentre(dlg.back);
                  })}),
              ui::kIdCancel)
        << players;
  }
}

}  // namespace
