#pragma once
// The one object through which the game plays over a network: it owns the
// link, creates, finds, joins and leaves sessions, keeps the player table,
// carries chat and alliances, checks every message that arrives (envelope,
// sender, payload; each drop logged with sender and reason), turns the rest
// into events for the attached window, and runs the lockstep frames: the
// host collects every player's orders, broadcasts each frame's batch and
// seed, and a frame runs on a machine only when every player has it.

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "net/NetPayloads.h"
#include "net/PlayLink.h"
#include "net/PlayerRow.h"
#include "net/SessionEvent.h"
#include "world/OrderPacket.h"

struct GameSessionSettings {
  PlayLinkSettings link;
  uint32_t retryMs = 200;  // a frame without progress asks again this often
  // Orders one sender may have waiting on the host; more are dropped.
  size_t maxPendingPerSender = 2048;
  // The host's seeds come from here (0: from the system's random source).
  uint32_t seedSource = 0;
};

// Checks the host makes on a client's order or path: does the sender's row
// play the object's clan? The world answers; without it every order passes.
class INetOrderCheck {
 public:
  virtual ~INetOrderCheck() = default;
  virtual bool SenderPlays(int row, const COrderPacket& order) = 0;
  virtual bool SenderPlaysPath(int row, const PathBlock& path) = 0;
};

// What a frame brings, in the order every machine executes it: orders
// newest first (answered requests among them), then the path messages.
struct FrameBatch {
  uint32_t frame = 0;
  uint32_t seed = 0;
  std::vector<COrderPacket> orders;
  std::vector<std::vector<uint8_t>> paths;  // frame, index, path block
};

class CGameSession {
 public:
  explicit CGameSession(const platform::net::AppId& app, GameSessionSettings settings = {});
  ~CGameSession();
  CGameSession(const CGameSession&) = delete;
  CGameSession& operator=(const CGameSession&) = delete;

  // Set-up and connection (results 1 or 0).
  int EnumServiceProviders();
  int InitConnection(int kind, INetEventTarget* window, const std::string* playerName);
  int EnumSessions(int kind);
  void AttachWindow(INetEventTarget* window);
  CPlayLink* Link() { return link_.get(); }

  // Membership.
  int CreateSession(const std::string& game, const std::string& player, int maxPlayers, uint32_t setting1,
                    uint32_t setting2, const std::string& notes);
  int UpdateSessionDesc(int players, int freeSlots);
  int JoinSession(const uint8_t* handle);
  int JoinAddress(const std::string& host, uint16_t port);
  int LeaveSession();
  int KickPlayer(int player);
  int PrepareGameStart();

  // The player table (filled by the lobby before PrepareGameStart).
  void SetPlayerTable(std::vector<CPlayerRow> rows);
  const std::vector<CPlayerRow>& Rows() const { return rows_; }
  int FindPlayerRow(int player) const;
  int OwnRow() const { return ownRow_; }
  int SetRowComputer(int row);
  void SetRowComputerById(int player);
  bool GetPlayerName(int player, std::string* name) const;
  const std::string& PlayerName() const { return playerName_; }

  // Chat and alliances.
  int SendChatTo(int player, const std::string& text);
  int SendChat(const std::string& text, bool alliesOnly);
  int RequestAlliance(int row);
  // Each change of the own row's value also goes to every world as a frame
  // command (once the game has started).
  int SetAllianceValue(int row, int32_t value);
  int CancelAlliance(int row);

  // Events.
  int FlushEvents();
  void ProcessEvent(CSessionEvent* event, intptr_t answer);
  size_t WaitingEvents() const { return events_.size(); }
  int SendNetMessage(int player, int type, const void* payload, size_t length);
  // Receives what waits on the link (the window pump calls NetPlay_Poll).
  void Poll();

  // Orders and requests of this machine's players.
  int SendOrder(const COrderPacket& order);
  int AddPath(const PathBlock& path);
  void SetOrderCheck(INetOrderCheck* check) { orderCheck_ = check; }

  // Lockstep.
  void BeginGame();
  // 0: frame `frame` may run (its batch is Batch()); 1 wait; 2 wait, asked again.
  int SyncFrameHost(uint32_t frame);
  // `lastHash`: the world's hash after this machine's last frame.
  int SyncFrameClient(uint32_t frame, uint32_t lastHash);
  int SyncFrame(uint32_t frame, uint32_t lastHash) {
    return host_ ? SyncFrameHost(frame) : SyncFrameClient(frame, lastHash);
  }
  const FrameBatch& Batch() const { return batch_; }
  // Host: the world's hash after frame `frame`, to compare the clients' with.
  void RecordFrameHash(uint32_t frame, uint32_t hash);

