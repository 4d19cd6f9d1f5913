#pragma once
// What one headless run is asked to do, from the command line or from a
// test that drives the runner in-process.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

class CGameMap;

namespace sim {

class FrameGate;

// A run as one machine of a network game.
struct NetOptions {
  enum class Role { None, Host, Join } role = Role::None;
  uint16_t port = 0;        // the host's TCP port
  std::string hostAddress;  // a joiner's host
  int players = 2;          // the host waits for players - 1 to join
  std::string name;         // the player's name (the host's: the login name when none)
  // Test options: received frame messages dropped or held back (percent),
  // the re-request period, and the frame after which this process spoils
  // its own generator (-1: never).
  int dropPercent = 0;
  int reorderPercent = 0;
  uint32_t retryMs = 200;
  int64_t desyncAt = -1;
  uint32_t joinWaitMs = 60000;
};

// Something to do when a frame is about to run: write the game or draw it.
struct FrameFile {
  int64_t frame = 0;
  std::filesystem::path path;
};

struct Options {
  std::filesystem::path map;
  std::filesystem::path install;  // empty: the folder the sample builder registered
  int64_t frames = 1000;
  uint32_t seed = 1;
  bool seedGiven = false;
  std::filesystem::path orders;  // empty: no orders
  int64_t hashEvery = 100;
  std::vector<FrameFile> saves, shots, dumps;  // in the order given
  NetOptions net;
  // Every order of the file travels as a network packet and is carried out
  // from it, as a frame's batch runs it, instead of being given directly.
  bool netPackets = false;

  // Test hooks, not on the command line.
  // Run with a fake network session: the world sends every player order
  // through it and gets it back at the start of the next frame.
  bool fakeNetwork = false;
  // Ready the world for pictures even without --shot-at (a hook that draws).
  bool preparePictures = false;
  // Called when each frame is about to run (after saves and shots, before
  // the frame's orders), and once more at the end.
  std::function<void(CGameMap& world, int64_t frame)> onFrame;
  // The lockstep of a network game (set by the network run): the world's
  // session, and the wait before each frame.
  FrameGate* gate = nullptr;
};

// Exit codes.
inline constexpr int kExitOk = 0, kExitFailed = 1, kExitUsage = 2;
// Network games: a peer differs (the host names frame and player), the
// session was lost, the join was refused.
inline constexpr int kExitDesync = 3, kExitLost = 4, kExitRefused = 5;

// What the command line asked for.
struct ParsedArguments {
  enum class Kind { Run, Help, Usage } kind = Kind::Usage;
  Options options;
  std::string error;  // for Usage: what was wrong
};

ParsedArguments ParseArguments(const std::vector<std::string>& args);

// The usage lines (bad arguments) and the whole help (--help).
std::string UsageText();
std::string HelpText();

// Byte ranges (inclusive file offsets) in which a game saved at once after
// loading may differ from the file it was loaded from.
struct ByteRange {
  int64_t first = 0, last = 0;
};
const std::vector<ByteRange>& ResaveDifferences();

}  // namespace sim
