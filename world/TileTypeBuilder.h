#pragma once
// Builds a season's tile-type table from the corner files of the six
// transition sets, as the editor's table generator does: frames are sorted
// by the grounds at their corners, then the 414 records are filled.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "world/TileTypes.h"

// One set's corner file: per frame the ground of corners 0, 1, 3 and 2 (in
// this order); a first byte of 0 leaves the frame unclassified.
using TileCornerFrames = std::vector<std::array<uint8_t, 4>>;
using TileCornerSets = std::array<TileCornerFrames, kTransitionKinds>;

// Corner file bytes: 32-bit frame count, then 4 bytes a frame. At most 256
// frames are kept (a quarter's frame index is one byte); a count beyond the
// bytes present keeps the frames that are there.
TileCornerFrames TileCornerFile_Parse(const std::vector<uint8_t>& bytes);
std::vector<uint8_t> TileCornerFile_Encode(const TileCornerFrames& frames);

// A draw of the builder's random source: a value >= 0.
using TileBuilderRandom = std::function<int32_t()>;

// The records of one season built from its corner files (quarters a list
// cannot fill stay 0). Season 1 is given the winter conversion.
TileTypeTableBytes TileTypeTable_Build(int season, const TileCornerSets& corners, const TileBuilderRandom& random);
// The winter conversion of a season-1 table in place.
void TileTypeTable_WinterConvert(TileTypeTableBytes& table);

// The class of a ground type (0 none, 1 land, 2 water, 3 marsh).
int TileGround_Class(int ground);
