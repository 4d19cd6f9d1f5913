// The joining player's lobby against a bare host session: rows as the host
// sends them (real ids kept, the own row 0), their images and colours,
// chat lines in and out, the launch, and a lost host.
#include <gtest/gtest.h>

#include "net/NetMessages.h"
#include "net/NetPayloads.h"
#include "screens/LobbyDlg.h"
#include "tests/screens/NetScreenFixture.h"

namespace {

using screens::CJoinLobbyDlg;
namespace lobby = screens::lobby;

// Drives the joining player's lobby dialog with two real sessions in one process, connected over
// 127.0.0.1. JoinHost has to run first, because the dialog is built on an already joined client.
// Each test then hands RunNet a list in which steps returning a condition alternate with Do steps
// that act as the host or as the player. The dialog ends from inside that list, and its result and
// the client session are checked afterwards.
class LobbyJoin : public ::testing::Test, public screentest::NetScreenFixture {
 protected:
  // The client joined to the host's session as "Bert".
  void JoinHost() {
    OpenHost();
    std::string name = "Bert";
    Client().InitConnection(kProviderTcpIp, nullptr, &name);
    ASSERT_EQ(client->JoinAddress("127.0.0.1", host->session.Link()->GamePort()), 1);
    // The join completes only while the sessions are polled, so the loop pumps them. Five seconds
    // bound the wait, and the assertion after the loop tells success from a timeout.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!client->IsJoined() && std::chrono::steady_clock::now() < until) PollSessions();
    ASSERT_TRUE(client->IsJoined());
  }
  // The word packs the row's flags and the player's index together: kRowTaken | 7 is a taken row
  // of player 7.
  void SendRow(int row, uint32_t word, const std::string& name) {
    const std::vector<uint8_t> p = WriteLobbyRow(LobbyRowMessage{static_cast<int16_t>(row), word, name});
    host->session.SendNetMessage(-1, WSKNETMSG_LOBBYROW, p.data(), p.size());
  }
};

TEST_F(LobbyJoin, MirrorsTheHostsRowsChatsAndStartsOnTheLaunch) {
  JoinHost();
  const int own = client->Link()->OwnIndex();
  const int hostIndex = client->HostIndex();
  // The own row is expected to read 0 later on. With an own index of 0 that check could not show
  // any conversion.
  ASSERT_NE(own, 0);
  CJoinLobbyDlg dlg("Coast", "Bert", client.get(), 4, nullptr);
  const int result =
      RunNet(dlg, {[&] { return host->window.Count(WSKNETMSG_INLOBBY) == 1; },  // the lobby said it is open
                   Do([&] {
                     // No row has been sent yet. Row 0 already shows the picture that row 2 gets
                     // once it is taken.
                     EXPECT_EQ(dlg.closed[0].GetBitmapName(), "StrtIc20");
                     EXPECT_EQ(dlg.closed[1].GetBitmapName(), "StrtIc21");
                     EXPECT_FALSE(dlg.FindChild(lobby::kStart)->IsShown());
                     EXPECT_FALSE(dlg.rows[4].IsShown());
                     SendRow(0, kRowTaken, "Anna");
                     // Rows 1 and 2 are sent twice each. A repeated row must leave the same state
                     // as a single one.
                     SendRow(1, kRowTaken | static_cast<uint32_t>(own), "Bert");
                     SendRow(1, kRowTaken | static_cast<uint32_t>(own), "Bert");
                     SendRow(2, kRowTaken | kRowComputer, "Ordinateur");
                     SendRow(2, kRowTaken | kRowComputer, "Ordinateur");
                     SendRow(3, kRowTaken | 7, "Carl");
                     // The chat line goes out last because the next condition waits for it alone.
                     // The row checks rely on the rows having been handled by then.
                     host->session.SendChatTo(-1, "salut");
                   }),
                   [&] { return dlg.chat.GetCount() == 1; }, Do([&] {
                     const CLobbyModel& m = dlg.Model();
                     // Row 0 was sent with no index in its word, yet the model holds the index by
                     // which the client knows the host.
                     EXPECT_EQ(m.Row(0).Id(), hostIndex);
                     EXPECT_EQ(m.Row(1).Id(), 0);  // the own row
                     EXPECT_EQ(m.Row(3).Id(), 7);  // others keep their real index
                     EXPECT_EQ(m.Row(0).text, "Anna");
                     EXPECT_EQ(dlg.rows[1].GetTextColor(), lobby::kHumanColour);
                     EXPECT_EQ(dlg.rows[2].GetTextColor(), screens::kStartGrey);
                     EXPECT_EQ(dlg.closed[2].GetBitmapName(), "StrtIc20");
                     EXPECT_EQ(dlg.kind[2].GetBitmapName(), "StrtIc19");
                     EXPECT_EQ(dlg.kind[1].GetBitmapName(), "StrtIc18");
                     EXPECT_EQ(dlg.chat.GetItem(0)->text, "Anna: salut");
                     EXPECT_EQ(dlg.chat.GetItemColor(0), screens::kStartRed);  // the host's row
                     // The text must be in place before the kEntered notification, which stands in
                     // for the Enter key.
                     dlg.chatEntry.SetEditText("bonjour", 0);
                     ui::SendCommand(&dlg, lobby::kChatEntry, ui::en::kEntered);
                   }),
                   [&] { return host->window.Count(kNetEventChat) == 1; }, Do([&] {
                     EXPECT_EQ(dlg.chat.GetItem(1)->text, "Bert: bonjour");
                     EXPECT_EQ(dlg.chat.GetItemColor(1), lobby::kChatOwnColour);
                     const std::vector<uint8_t> p = WriteLaunchPath("Custom\\Coast.ter");
                     host->session.SendNetMessage(-1, WSKNETMSG_LAUNCH, p.data(), p.size());
                   }),
                   [&] { return !dlg.IsCreated(); }});
  EXPECT_EQ(result, lobby::kStart);
  EXPECT_TRUE(dlg.ScenarioPath().ends_with("Custom\\Coast.ter")) << dlg.ScenarioPath();
  // By the time the dialog has closed, the session holds the four rows itself.
  ASSERT_EQ(client->Rows().size(), 4u);
  EXPECT_EQ(client->OwnRow(), 1);
  EXPECT_TRUE(client->Rows()[2].ComputerPlayed());
}

TEST_F(LobbyJoin, ALostHostIsReportedAndTheLobbyGoesBack) {
  JoinHost();
  CJoinLobbyDlg dlg("Coast", "Bert", client.get(), 2, nullptr);
  bool boxSeen = false;
  const int result = RunNet(
      dlg, {[&] { return host->window.Count(WSKNETMSG_INLOBBY) == 1; }, Do([&] { host->session.LeaveSession(); }),
            [&] {
              // The condition also answers the box. It is asked repeatedly, so the box is found
              // whenever it opens, and the dialog gets the chance to close.
              if (ui::CMenuDialog* box = OpenMessageBox()) {
                boxSeen = true;
                box->EndDialog(1);
              }
              return !dlg.IsCreated();
            }});
  EXPECT_TRUE(boxSeen);
  EXPECT_EQ(result, ui::kIdCancel);
  EXPECT_FALSE(client->IsJoined());
}

}  // namespace
