/*
 * Builds the surroundings in which the network start screens run against real sessions: French
 * texts, plain box skins, a host and a client. OpenHost makes the host, and Client then creates
 * the client once and points it at that host, so OpenHost has to come first for the client to find
 * a game. RunNet drives a modal dialog from the idle handler, where PollSessions moves both ends
 * along on the same thread before a step is tried.
 */
#include "tests/screens/NetScreenFixture.h"

#include <thread>

namespace screentest {

std::vector<std::pair<int, std::string>> NetStrings() {
  std::vector<std::pair<int, std::string>> texts = StartStrings();
  // The literals hold single-byte characters. Text 84 is split in two because a hex escape
  // swallows every hex digit that follows, and the "e" after \xE9 is one.
  const std::vector<std::pair<int, std::string>> net = {
      {6, "Impossible de rejoindre la partie."},
      {7, "La partie a refus\xE9 votre venue."},
      {8, "Connexion \xE0 %s..."},
      {9, "%s (%s)"},
      {11, "Ordinateur"},
      {16, "La partie ne peut pas commencer."},
      {17, "Carte : %d x %d|Joueurs : %d (%d pr\xE9sents, %d libres)"},
      {15, "La liaison avec l'h\xF4te est perdue."},
      {22, "Quitter"},
      {23, "OK"},
      {56, "Retour"},
      {77, "Lancer"},
      {78, "Message :"},
      {81, "Actualiser"},
      {82, "Rejoindre"},
      {83, "Parties en r\xE9seau"},
      {84,
       "Cr\xE9"
       "er"},
      {100, "Nom :"},
      {147, "TCP/IP"},
      {151, "Carte : %d x %d|Joueurs : %d (%d pr\xE9sents, %d libres)|%s"},
      {153, "La connexion est impossible."},
  };
  texts.insert(texts.end(), net.begin(), net.end());
  return texts;
}

NetScreenFixture::NetScreenFixture() : netStrings(NetStrings()) {
  archive.Add("StrtSltU", skintest::BoxImage(328, 23, {90, 60, 30}, {250, 230, 170}));
  archive.Add("StrtBox5", skintest::BoxImage(494, 99, {30, 20, 10}, {250, 230, 170}));
  archive.Add("StrtMBox", skintest::BoxImage(494, 35, {30, 20, 10}, {250, 230, 170}));
  archive.Add("StrtCBox", skintest::BoxImage(697, 244, {50, 35, 20}, {250, 230, 170}));
  for (const char* button : {"StrtBt3U", "StrtBt3D"})
    archive.Add(button, skintest::BoxImage(37, 23, {90, 60, 30}, {250, 230, 170}));
  for (const char* icon : {"StrtIc17", "StrtIc04", "StrtIc18", "StrtIc19", "StrtIc20", "StrtIc21", "StrtIc22",
                           "StrtIc23", "StrtIc24", "StrtIc25", "StrtIc26", "StrtIc27"})
    archive.Add(icon, skintest::BoxImage(16, 16, {60, 90, 200}, {250, 230, 170}));
}

// The client goes first because its link's idle hook polls the host.
NetScreenFixture::~NetScreenFixture() {
  client.reset();
  host.reset();
}

void NetScreenFixture::OpenHost(const std::string& game, int maxPlayers) {
  host = std::make_unique<nettest::Node>("Anna");
  // A failed ASSERT leaves only this function; the calling test runs on.
  ASSERT_EQ(host->session.CreateSession(game, "Anna", maxPlayers, 64, 48, "Une baie"), 1);
}

CGameSession& NetScreenFixture::Client() {
  if (!client) {
    client = std::make_unique<CGameSession>(nettest::TestApp(), nettest::LocalSettings());
    client->EnumServiceProviders();
  }
  // Done on every call, so a host opened after the client was made is picked up by the next call.
  if (host) {
    client->Link()->SetTcpAddress("127.0.0.1", host->session.Link()->DiscoveryPort());
    client->Link()->SetIdleHook([this] { host->session.Poll(); });
  }
  return *client;
}

void NetScreenFixture::PollSessions() {
  if (host) {
    host->session.Poll();
    // With hostAnswers off the host is still polled and can still be found, but its window leaves
    // events such as a join request unanswered.
    if (hostAnswers) host->window.Process(host->session);
  }
  if (client) client->Poll();
}

int NetScreenFixture::RunNet(ui::CMenuDialog& dialog, std::vector<Step> steps) {
  size_t next = 0;
  int idles = 0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  screen.system().SetIdleHandler([&] {
    PollSessions();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    // Steps run on passes 2, 4, 6 and so on, so both sessions are polled twice between one step
    // and the next.
    if (++idles % 2) return;
    if (next >= steps.size() || std::chrono::steady_clock::now() > until) {
      dialog.EndDialog(99);
      return;
    }
    if (steps[next]()) {
      ++next;
      // Moves only the screen's simulated clock, which lets the dialog's timers come due without
      // real waiting; the ten second limit above uses real time.
      screen.clock().Advance(1000);
    }
  });
  const int result = dialog.DoModal();
  screen.system().SetIdleHandler(nullptr);
  return result;
}

}  // namespace screentest
