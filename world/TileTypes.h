#pragma once
// Tile types: the 414 records of a season's tile-type table, 32 bytes each,
// as "IndexTable.bin" stores them.
#include <array>
#include <cstdint>

inline constexpr int kTileTypeCount = 414;
inline constexpr int kTileTypeRecordSize = 32;
inline constexpr int kTileTypeTableBytes = kTileTypeCount * kTileTypeRecordSize;  // 13248

// A tile word's type bits, and what a query outside the map reads.
inline constexpr uint32_t kTileTypeMask = 0x7FF;
inline constexpr uint32_t kTileOffMap = 0x7FFF;

// Tile classes (byte 10 of a record). Marsh and slope values count as neither land nor water.
inline constexpr int kTileClassLand = 1;
inline constexpr int kTileClassWater = 2;
inline constexpr int kTileClassShore = 4;

// Tile groups (the seven terrains) and their type ranges.
enum TileGroup : uint8_t {
  kGroupHeath = 1,
  kGroupMarsh = 2,
  kGroupSand = 3,
  kGroupSnow = 4,
  kGroupCoastalSea = 5,
  kGroupDeepSea = 6,
  kGroupIce = 7,
};
inline constexpr int kTransitionKinds = 6;
inline constexpr int kFirstTransitionType = 56;
inline constexpr int kFirstBorderType = 392;
inline constexpr int kFirstAccessType = 406;

// Record byte offsets.
namespace tilerec {
inline constexpr int kTerrainCode = 0;
inline constexpr int kQuarters = 2;  // 4 x uint16: image number * 256 + frame index
inline constexpr int kClass = 10;
inline constexpr int kCornerGroups = 11;
inline constexpr int kSubCells = 15;  // 4 x 4, row-major by y
}  // namespace tilerec

// First plain type of a group (1..7).
constexpr int TileType_Plain(int group, int variant) { return (group - 1) * 8 + (variant & 7); }
// Transition kind k (0..5), corner mask m (1..14), variant v (0..3).
constexpr int TileType_Transition(int kind, int mask, int variant) { return 52 + 56 * kind + 4 * mask + (variant & 3); }

using TileTypeTableBytes = std::array<uint8_t, kTileTypeTableBytes>;
