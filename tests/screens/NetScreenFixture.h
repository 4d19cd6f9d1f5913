#pragma once
// Network start screens against real game sessions on 127.0.0.1: a host
// session answered by a fake window, a client session for the screen, and
// a modal run whose idle passes poll both sessions. A step runs on every
// second idle pass until it answers true; then the clock moves on.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/GameSession.h"
#include "tests/net/SessionFixture.h"
#include "tests/screens/StartScreenFixture.h"

namespace screentest {

// The network screens' texts, with the start screens' own.
std::vector<std::pair<int, std::string>> NetStrings();

class NetScreenFixture : public StartScreenFixture {
 public:
  using Step = std::function<bool()>;

  NetScreenFixture();
  ~NetScreenFixture();

  // Makes the host's session "Coast" (4 players, map 64 x 48) and the
  // client's link that finds it.
  void OpenHost(const std::string& game = "Coast", int maxPlayers = 4);
  // The client's session with its providers listed, searching the host.
  CGameSession& Client();
  // One pass of both sessions; the host's window answers its events.
  void PollSessions();
  // Runs `dialog` modally through `steps`; a dialog still open after the
  // last one (or after 10 s) ends with 99.
  int RunNet(ui::CMenuDialog& dialog, std::vector<Step> steps);
  // A step that runs `action` once.
  static Step Do(std::function<void()> action) {
    return [a = std::move(action)] {
      a();
      return true;
    };
  }

  skintest::ScopedStrings netStrings;
  std::unique_ptr<nettest::Node> host;
  std::unique_ptr<CGameSession> client;
  bool hostAnswers = true;  // the host's window passes its events back
};

}  // namespace screentest
