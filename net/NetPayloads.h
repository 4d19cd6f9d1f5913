#pragma once
// Payloads with a structure: the game description, lobby rows, the launch
// path, frame heads and parts, path blocks. Each has a writer, a reader and
// a check that the receive path runs before the reader.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "world/OrderPacket.h"

// Game description (type 1), 564 bytes.
struct GameDesc {
  std::string gameName;     // at most 15 characters
  std::string hostName;     // at most 15 characters
  std::string text;         // at most 511 characters
  int32_t senderIndex = 0;  // written by the receiver
  int32_t rows = 0;
  int32_t setting1 = 0;
  int32_t setting2 = 0;
};
std::vector<uint8_t> WriteGameDesc(const GameDesc& d);
GameDesc ReadGameDesc(std::span<const uint8_t> p);
const char* CheckGameDesc(std::span<const uint8_t> p);

// Lobby row word bits.
inline constexpr uint32_t kRowComputer = 0x100;
inline constexpr uint32_t kRowTaken = 0x200;
inline constexpr uint32_t kRowReady = 0x400;

// Lobby row (type 10): row, row word, name.
struct LobbyRowMessage {
  int16_t row = 0;
  uint32_t word = 0;
  std::string name;  // at most 63 characters
};
std::vector<uint8_t> WriteLobbyRow(const LobbyRowMessage& m);
LobbyRowMessage ReadLobbyRow(std::span<const uint8_t> p);
const char* CheckLobbyRow(std::span<const uint8_t> p);

// Launch (type 12): "Custom\" or "Games\" and a bare map file name.
std::vector<uint8_t> WriteLaunchPath(std::string_view path);
std::string ReadLaunchPath(std::span<const uint8_t> p);
const char* CheckLaunchPath(std::span<const uint8_t> p);
bool IsLaunchPath(std::string_view path);

// Head of a frame's orders or paths (types 27 and 28): 12 bytes.
struct FrameHead {
  uint32_t frame = 0;
  uint16_t parts = 0;  // orders: the part count; paths: 0
  uint16_t count = 0;  // orders or path blocks
  uint32_t seed = 0;
};
std::vector<uint8_t> WriteFrameHead(const FrameHead& h);
FrameHead ReadFrameHead(std::span<const uint8_t> p);
inline int PartsFor(int orders) { return (orders + 15) / 16; }

// One part of a frame's orders: frame, part index, up to 16 orders.
std::vector<uint8_t> WriteOrdersPart(uint32_t frame, uint32_t index, std::span<const COrderPacket> orders);
std::vector<COrderPacket> ReadOrdersPart(std::span<const uint8_t> p);

// A unit's computed path as it travels.
struct PathBlock {
  uint32_t object = 0;
  int desX = 0, desY = 0;
  int x = 0, y = 0;
  std::vector<uint8_t> steps;  // the n steps; the closing byte is added on the wire
};
std::vector<uint8_t> WritePathBlock(const PathBlock& b);
PathBlock ReadPathBlock(std::span<const uint8_t> p);
const char* CheckPathBlock(std::span<const uint8_t> p);
// One block of a frame's paths: frame, block index, the block.
std::vector<uint8_t> WritePathsBlock(uint32_t frame, uint32_t index, const PathBlock& b);

// Frame number and index (types 29 and 30; -1 asks for the head).
std::vector<uint8_t> WriteAsk(uint32_t frame, int32_t index);
