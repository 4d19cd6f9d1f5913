// The connection screen and the session list against real sessions on
// 127.0.0.1: providers, the name, games found and their notes, joins
// accepted, refused and timed out, and what is ignored while busy.
#include <gtest/gtest.h>

#include "net/PlayLink.h"
#include "screens/ConnectionDlg.h"
#include "screens/SessionListDlg.h"
#include "tests/screens/NetScreenFixture.h"

namespace {

using screens::CConnectionDlg;
using screens::CSessionListDlg;
namespace sessionlist = screens::sessionlist;
using screentest::NetScreenFixture;

class NetSessionScreens : public ::testing::Test, public NetScreenFixture {
 protected:
  // Ticks of the screen's clock until `done`.
  Step TickUntil(std::function<bool()> done) {
    // The condition is tested before the clock moves, so nothing is advanced here once it holds.
    // Each failed try adds 1000 to the simulated clock, which lets refresh and join timeouts pass
    // quickly, while RunNet's real time limit still bounds the wait.
    return [this, d = std::move(done)] {
      if (d()) return true;
      screen.clock().Advance(1000);
      return false;
    };
  }
  std::string NotesText(CSessionListDlg& d) const {
    std::string all;
    for (int i = 0; i < d.notes.GetCount(); ++i)
      if (const ui::SkinListItem* item = d.notes.GetItem(i)) all += item->text + "|";
    return all;
  }
};

TEST_F(NetSessionScreens, ConnectionListsTcpIpAndNeedsANameAndAProvider) {
  CGameSession session(nettest::TestApp(), nettest::LocalSettings());
  CConnectionDlg dlg(&session, "Bert", nullptr, 1);
  // OK is tried first without a name and then without a provider, and has to do nothing both
  // times. Only when both are given does Return end the dialog. A result of 99 would mean that the
  // steps ran out with the dialog still open.
  const int result = RunNet(
      dlg, {Do([&] {
              ASSERT_EQ(dlg.providers.GetCount(), 1);
              EXPECT_EQ(dlg.providers.GetItem(0)->text, "TCP/IP");
              EXPECT_EQ(dlg.providers.GetCurSel(), 0);
              std::string typed;
              EXPECT_TRUE(dlg.name.GetEditText(typed));
              EXPECT_EQ(typed, "Bert");
              dlg.name.SetEditText("", 1);
            }),
            Do([&] { ClickCentre(dlg.ok); }),  // no name: nothing
            Do([&] {
              EXPECT_TRUE(dlg.IsCreated());
              dlg.name.SetEditText("Carl", 1);
            }),
            Do([&] { dlg.providers.SetCurSel(-1, 1); }), Do([&] { ClickCentre(dlg.ok); }),  // no provider: nothing
            Do([&] { dlg.providers.SetCurSel(0, 1); }), Do([&] { screen.video().PressKey(platform::vk::kReturn); })});
  EXPECT_EQ(result, screens::connection::kOk);
  int kind = 0;
  std::string name;
  ASSERT_EQ(dlg.GetChoice(kind, name), 1);
  EXPECT_EQ(kind, kProviderTcpIp);
  EXPECT_EQ(name, "Carl");

  CConnectionDlg back(&session, "Bert", nullptr, 1);
  // The way back ends with 2, and GetChoice then reports nothing.
  EXPECT_EQ(RunNet(back, {Do([&] { ClickCentre(back.back); })}), 2);
  EXPECT_EQ(back.GetChoice(kind, name), 0);
}

TEST_F(NetSessionScreens, ListsAGameShowsItsNotesAndJoinsIt) {
  OpenHost();
  CSessionListDlg dlg(&Client(), "Bert", kProviderTcpIp, nullptr, 1);
  // The list opens already refreshing, and until that ends neither Escape nor the back button may
  // close it. If one did, the result would not be kJoin. The last step only waits for the dialog
  // to close itself once the host has accepted.
  const int result =
      RunNet(dlg, {Do([&] {
                     EXPECT_TRUE(dlg.Refreshing());
                     EXPECT_FALSE(dlg.join.IsEnabled());
                     screen.video().PressKey(platform::vk::kEscape);  // ignored while refreshing
                   }),
                   Do([&] { ClickCentre(dlg.back); }),  // disabled
                   TickUntil([&] { return !dlg.Refreshing(); }), Do([&] {
                     EXPECT_TRUE(dlg.IsCreated());
                     ASSERT_EQ(dlg.games.GetCount(), 1);
                     // Built from text 9, "%s (%s)", with the game's name and then its host.
                     EXPECT_EQ(dlg.games.GetItem(0)->text, "Coast (Anna)");
                     EXPECT_TRUE(dlg.join.IsEnabled());
                     const platform::Rect r = dlg.games.ScreenRect();
                     Click({r.left + 60, r.top + 20});  // the first row
                   }),
                   Do([&] {
                     // Text 151 filled with 64, 48, 4, 1, 3 and the description. Its bars split it
                     // into three rows, and NotesText puts a bar behind each row again. Anna
                     // counts as the one player present, which leaves three places of four.
                     EXPECT_EQ(NotesText(dlg), "Carte : 64 x 48|Joueurs : 4 (1 pr\xE9sents, 3 libres)|Une baie|");
                     ClickCentre(dlg.join);
                   }),
                   [&] { return !dlg.IsCreated(); }});
  EXPECT_EQ(result, sessionlist::kJoin);
  std::string game;
  int rows = 0;
  ASSERT_EQ(dlg.GetJoinChoice(game, rows), 1);
  EXPECT_EQ(game, "Coast");
  // The row count handed on is the game's maximum of four players, not the number present.
  EXPECT_EQ(rows, 4);
  EXPECT_EQ(dlg.Result().mapWidth, 64);
  EXPECT_TRUE(client->IsJoined());
}

TEST_F(NetSessionScreens, ARefusedJoinAndASilentHostLeaveTheScreenUsable) {
  OpenHost();
  // An answer of 0 from the host's window refuses the join.
  host->window.answer = [](const CSessionEvent&) -> intptr_t { return 0; };
  CSessionListDlg dlg(&Client(), "Bert", kProviderTcpIp, nullptr, 1);
  // Two failures follow each other in one dialog: a host that says no, then a host that says
  // nothing. After each the screen has to show its own message and accept a new action.
  const int result = RunNet(dlg, {TickUntil([&] { return !dlg.Refreshing() && dlg.games.GetCount() == 1; }), Do([&] {
                                    dlg.games.SetCurSel(0, 1);
                                    ClickCentre(dlg.join);
                                  }),
                                  [&] { return !dlg.Joining(); }, Do([&] {
                                    EXPECT_EQ(NotesText(dlg), "La partie a refus\xE9 votre venue.|");
                                    EXPECT_TRUE(dlg.join.IsEnabled());
                                    // The host is still polled, so the refresh finds the game
                                    // again; only the join request stays without an answer.
                                    hostAnswers = false;  // the next join hears nothing
                                    ClickCentre(dlg.refresh);
                                  }),
                                  TickUntil([&] { return !dlg.Refreshing() && dlg.games.GetCount() == 1; }), Do([&] {
                                    dlg.games.SetCurSel(0, 1);
                                    ClickCentre(dlg.join);
                                  }),
                                  Do([&] {
                                    EXPECT_TRUE(dlg.Joining());
                                    ClickCentre(dlg.refresh);  // nothing while joining
                                    ClickCentre(dlg.create);
                                    screen.video().PressKey(platform::vk::kEscape);
                                  }),
                                  TickUntil([&] { return !dlg.Joining(); }), Do([&] {
                                    // By now the simulated clock has run until the join was given
                                    // up. That no refresh is under way shows that the click made
                                    // while joining was dropped and not kept for later.
                                    EXPECT_FALSE(dlg.Refreshing());
                                    EXPECT_EQ(NotesText(dlg), "Impossible de rejoindre la partie.|");
                                    ClickCentre(dlg.create);
                                  })});
  EXPECT_EQ(result, sessionlist::kCreate);
  std::string game;
  int rows = 0;
  // Leaving by the create button is no join, so there is no choice to fetch even though a row was
  // selected.
  EXPECT_EQ(dlg.GetJoinChoice(game, rows), 0);
}

TEST_F(NetSessionScreens, AConnectionThatCannotOpenIsReportedAndEndsTheList) {
  CGameSession noLink(nettest::TestApp(), nettest::LocalSettings());  // no providers asked: no link
  CSessionListDlg dlg(&noLink, "Bert", kProviderTcpIp, nullptr, 1);
  bool boxSeen = false;
  // A handler of its own instead of RunNet, because the dialog that needs an answer here is the
  // message box on top of the list. Closing the box is enough: the list then ends by itself with
  // 2.
  screen.system().SetIdleHandler([&] {
    if (ui::CMenuDialog* box = OpenMessageBox()) {
      boxSeen = true;
      box->EndDialog(1);
    }
  });
  EXPECT_EQ(dlg.DoModal(), 2);
  screen.system().SetIdleHandler(nullptr);
  EXPECT_TRUE(boxSeen);
}

TEST(NetSessionEntry, SessionNamesBecomeEntriesOrAreLeftOut) {
  // Builds the raw data of a session event: a 16-byte handle, the name with its fields, and a
  // closing zero byte.
  auto event = [](const std::string& name) {
    std::vector<uint8_t> data(16, 0xAB);
    data.insert(data.end(), name.begin(), name.end());
    data.push_back(0);
    return data;
  };
  struct Case {
    std::string name;
    bool listed;
    std::string game, host;
    size_t notesSize;
  };
  // The fields are game, host, players present, most players, free places, map width, map height
  // and description, so seven separators are needed even when the description is empty. Overlong
  // texts are cut, not refused: the 16 characters of "A long game name" become 15, and a
  // description of 600 becomes 511.
  const Case cases[] = {
      {"Coast|Anna|1|4|3|64|48|Une baie", true, "Coast", "Anna", 8},
      {"Coast|Anna|1|4|3|64|48|", true, "Coast", "Anna", 0},
      {"Coast|Anna|1|4|3|64|48", false, "", "", 0},      // six separators
      {"Coast|Anna|1|9|8|64|48|x", false, "", "", 0},    // more than eight players
      {"Coast|Anna|one|4|3|64|48|x", false, "", "", 0},  // not a number
      {"A long game name|Anna|1|4|3|64|48|x", true, "A long game nam", "Anna", 1},
      {"Coast|Anna|1|4|3|64|48|" + std::string(600, 'n'), true, "Coast", "Anna", 511},
  };
  for (const Case& c : cases) {
    const auto entry = screens::ParseSessionEntry(event(c.name));
    // Fatal, so that an entry is only read below when its presence matches the case.
    ASSERT_EQ(entry.has_value(), c.listed) << c.name;
    if (!entry) continue;
    EXPECT_EQ(entry->game, c.game);
    EXPECT_EQ(entry->host, c.host);
    EXPECT_EQ(entry->description.size(), c.notesSize);
    EXPECT_EQ(entry->handle[15], 0xAB);
  }
  // Fifteen bytes are too short even for the handle.
  EXPECT_FALSE(screens::ParseSessionEntry(std::vector<uint8_t>(15, 1)).has_value());
  // Present, most and free players are 2, 4 and 2 here, and width and height differ, so most
  // mix-ups of neighbouring fields would show.
  const auto e = screens::ParseSessionEntry(event("Coast|Anna|2|4|2|64|48|x"));
  ASSERT_TRUE(e);
  EXPECT_EQ(e->players, 2u);
  EXPECT_EQ(e->maxPlayers, 4u);
  EXPECT_EQ(e->freeSlots, 2u);
  EXPECT_EQ(e->mapWidth, 64u);
  EXPECT_EQ(e->mapHeight, 48u);
}

}  // namespace
