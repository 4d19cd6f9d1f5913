// The runner's network game: lobby, launch and the lockstep wait.
#include "tools/sim/SimNet.h"

#include <cctype>
#include <chrono>
#include <memory>
#include <ostream>
#include <thread>
#include <vector>

#include "data/MapFilePeek.h"
#include "net/AppGuid.h"
#include "net/GameSession.h"
#include "net/LobbyModel.h"
#include "net/NetMessages.h"
#include "net/NetWorldSession.h"
#include "net/PlayerNameSetting.h"
#include "platform/ByteSpan.h"
#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "tools/sim/SimInstall.h"
#include "tools/sim/SimRun.h"
#include "world/GameMap.h"

namespace sim {

namespace {

constexpr int kTcpIp = 3;
constexpr uint32_t kLobbyWaitMs = 60000;
constexpr uint32_t kConnectWaitMs = 10000;

// The session and its timers run on the wall clock while the world keeps
// the run's own clock, which moves one tick a frame on every machine alike.
class WallClock {
 public:
  // InstallClock hands back the clock it replaces, so scopes nest: Open holds one while WaitFor
  // installs another, and each destructor puts back what it found.
  WallClock() : previous_(platform::InstallClock(&wall_)) {}
  ~WallClock() { platform::InstallClock(previous_); }
  WallClock(const WallClock&) = delete;
  WallClock& operator=(const WallClock&) = delete;

 private:
  // Declared before previous_, so it is built before the constructor's initializer installs it.
  platform::SystemClock wall_;
  platform::Clock* previous_;
};

// Stands between the frame loop, which calls it as its gate, and the session, which posts events
// to it. Events queue in inbox_ until Pump handles them. A failure met while handling is kept in
// exit_, and the waiting method returns it to the caller.
class NetGame final : public FrameGate, public INetEventTarget {
 public:
  NetGame(const Options& options, std::ostream& err)
      : options_(options),
        net_(options.net),
        err_(err),
        session_(Net_ApplicationId(), Settings(options)),
        world_(session_) {}
  // Runs before the members are destroyed, so the session can still leave properly, and on the
  // wall clock that its timers need.
  ~NetGame() override {
    WallClock wall;
    session_.LeaveSession();
  }

  // Host: gathers the players and launches; joiner: joins and waits for
  // the launch. 0, or an exit code after its line.
  int Open(std::filesystem::path* map);

  IWorldSession* Session() override { return &world_; }
  int Begin(CGameMap& world) override;
  int Before(CGameMap& world, int64_t frame) override;
  void After(CGameMap& world, int64_t frame) override;
  bool Plays(int clan) override { return IsPlayedHere(world_, clan); }
  // When After computed no hash, *hash stays as it was and the frame loop computes one itself.
  bool StateHash(uint32_t* hash) const override {
    if (hashed_) *hash = lastHash_;
    return hashed_;
  }

  // Only queues: the event is handled once Poll has returned, not in the middle of it.
  void PostNetEvent(CSessionEvent* event) override { inbox_.push_back(event); }

 private:
  static GameSessionSettings Settings(const Options& o) {
    GameSessionSettings s;
    s.link.discoveryAddress = o.net.hostAddress.empty() ? "127.0.0.1" : o.net.hostAddress;
    s.link.discoveryPort = 0;  // found by address, never by a search
    // A joiner passes 0 here; the host's port goes to JoinAddress instead.
    s.link.gamePort = o.net.role == NetOptions::Role::Host ? o.net.port : 0;
    s.link.dropPercent = o.net.dropPercent;
    s.link.reorderPercent = o.net.reorderPercent;
    // Host and joiner share the port number, so the joiner adds one: with port 5000 the seeds are
    // 5000 and 5001, and the two ends do not start from the same loss seed.
    s.link.lossSeed = o.net.port + (o.net.role == NetOptions::Role::Host ? 0u : 1u);
    s.retryMs = o.net.retryMs;
    // 0 is what a run without a given seed passes, so a given seed of 0 becomes 1 to stay distinct
    // from it.
    s.seedSource = o.seedGiven ? (o.seed ? o.seed : 1) : 0;
    return s;
  }
  // The first failure wins: a later one prints nothing and gets the first code back. A desync
  // followed by a lost session therefore still ends with the desync code and one line.
  int Fail(int code, const std::string& line) {
    if (!exit_) {
      exit_ = code;
      err_ << "orlo-sim: " << line << "\n";
    }
    return exit_;
  }
  // Receives and handles what arrived; the exit code a handler set.
  int Pump();
  void Handle(CSessionEvent* e);
  // Pumps until `done` or an exit; a time-out gives `code` with `line`.
  template <typename Done>
  int WaitFor(Done done, uint32_t ms, int code, const std::string& line);
  int Host(const std::filesystem::path& map);
  int Join(std::filesystem::path* map);
  void SendRow(int row, int to);

