#pragma once
// Terrain pictures of the sample set: per transition set, season and zoom an
// image of 72 quarter frames (8 variants of each ground, then 4 variants of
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

// Ground types of corners 0 (low x, low y: left on screen), 1 (high x, low y:
// top), 2 (high x, high y: right), 3 (low x, high y: bottom) of a frame.
std::array<int, 4> TerrainFrameCorners(int set, int frame);
// A quarter sprite covers 2 x 2 cells: 96 x 48, 48 x 24, 24 x 12.
int DiamondWidth(int zoom);
int DiamondHeight(int zoom);
// Fog, border and access frames cover a tile of 4 x 4 cells: 192 x 96, ...
int TileDiamondWidth(int zoom);
int TileDiamondHeight(int zoom);
// Map-space coordinates (0..1 along x and y) of pixel (px, py) in a w x h
// diamond whose left corner is at (0, h / 2); false outside the diamond.
bool DiamondUv(int px, int py, int w, int h, double* u, double* v);

// season 0 summer, 1 winter.
Canvas DrawTerrainFrame(int set, int frame, int season, int zoom);
WskFileData MakeTerrainImage(int set, int season, int zoom);
// Fog frames 1..16 black by edge code, 17..31 grey.
WskFileData MakeFogImage(int zoom);
// Border frames (14, "F_bords") or access frames (8, "F_Acces") of a season.
WskFileData MakeTileFrameImage(int count, bool access, int season, int zoom);
// Whether a frame is listed in its set's corner file (else written as zeros).
bool IsClassifiedFrame(int set, int frame);
// Corner file bytes for a set and season (frame count, then 4 bytes a frame:
// corners 0, 1, 3, 2).
std::vector<uint8_t> MakeCornerFile(int set);

}  // namespace sample::art
