#pragma once
// Terrain pictures of the sample set: per transition set, season and zoom an
// image of 72 diamond frames (8 variants of each ground, then 4 variants of
// every mixed corner mask), the fog diamonds, and the corner files that say
// which ground fills each corner of each frame.
#include <array>
#include <string>
#include <vector>

#include "tools/sample/ArtCanvas.h"

namespace sample::art {

inline constexpr int kTransitionSets = 6;
inline constexpr int kTerrainFramesPerSet = 72;

struct TransitionSet {
  int first;  // ground types 1..7
  int second;
  const char* name;  // image and corner file name without extension ("WSKLM")
};
const TransitionSet& GetTransitionSet(int set);

// Ground types of corners 0 (top), 1 (right), 2 (bottom), 3 (left) of a frame.
std::array<int, 4> TerrainFrameCorners(int set, int frame);
// Diamond size at a zoom level: 48 x 24, 24 x 12, 12 x 6.
int DiamondWidth(int zoom);
int DiamondHeight(int zoom);

// season 0 summer, 1 winter.
Canvas DrawTerrainFrame(int set, int frame, int season, int zoom);
WskFileData MakeTerrainImage(int set, int season, int zoom);
// Fog frames 1..16 black by edge code, 17..31 grey.
WskFileData MakeFogImage(int zoom);
// Corner file bytes for a set and season (frame count, then 4 bytes a frame:
// corners 0, 1, 3, 2).
std::vector<uint8_t> MakeCornerFile(int set);

}  // namespace sample::art
