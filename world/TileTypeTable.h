#pragma once
// "IndexTable.bin": a 16-byte header {format 4, table length 13248, summer
// offset, winter offset}, then the summer and winter tile-type tables.
#include <cstdint>
#include <string>
#include <vector>

#include "world/TileTypes.h"

inline constexpr const char* kTileTypeFileName = "IndexTable.bin";
inline constexpr int kTileTypeHeaderBytes = 16;

struct TileTypeFileHeader {
  int32_t format = 4;
  int32_t length = kTileTypeTableBytes;
  int32_t summerOffset = kTileTypeHeaderBytes;
  int32_t winterOffset = kTileTypeHeaderBytes + kTileTypeTableBytes;
};

// Install folder + "System\" + "IndexTable.bin".
std::string TileTypeTable_DefaultPath();

// Reads the table of a season (0 summer, 1 winter) from a file path in the
// game's form. The header's length and offsets are checked against the
// file; at most 13248 bytes are read. A missing, short or damaged file is
// false with an error naming it; `out` is then left as it was.
bool TileTypeTable_Read(const std::string& path, int season, TileTypeTableBytes* out, std::string* error);
// The same over bytes already in memory; `what` names them in the error.
bool TileTypeTable_Parse(const std::vector<uint8_t>& bytes, int season, TileTypeTableBytes* out,
                         const std::string& what, std::string* error);

// The whole file for two tables.
std::vector<uint8_t> TileTypeTable_Encode(const TileTypeTableBytes& summer, const TileTypeTableBytes& winter);
bool TileTypeTable_Write(const std::string& path, const TileTypeTableBytes& summer, const TileTypeTableBytes& winter);
