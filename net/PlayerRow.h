#pragma once
// One row of the started game's player table: a clan's player.

#include <cstdint>
#include <string>

struct CPlayerRow {
  static constexpr uint32_t kComputer = 0x1;  // computer slot chosen in the lobby
  static constexpr uint32_t kReady = 0x2;
  static constexpr uint32_t kNoHuman = 0x4;  // no human plays it (any more)

  int32_t id = 0;  // player index; 0 = this machine's own row
  uint32_t flags = 0;
  int32_t beginReached = 0;
  int32_t endReached = 0;
  int32_t beginFrame = 0;
  int32_t endFrame = 0;
  std::string name;  // at most 63 characters
  int32_t alliance[8] = {};

  bool ComputerPlayed() const { return (flags & (kComputer | kNoHuman)) != 0; }
};