  Options options_;
  NetOptions net_;
  std::ostream& err_;
  CGameSession session_;
  CNetWorldSession world_;
  CLobbyModel lobby_;
  std::vector<CSessionEvent*> inbox_;
  // Null until Begin; a request that arrives earlier is answered with 0.
  CGameMap* loaded_ = nullptr;
  // The host builds this path itself; on a joiner it is empty until the launch message fills it,
  // which ends the wait in Join.
  std::string launch_;
  // True only on a host, from the opened session until enough players are in; outside that time
  // Handle refuses joins.
  bool gathering_ = false;
  int exit_ = 0;
  // Kept over frames without a new hash, since Before passes it to each Sync; hashed_ tells
  // whether it belongs to the last frame run.
  uint32_t lastHash_ = 0;
  bool hashed_ = false;
};

int NetGame::Pump() {
  session_.Poll();
  std::vector<CSessionEvent*> now;
  // The swap leaves an empty inbox, so an event posted while another is handled waits for the next
  // Pump and cannot disturb this loop.
  now.swap(inbox_);
  for (CSessionEvent* e : now) Handle(e);
  return exit_;
}

// `done` is tested before the first Pump, so a condition that already holds returns without
// polling. An exit code set by a handler goes before a condition met in the same Pump.
template <typename Done>
int NetGame::WaitFor(Done done, uint32_t ms, int code, const std::string& line) {
  WallClock wall;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (Pump()) return exit_;
    // Tested again right after the events, so a condition they met neither sleeps nor turns into a
    // time-out at the deadline.
    if (done()) break;
    if (std::chrono::steady_clock::now() > until) return Fail(code, line);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return exit_;
}

// `to` is a player's index, or -1 for everyone.
void NetGame::SendRow(int row, int to) {
  const std::vector<uint8_t> p = WriteLobbyRow(lobby_.RowMessage(row));
  session_.SendNetMessage(to, WSKNETMSG_LOBBYROW, p.data(), p.size());
}

void NetGame::Handle(CSessionEvent* e) {
  intptr_t answer = 0;
  int joinedRow = -1;
  std::string name;
  switch (e->type) {
    case kNetEventJoined:
      // Rows in join order; once the game is full or launched, refused.
      if (gathering_ && session_.GetPlayerName(e->sender, &name)) joinedRow = lobby_.AddPlayer(name, e->sender);
      // AddPlayer gives a negative row when it cannot seat the player, and joinedRow also stays -1
      // when nobody is being gathered; both answer 0, a refusal.
      answer = joinedRow >= 0;
      if (!answer) err_ << "orlo-sim: refused a join by player " << e->sender << " (" << name << ")\n";
      break;
    case kNetEventLeft:
    case kNetEventOtherLeft:
      session_.GetPlayerName(e->sender, &name);
      err_ << "orlo-sim: player " << e->sender << " (" << name << ") left; the computer plays its row\n";
      if (gathering_) {
        // Row 0 is the host's own, added before any join. Each row cleared is sent to everyone, so
        // the joiners' lobbies stay equal to the host's.
        for (int r = 1; r < lobby_.RowCount(); ++r)
          if (lobby_.Row(r).Taken() && lobby_.Row(r).Id() == e->sender && lobby_.ClearRow(r)) SendRow(r, -1);
      }
      break;
    case kNetEventLost:
      Fail(kExitLost, "the session was lost (the host is gone)");
      break;
    case WSKNETMSG_JOINREFUSED:
      Fail(kExitRefused, "the host refused the join");
      break;
    case WSKNETMSG_LOBBYROW:
      lobby_.ApplyRowMessage(ReadLobbyRow(e->data), session_.Link()->OwnIndex(), session_.HostIndex());
      break;
    case WSKNETMSG_LAUNCH:
      launch_ = ReadLaunchPath(e->data);
      break;
    case kNetEventRequest:
      if (loaded_) answer = world_.AnswerRequest(*loaded_, *e);
      break;
    case kNetEventDesync: {
      // The frame is the first four of exactly eight bytes; data of another size is reported as
      // frame 0.
      const uint32_t frame = e->data.size() == 8 ? platform::LoadLe32(e->data.data()) : 0;
      session_.GetPlayerName(e->sender, &name);
      Fail(kExitDesync, "desync after frame " + std::to_string(frame) + ": player " + std::to_string(e->sender) + " (" +
                            name + ") differs from the host");
      break;
    }
    default:
      break;
  }
  // Copied because ProcessEvent frees the event, and the rows are sent only after the join has
  // been answered.
  const int sender = e->sender;
  session_.ProcessEvent(e, answer);  // frees it
  if (joinedRow >= 0) {
    // The newcomer learns the rows taken so far; everyone learns its row.
    for (int r = 0; r < lobby_.RowCount(); ++r)
      if (r != joinedRow && lobby_.Row(r).Taken()) SendRow(r, sender);
    SendRow(joinedRow, -1);
  }
}

// `map` goes in on a host, which reads it, and comes out on a joiner, which fills it from the
// launch.
int NetGame::Open(std::filesystem::path* map) {
  WallClock wall;
  std::string name = net_.name.empty() ? DefaultPlayerName() : net_.name;
  session_.EnumServiceProviders();
  if (!session_.InitConnection(kTcpIp, this, &name)) return Fail(kExitFailed, "no TCP/IP connection");
  return net_.role == NetOptions::Role::Host ? Host(*map) : Join(map);
}

int NetGame::Host(const std::filesystem::path& map) {
  data::MapPlayersPeek peek;
  if (!data::MapFile_PeekPlayers(map, peek)) return Fail(kExitFailed, map.string() + ": not a map file");
  if (peek.playerCount > kMaxLobbyRows)
    return Fail(kExitFailed,
                map.string() + ": " + std::to_string(peek.playerCount) + " players; a network game takes at most 8");
  if (net_.players > peek.playerCount)
    return Fail(kExitFailed, map.string() + ": " + std::to_string(peek.playerCount) + " players, not " +
                                 std::to_string(net_.players));
  // "Games\" maps travel as such; any other is looked for in Custom\.
  std::string parent = map.parent_path().filename().string();
  // The cast to unsigned char matters: tolower is undefined for a negative char, which a non-ASCII
  // folder name could give.
  for (char& c : parent) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // So GAMES/Duel.map travels as Games\Duel.map, and work/Duel.map as Custom\Duel.map.
  const std::string folder = parent == "games" ? "Games" : "Custom";
  launch_ = folder + "\\" + map.filename().string();
  if (!IsLaunchPath(launch_)) return Fail(kExitFailed, map.string() + ": no name a peer can look up");
  const std::string game = map.stem().string().substr(0, 15);
  if (!session_.CreateSession(game, session_.PlayerName(), net_.players, 0, 0, ""))
    return Fail(kExitFailed, "cannot host on port " + std::to_string(net_.port) + ": " + session_.Link()->LastError());
  lobby_.SetRowCount(peek.playerCount);
  // The host counts as a player, so with two wanted a single join ends the wait.
  lobby_.AddPlayer(session_.PlayerName(), 0);
  gathering_ = true;
  const int wanted = net_.players;
  if (const int code = WaitFor(
          [&] { return lobby_.Players() >= wanted; }, kLobbyWaitMs, kExitFailed,
          "only " + std::to_string(lobby_.Players()) + " of " + std::to_string(wanted) + " players joined within 60 s"))
    return code;
  gathering_ = false;
  // The table must be set and the start prepared before the launch goes out, because joiners act
  // on that message at once.
  session_.SetPlayerTable(lobby_.BuildPlayerTable());
  if (!session_.PrepareGameStart()) return Fail(kExitFailed, "the game cannot start");
  const std::vector<uint8_t> p = WriteLaunchPath(launch_);
  session_.SendNetMessage(-1, WSKNETMSG_LAUNCH, p.data(), p.size());
  return 0;
}

int NetGame::Join(std::filesystem::path* map) {
  // A host started at the same moment may not listen yet: it is asked
  // again for a while; a refusal is final.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kConnectWaitMs);
  while (!session_.JoinAddress(net_.hostAddress, net_.port)) {
    const auto refusal = session_.Link()->LastRefusal();
    // Only a failure without a refusal, such as no listener yet, is tried again, every 50 ms for
    // up to 10 s.
    if (refusal != platform::net::JoinRefusal::None)
      return Fail(kExitRefused, std::string("join refused: ") + platform::net::JoinRefusalText(refusal));
    if (std::chrono::steady_clock::now() > until)
      return Fail(kExitFailed, "cannot join " + net_.hostAddress + ":" + std::to_string(net_.port) + ": " +
                                   session_.Link()->LastError());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // The map and its player count are still unknown, so room is made for the most rows a lobby has;
  // the table is cut to size below.
  lobby_.SetRowCount(kMaxLobbyRows);
  // By default 60 s plus 60 s, longer than the host's own 60 s of gathering, so a joiner does not
  // give up before the host does.
  if (const int code = WaitFor([&] { return session_.IsJoined() && !launch_.empty(); }, net_.joinWaitMs + kLobbyWaitMs,
                               kExitFailed, "the host launched no game in time"))
    return code;
  // The map by its bare name, in this install's folder of the same name.
  const std::string folder = launch_.substr(0, launch_.find('\\'));
  // Run loads the install only later, so its folder is worked out here. Only the map's name
  // travels: the file must already be in this install.
  const std::filesystem::path install = options_.install.empty() ? SimInstall::RegisteredFolder() : options_.install;
  const auto found = install.empty() ? std::nullopt : platform::ResolvePath(install, launch_);
  if (!found || !platform::FileExists(*found))
    return Fail(kExitFailed, launch_ + ": no such map under this install's " + folder + "\\");
  data::MapPlayersPeek peek;
  if (!data::MapFile_PeekPlayers(*found, peek) || peek.playerCount < 1 || peek.playerCount > kMaxLobbyRows)
    return Fail(kExitFailed, found->string() + ": not a map a network game can play");
  std::vector<CPlayerRow> table = lobby_.BuildPlayerTable();
  // Cut to the map's own count, the number of rows the host's lobby has: for a four-player map,
  // rows five to eight go.
  table.resize(static_cast<size_t>(peek.playerCount));
  session_.SetPlayerTable(std::move(table));
  session_.PrepareGameStart();
  *map = *found;
  return 0;
}

int NetGame::Begin(CGameMap& loaded) {
  // Set before the wait, so requests that arrive while players get ready can already be answered
  // from the world.
  loaded_ = &loaded;
  world_.SetWorld(&loaded);
  {
    WallClock wall;
    session_.BeginGame();
  }
  if (const int code =
          WaitFor([&] { return session_.IsStarted(); }, kLobbyWaitMs, kExitLost, "the game did not start within 60 s"))
    return code;
  world_.StartWorld(loaded);
  return 0;
}

// Sync returning 0 lets the frame run. There is no time limit here: a stalled peer holds the loop
// until it catches up or an event, such as a lost session, sets an exit code.
int NetGame::Before(CGameMap&, int64_t frame) {
  WallClock wall;
  for (;;) {
    if (Pump()) return exit_;
    if (world_.Sync(static_cast<uint32_t>(frame), lastHash_) == 0) return 0;
    if (Pump()) return exit_;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
}

void NetGame::After(CGameMap& loaded, int64_t frame) {
  // The test's spoiled generator: this machine's world leaves the others'.
  if (net_.desyncAt >= 0 && frame >= net_.desyncAt) loaded.Random().Draw();
  // Every machine hashes after the frames the host compares, and here also
  // before the frames whose hash the run prints.
  const int64_t next = frame + 1;
  // Counted by the frame about to come: with a hash every 100 frames, the state after frame 99 is
  // hashed, and the run prints it as frame 100.
  hashed_ = next % options_.hashEvery == 0 || next % kHashCheckEvery == 0;
  if (!hashed_) return;
  lastHash_ = loaded.ComputeStateHash();
  // Only the frames every peer hashes, whatever it prints, are compared.
  if (session_.IsHost() && next % kHashCheckEvery == 0)
    session_.RecordFrameHash(static_cast<uint32_t>(frame), lastHash_);
}

}  // namespace

// Works on a copy, since a joiner's map and the gate are filled in here. The game outlives Run and
// leaves the session when this function returns.
int RunNetwork(const Options& options, std::ostream& out, std::ostream& err) {
  Options run = options;
  auto game = std::make_unique<NetGame>(options, err);
  if (const int code = game->Open(&run.map)) return code;
  run.gate = game.get();
  return Run(run, out, err);
}

}  // namespace sim
