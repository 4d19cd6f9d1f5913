#pragma once
// How the frames of a transition set's image are laid out: 8 frames of the
// set's first ground, 8 of its second, then 4 variants of every mixed corner
// mask 1..14. The terrain art draws its frames by it and the tile-type
// table's quarter sprites point into it, so both come from this one place.
#include <array>
#include <cstdint>

#include "world/TileTypeBuilder.h"

inline constexpr int kTileFramesPerSet = 72;

// Grounds of corners 0..3 of a frame (corner 0 low x low y, 1 high x low y,
// 2 high x high y, 3 low x high y).
std::array<uint8_t, 4> TileFrame_Corners(int set, int frame);
// Whether a set has a picture the drawing can show (sets 3, snow and ice,
// and 5, ice and deep sea, have none: their quarters draw nothing).
bool TileFrame_HasPicture(int set);
// Whether a frame is listed in its set's corner file (an unlisted frame is
// written with a first byte of 0 and never chosen for a tile).
bool TileFrame_IsClassified(int set, int frame);
// The corner files of all six sets for this layout.
TileCornerSets TileFrame_StandardCornerSets();
// The table a season gets from the standard layout, drawn with a fixed seed
// so every build of the sample set writes the same file.
TileTypeTableBytes TileFrame_StandardTable(int season);
