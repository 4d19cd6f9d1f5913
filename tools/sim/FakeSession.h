#pragma once
// A network session of one machine, the host, for headless runs. At each
// frame boundary the host collects the orders sent since the last one and
// draws the frame's seed; the world takes both at the start of its next
// frame through the session seam, carrying each order out with routing
// 0x8002, as the frame's batch of a real session would.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "world/SyncRandom.h"
#include "world/WorldSeams.h"

class CGameMap;

namespace sim {

class FakeSession final : public IWorldSession {
 public:
  // Every player row is played here: player id 0, no computer flag.
  uint32_t PlayerFlags(int) const override { return 0; }
  int PlayerId(int) const override { return 0; }
  bool IsHost() const override { return true; }
  int SendOrder(int code, CGameObject* object, CGameObject* target, CGameObject* second, int x, int y, int item,
                int byte, int mode, int x2, int y2, int extra) override;

  // The seed of the collected frame (0 when none is collected: the
  // generator runs on), then its orders in the order they were sent.
  uint32_t FrameSeed(int32_t frame) const override;
  void ExecuteFrameOrders(CGameMap& world, int32_t frame) override;

  // The host's own generator, from which each frame's seed is drawn.
  void SeedHost(uint32_t seed) { host_.Seed(seed); }
  // The frame boundary: the orders sent so far become the next frame's
  // batch, and its seed is drawn. Orders sent after this (the player's
  // orders of the coming frame, or the world's during it) wait for the
  // following boundary.
  void CollectFrame();
  // Orders sent and not yet collected; orders of the last executed batch
  // that were refused or skipped (their objects gone).
  size_t Pending() const { return pending_.size(); }
  int Dropped() const { return dropped_; }

 private:
  // Objects travel by id, as in a packet: one may die before its order returns.
  struct SentOrder {
    int code = 0;
    int object = 0xFFFF, target = 0xFFFF, second = 0xFFFF;
    int x = -1, y = -1, item = 0xFFFF, byte = 0, mode = 0;
  };
  std::vector<SentOrder> pending_, batch_;
  uint32_t batchSeed_ = 0;
  int dropped_ = 0;
  CSyncRandom host_;
};

}  // namespace sim
