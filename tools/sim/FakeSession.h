#pragma once
// A network session of one machine, the host, for headless runs: every
// player order the world sends comes back at the start of the next frame
// to be carried out (routing 0x8002), as the frame's batch of a real
// session would, and the host reseeds the world's generator every frame.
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

  // The host's own generator, from which each frame's seed is drawn.
  void SeedHost(uint32_t seed) { host_.Seed(seed); }
  // At the start of a frame: reseeds the world and carries out the orders
  // sent during the previous frame, in the order they were sent. Answers
  // how many were refused or skipped (their objects gone).
  int BeginFrame(CGameMap& world);
  size_t Pending() const { return pending_.size(); }

 private:
  // Objects travel by id, as in a packet: one may die before its order returns.
  struct SentOrder {
    int code = 0;
    int object = 0xFFFF, target = 0xFFFF, second = 0xFFFF;
    int x = -1, y = -1, item = 0xFFFF, byte = 0, mode = 0;
  };
  std::vector<SentOrder> pending_;
  CSyncRandom host_;
};

}  // namespace sim
