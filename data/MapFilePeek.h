#pragma once
// Quick looks into a map file without loading the map: the front-end lists
// and dialogs show a map's size, players and mark from its 940-byte header.

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace data {

inline constexpr size_t kMapHeaderSize = 940;
inline constexpr size_t kMapObjectRecordSize = 52;
inline constexpr int kMapMaxPlayers = 16;

struct MapPlayersPeek {
  int width = 0;
  int height = 0;
  int playerCount = 0;  // distinct owners 0..15 among the object records
};

// The 16-bit field at offset 198 of a map file's header when the file opens,
// holds a whole header and begins with "QOLT"; 0 otherwise.
uint16_t MapFile_PeekHeader(const std::filesystem::path& path);

// The map's size (16-bit fields at 6 and 8) and the players that own objects
// in it (owner byte 30 of each 52-byte record in the block whose size and
// offset are at 60 and 64). False, with `out` untouched, when the file does
// not open, is no map file or its records do not lie inside it.
bool MapFile_PeekPlayers(const std::filesystem::path& path, MapPlayersPeek& out);

}  // namespace data
