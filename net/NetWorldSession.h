#pragma once
// The world's view of a running network game: the player table decides who
// sends a clan's orders, orders travel as packets through the session, and
// each frame's seed and batch reach the world at the start of that frame,
// handed over synchronously so that every machine runs them at the same
// point of the simulation.

#include <cstdint>
#include <string>

#include "net/GameSession.h"
#include "net/NetOrderWorld.h"
#include "world/WorldSeams.h"

// Every machine hashes its world after the frames f with (f + 1) a multiple
// of this, and the host compares the clients' hashes of those frames: a
// difference shows within a few frames, at a small cost.
inline constexpr uint32_t kHashCheckEvery = 4;

class CNetWorldSession final : public IWorldSession, public INetOrderCheck {
 public:
  explicit CNetWorldSession(CGameSession& session, INetOrderWorld* orders = nullptr);
  ~CNetWorldSession() override;
  CNetWorldSession(const CNetWorldSession&) = delete;
  CNetWorldSession& operator=(const CNetWorldSession&) = delete;

  // The world whose objects the host's sender checks look up.
  void SetWorld(CGameMap* world) { world_ = world; }
  CGameSession& Session() { return session_; }
  const CGameSession& Session() const { return session_; }

  // IWorldSession. A clan without a row (animals, a map clan past the rows)
  // reads as computer-played: the host alone sends its orders.
  uint32_t PlayerFlags(int clan) const override;
  int PlayerId(int clan) const override;
  bool IsHost() const override { return session_.IsHost(); }
  int SendOrder(int code, CGameObject* object, CGameObject* target, CGameObject* second, int x, int y, int item,
                int byte, int mode, int x2, int y2, int extra) override;
  uint32_t FrameSeed(int32_t frame) const override;
  void ExecuteFrameOrders(CGameMap& world, int32_t frame) override;

  // Validation requests to the host (1 sent or queued).
  int ValidateChantier(int x, int y, int clan, int type, int locM);
  int ValidateTransaction(int kind, int product, int clan, const CGameObject* building);
  int ValidateStockMove(int kind, int product, int clan, const CGameObject* building);

  // The game's start: the world's generator takes the start seed, every
  // clan with a row gets the controller kind of its row, alike everywhere
  // (5 a human's row, 3 a computer's), and the scenario's local-clan
  // variables 240-255 are set for every human row.
  void StartWorld(CGameMap& world) const;
  // Clans without a row read as the computer's.
  static void SetClanKinds(CGameMap& world, const IWorldSession& session);

  // The tick's lockstep step for frame `frame` (the session's numbering):
  // 0 when it may run; its batch is then handed to the world at the start of
  // the next world frame. 1 wait, 2 wait and asked again.
  int Sync(uint32_t frame, uint32_t lastHash);
  bool BatchReady() const { return ready_; }
  // Orders of the last executed batch the world refused.
  int Refused() const { return refused_; }

  // Host: answers a validation request event (32) with the world's check.
  intptr_t AnswerRequest(CGameMap& world, const CSessionEvent& event);

  // INetOrderCheck: does the sender's row play the order's clan?
  bool SenderPlays(int row, const COrderPacket& order) override;
  bool SenderPlaysPath(int row, const PathBlock& path) override;

 private:
  const CPlayerRow* RowOf(int clan) const;
  bool RowPlaysObject(int row, int objectId) const;

  CGameSession& session_;
  INetOrderWorld& orders_;
  CGameMap* world_ = nullptr;
  bool ready_ = false;
  int refused_ = 0;
};
