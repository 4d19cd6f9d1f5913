#pragma once
// The runner as one machine of a network game: the host gathers its
// players and launches the map, a joiner takes the map from the launch; then
// every frame waits for the lockstep before it runs.
#include <cstdint>
#include <iosfwd>

#include "tools/sim/SimOptions.h"

class CGameMap;
class IWorldSession;

namespace sim {

// What the frame loop asks of a network game.
class FrameGate {
 public:
  virtual ~FrameGate() = default;
  virtual IWorldSession* Session() = 0;
  // The map is loaded and started: waits until every player is ready.
  // 0, or an exit code after one line on the error stream.
  virtual int Begin(CGameMap& world) = 0;
  // Waits until frame `frame` may run; 0 or an exit code.
  virtual int Before(CGameMap& world, int64_t frame) = 0;
  // The frame ran.
  virtual void After(CGameMap& world, int64_t frame) = 0;
  // The world's hash as After left it, when it computed one.
  virtual bool StateHash(uint32_t* hash) const = 0;
  // Orders of this process's script for `clan`: false when it does not play it.
  virtual bool Plays(int clan) = 0;
};

// A run with --host or --join.
int RunNetwork(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace sim
