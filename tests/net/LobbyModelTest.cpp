/*
 * Drives the lobby's row table directly, with no session or connection behind it. The first test
 * takes one CLobbyModel through a chain of changes, so each expectation depends on the rows that
 * earlier lines left. The second fills a host's model, carries its rows as LobbyRowMessage values
 * into a joiner's model and compares the player tables both build. Row numbers agree on both
 * sides, while ids are relative: each side sees itself as 0.
 */
#include <gtest/gtest.h>

#include "net/LobbyModel.h"
#include "net/NetMessages.h"

namespace {

TEST(NetLobbyModel, RowsAreTakenFreedClosedAndCounted) {
  CLobbyModel lobby;
  EXPECT_FALSE(lobby.SetRowCount(9)) << "more than eight players cannot play over the network";
  EXPECT_FALSE(lobby.SetRowCount(0));
  ASSERT_TRUE(lobby.SetRowCount(4));
  EXPECT_EQ(lobby.AddPlayer("Anna", 0), 0);
  EXPECT_EQ(lobby.AddPlayer("Bert", 2), 1);
  EXPECT_EQ(lobby.AddPlayer("Bert", 3), -1) << "a name that holds a row is refused";
  EXPECT_TRUE(lobby.CloseRow(2, true));
  EXPECT_EQ(lobby.AddPlayer("Carl", 3), 3) << "a closed row is skipped";
  EXPECT_EQ(lobby.AddPlayer("Dora", 4), -1) << "no free row";
  EXPECT_EQ(lobby.Players(), 3);
  EXPECT_EQ(lobby.FreeSlots(), 0);
  EXPECT_FALSE(lobby.ClearRow(0)) << "the host's row stays";
  EXPECT_TRUE(lobby.RemovePlayer("Bert"));
  EXPECT_EQ(lobby.Row(1).Id(), 0) << "the freed row's id goes";
  EXPECT_EQ(lobby.AddPlayer("Dora", 4), 1);
  EXPECT_EQ(lobby.Row(1).Id(), 4) << "set, not combined with Bert's";
  EXPECT_TRUE(lobby.CloseRow(2, false));
  EXPECT_TRUE(lobby.SetComputer(2, true, "Computer"));
  EXPECT_FALSE(lobby.SetComputer(1, true, "Computer")) << "a human holds it";
  EXPECT_FALSE(lobby.CloseRow(3, true)) << "not under a player";
  EXPECT_EQ(lobby.Players(), 3);
  EXPECT_EQ(lobby.FreeSlots(), 0);
  EXPECT_EQ(lobby.FindRowByName("Computer"), -1);
  const LobbyRowMessage m = lobby.RowMessage(1);
  // Flag and id share one word. Had Dora's 4 been combined with Bert's old 2, the id would read 6.
  EXPECT_EQ(m.word, kRowTaken | 4u);
  EXPECT_EQ(m.name, "Dora");
}

TEST(NetLobbyModel, JoinersKeepRealIndexesAndTheTableMarksWhoPlays) {
  CLobbyModel host;
  ASSERT_TRUE(host.SetRowCount(5));
  host.AddPlayer("Anna", 0);
  host.AddPlayer("Bert", 2);
  host.AddPlayer("Carl", 3);
  host.SetComputer(3, true, "Computer");
  CLobbyModel bert;
  ASSERT_TRUE(bert.SetRowCount(5));
  // 2 is Bert's id at the host, and 1 is the id the host gets in Bert's model. So Bert's own row
  // becomes 0, Anna's becomes 1, and Carl keeps 3.
  for (int r = 0; r < host.RowCount(); r++) EXPECT_TRUE(bert.ApplyRowMessage(host.RowMessage(r), 2, 1));
  EXPECT_FALSE(bert.ApplyRowMessage(LobbyRowMessage{5, kRowTaken | 7, "Eve"}, 2, 1));
  struct Case {
    int row;
    int hostId, bertId;
    uint32_t flags;  // in the player table
  };
  const Case cases[] = {
      {0, 0, 1, 0}, {1, 2, 0, 0}, {2, 3, 3, 0}, {3, -1, -1, CPlayerRow::kComputer}, {4, -1, -1, CPlayerRow::kNoHuman},
  };
  const auto hostTable = host.BuildPlayerTable(), bertTable = bert.BuildPlayerTable();
  ASSERT_EQ(hostTable.size(), 5u);
  for (const Case& c : cases) {
    EXPECT_EQ(hostTable[c.row].id, c.hostId) << c.row;
    EXPECT_EQ(bertTable[c.row].id, c.bertId) << c.row;
    EXPECT_EQ(hostTable[c.row].flags, c.flags) << c.row;
    EXPECT_EQ(bertTable[c.row].flags, c.flags) << c.row;
    EXPECT_EQ(bertTable[c.row].name, hostTable[c.row].name) << c.row;
  }
}

}  // namespace
