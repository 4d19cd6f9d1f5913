#pragma once
// The world as a controller sees it: one per controller, made for its world.
// Its questions to the world come with computer players.

#include <array>
#include <cstdint>

class CGameMap;

class CWorldAccess {
 public:
  explicit CWorldAccess(CGameMap* world) : world_(world) {}
  CGameMap* World() const { return world_; }
  uint8_t Flag() const { return flag_; }

 private:
  CGameMap* world_;
  std::array<uint16_t, 2> words_{};
  uint8_t byte_ = 0;
  std::array<uint8_t, 5> bytes_{};
  int32_t word_ = 0;
  uint8_t flag_ = 1;
};
