#pragma once
// Sessions in one process over real sockets, with a manual clock: each node
// has a fake window that takes its events and passes them back on the next
// pump, as the game's windows do, and a tiny "world" whose hash folds in
// every frame's seed and orders in the order it ran them.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "net/GameSession.h"
#include "platform/Clock.h"
#include "tests/net/NetTestApp.h"

namespace nettest {

struct FakeWindow : INetEventTarget {
  std::vector<CSessionEvent*> inbox;
  std::vector<std::pair<int, std::vector<uint8_t>>> seen;  // type, data
  std::function<intptr_t(const CSessionEvent&)> answer = [](const CSessionEvent& e) -> intptr_t {
    return e.type == kNetEventJoined || e.type == kNetEventStart;
  };
  std::vector<int> providers;
  void PostNetEvent(CSessionEvent* e) override { inbox.push_back(e); }
  void OnProvider(int kind) override { providers.push_back(kind); }
  void Process(CGameSession& s) {
    std::vector<CSessionEvent*> now;
    now.swap(inbox);
    for (CSessionEvent* e : now) {
      seen.emplace_back(e->type, e->data);
      s.ProcessEvent(e, answer(*e));
    }
  }
  int Count(int type) const {
    int n = 0;
    for (const auto& [t, d] : seen) n += t == type;
    return n;
  }
};

inline GameSessionSettings LocalSettings(uint32_t seedSource = 99) {
  GameSessionSettings s;
  s.link.discoveryAddress = "127.0.0.1";
  s.link.discoveryPort = 0;
  s.link.searchMs = 100;
  s.seedSource = seedSource;
  return s;
}

struct Node {
  std::string name;
  FakeWindow window;
  CGameSession session;
  uint32_t frame = 0;
  uint32_t hash = 0;
  std::vector<FrameBatch> ran;
  Node(std::string n, GameSessionSettings s = LocalSettings()) : name(std::move(n)), session(TestApp(), s) {
    session.EnumServiceProviders();
    session.InitConnection(3, &window, &name);
  }
  void Pump() {
    session.Poll();
    window.Process(session);
  }
  // Runs the frame when the session lets it; true when it ran.
  bool Step() {
    if (session.SyncFrame(frame, hash) != 0) return false;
    const FrameBatch& b = session.Batch();
    ran.push_back(b);
    hash = hash * 31 + b.seed;
    for (const COrderPacket& o : b.orders)
      for (uint32_t w : o.words) hash = hash * 31 + w;
    for (const auto& p : b.paths)
      for (uint8_t c : p) hash = hash * 31 + c;
    if (session.IsHost()) session.RecordFrameHash(frame, hash);
    frame++;
    return true;
  }
};

// Rows of a game as each machine sees them: row r is the r-th node's (row
// ids are transport indexes, the own row 0), plus computer rows.
inline std::vector<CPlayerRow> RowsFor(const std::vector<Node*>& nodes, size_t self, int computers = 0) {
  std::vector<CPlayerRow> rows;
  for (size_t i = 0; i < nodes.size(); i++) {
    CPlayerRow r;
    r.id = i == self ? 0 : nodes[i]->session.Link()->OwnIndex();
    r.name = nodes[i]->name;
    rows.push_back(r);
  }
  for (int c = 0; c < computers; c++) {
    CPlayerRow r;
    r.id = -1;
    r.flags = CPlayerRow::kComputer;
    rows.push_back(r);
  }
  return rows;
}

struct Game {
  platform::ManualClock clock{1000};
  std::vector<std::unique_ptr<Node>> nodes;
  GameSessionSettings settings = LocalSettings();
  Game() { platform::InstallClock(&clock); }
  ~Game() {
    nodes.clear();
    platform::InstallClock(nullptr);
  }
  Node& Host() { return *nodes[0]; }
  std::vector<Node*> All() {
    std::vector<Node*> all;
    for (auto& n : nodes) all.push_back(n.get());
    return all;
  }
  void PumpAll() {
    for (auto& n : nodes) n->Pump();
  }
  // Polls until `done`, within a bounded wall time.
  bool PumpUntil(const std::function<bool()>& done, unsigned waitMs = 5000) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      PumpAll();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
  }
  // A host and `clients` joiners, joined and started with `computers` computer rows.
  bool Start(int clients, int computers = 0) {
    nodes.push_back(std::make_unique<Node>("Anna", settings));
    if (!Host().session.CreateSession("Coast", "Anna", 4, 0, 0, "")) return false;
    const char* names[] = {"Bert", "Carl", "Dora"};
    for (int c = 0; c < clients; c++) {
      GameSessionSettings mine = settings;
      mine.link.lossSeed += static_cast<uint32_t>(c) + 1;
      nodes.push_back(std::make_unique<Node>(names[c], mine));
      Node& n = *nodes.back();
      n.session.Link()->SetIdleHook([this] { Host().Pump(); });
      if (!n.session.JoinAddress("127.0.0.1", Host().session.Link()->GamePort())) return false;
    }
    if (!PumpUntil([&] {
          for (size_t i = 1; i < nodes.size(); i++)
            if (!nodes[i]->session.IsJoined()) return false;
          return true;
        })) {
      ADD_FAILURE() << "not joined";
      return false;
    }
    const auto all = All();
    for (size_t i = 0; i < nodes.size(); i++) {
      nodes[i]->session.SetPlayerTable(RowsFor(all, i, computers));
      if (!nodes[i]->session.PrepareGameStart()) {
        ADD_FAILURE() << "no start at " << i;
        return false;
      }
    }
    for (size_t i = nodes.size(); i-- > 0;) nodes[i]->session.BeginGame();
    return PumpUntil([&] {
      for (auto& n : nodes)
        if (!n->session.IsStarted()) return false;
      return true;
    });
  }
  // Runs until every node ran `count` more frames; the clock moves 1 ms a round.
  bool Run(uint32_t count, unsigned waitMs = 10000) {
    std::vector<uint32_t> target;
    for (auto& n : nodes) target.push_back(n->frame + count);
    return PumpUntil(
        [&] {
          bool done = true;
          for (size_t i = 0; i < nodes.size(); i++) {
            if (nodes[i]->frame < target[i] && nodes[i]->session.IsStarted()) nodes[i]->Step();
            done = done && (nodes[i]->frame >= target[i] || !nodes[i]->session.IsStarted());
          }
          clock.Advance(1);
          return done;
        },
        waitMs);
  }
};

}  // namespace nettest