  bool IsHost() const { return host_; }
  bool IsJoined() const { return joined_; }
  bool IsStarted() const { return started_; }
  int HostIndex() const { return hostIndex_; }
  uint32_t Seed() const { return seed_; }
  size_t PendingOrders() const { return pending_.size(); }

  // Receive path, public for the link's callback and the fuzzers.
  void OnLinkEvent(int code, int player, bool hasData);
  void OnDataMessage(int sender, std::span<const uint8_t> message);

 private:
  struct Pending {
    int sender;
    COrderPacket order;
  };

  void Drop(int sender, int type, const char* reason);
  bool SenderAllowed(int sender, int type);
  CSessionEvent* NewEvent(int sender, int type, std::span<const uint8_t> data);
  void PostEvent(CSessionEvent* event);
  void OnChatText(int sender, std::span<const uint8_t> text);
  void SetOwnAlliance(int row, int32_t value);
  void CheckAllReady();
  void ResetLockstep();
  uint32_t DrawSeed();
  int SendFrameMessage(int player, int type, const std::vector<uint8_t>& payload);

  // Lockstep halves (Lockstep*.cpp).
  void QueueOrder(int sender, const COrderPacket& order);
  void AnswerValidation(COrderPacket request, bool accepted);
  void FilePath(std::vector<uint8_t> block, bool current);
  void FlushPaths();
  void CollectOrders();
  void BroadcastFrame();
  void ResendOrders(int asker, std::span<const uint8_t> p);
  void ResendPaths(int asker, std::span<const uint8_t> p);
  void OnFrameBegin(int sender, std::span<const uint8_t> p);
  void OnFrameEnd(int sender, std::span<const uint8_t> p);
  void OnFrameOrders(std::span<const uint8_t> p);
  void OnFramePaths(std::span<const uint8_t> p);
  void DeliverFrame();
  void RequestMissingParts();

  platform::net::AppId app_;
  GameSessionSettings settings_;
  std::unique_ptr<CPlayLink> link_;
  INetEventTarget* window_ = nullptr;
  INetOrderCheck* orderCheck_ = nullptr;
  std::list<std::unique_ptr<CSessionEvent>> events_;
  bool host_ = false, joined_ = false, started_ = false;
  int providerKind_ = -1;
  int hostIndex_ = 0;
  std::string gameName_, playerName_, notes_;
  int maxPlayers_ = 0, playersInSession_ = 0, freeSlots_ = 0;
  uint32_t setting1_ = 0, setting2_ = 0;
  std::vector<int> lobbyMembers_;  // host: players it accepted, before the start
  std::vector<CPlayerRow> rows_;
  int ownRow_ = -1;
  uint32_t seedState_ = 0;
  bool startSent_ = false;  // the start goes once per game

  // Lockstep state.
  uint32_t frame_ = 0;
  uint32_t seed_ = 0;
  bool inProgress_ = false;
  int syncState_ = 0;
  uint32_t lastTick_ = 0;
  int retries_ = 0;
  std::vector<Pending> pending_;     // host: newest last
  std::map<int, size_t> pendingBy_;  // host: waiting orders per sender
  std::vector<std::vector<uint8_t>> outgoingPaths_;
  std::vector<std::vector<uint8_t>> pathLists_[2];  // host: newest first
  int pathList_ = 0;
  FrameBatch batch_;
  std::vector<std::vector<uint8_t>> sentParts_;  // host: the frame's part messages, for resends
  std::vector<uint8_t> sentOrderHead_, sentPathHead_;
  // Client reception.
  int32_t expectedOrders_ = -1, expectedParts_ = -1, expectedPaths_ = -1;
  int receivedOrders_ = 0, receivedPaths_ = 0;
  std::vector<std::vector<COrderPacket>> parts_;
  std::vector<bool> partReceived_, pathReceived_;
  std::vector<std::vector<uint8_t>> receivedPathMessages_;
  uint32_t endReported_ = 0;
  bool endSent_ = false;  // an end mark went this game (frame 0's included)
  uint32_t lastHash_ = 0;
  // The hash the last end mark carried: a repeated mark repeats it, even
  // once the next frame has begun with a newer hash.
  uint32_t endHash_ = 0;
  // Host: hashes of its recent frames and the clients already reported.
  std::vector<std::pair<uint32_t, uint32_t>> hashes_;
  std::vector<int> desyncReported_;
};
