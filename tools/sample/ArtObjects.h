#pragma once
// Buildings, resources, trees, goods, markers, flags, clouds, waves and
// cursor shapes of the sample art.
#include "tools/sample/ArtCanvas.h"

namespace sample::art {

enum class Building { Main, House, Workshop, Storehouse, Shore };
// step 0..steps-1 of construction (steps - 1 = finished); season 0/1.
FramePicture DrawBuilding(Building kind, int step, int steps, int frame, int season, int zoom);
WskFileData MakeBuildingImage(Building kind, int step, int steps, int frames, int season, int zoom);
// Cells covered (width x height) by a building kind.
void BuildingFootprint(Building kind, int* width, int* height);

enum class Resource { Stone, Wood, Ore };
FramePicture DrawResource(Resource kind, int amountStep, int season, int zoom);
enum class Tree { Round, Conifer };
// state 0 standing, 1 felled, 2 stump.
FramePicture DrawTree(Tree kind, int state, int frame, int frames, int season, int zoom);
enum class Good { Sack, Planks, Crate, Tool };
FramePicture DrawGood(Good kind, int zoom);

// Selection ellipse: size 1 small, 2 large; building marker diamond.
FramePicture DrawSelection(int size, int zoom);
FramePicture DrawBuildingMarker(int zoom);
// Clan flag on a pole (captain: a pennant with a star).
FramePicture DrawFlag(bool captain, int frame, int frames, int zoom);
FramePicture DrawCloud(int frame, int season);
FramePicture DrawWave(int pose, int frame, int frames, int zoom);

enum class CursorShape { Arrow, Move, Attack, Harvest, Build, Forbidden, Magic, Board };
FramePicture DrawCursor(CursorShape shape, int frame);

FramePicture DrawFire(int frame, int frames, int zoom);
// A clan blazon (32 x 32) with one of four marks.
FramePicture DrawEmblem(int number);
FramePicture DrawGenericSprite(int number, int frame, int zoom);

// Several frames of one drawing into a file.
template <typename Fn>
WskFileData MakeAnimation(int frames, bool clan, Fn draw) {
  std::vector<FramePicture> pics;
  for (int f = 0; f < (frames < 1 ? 1 : frames); ++f) pics.push_back(draw(f));
  return BuildPalettedFile(pics, clan);
}

}  // namespace sample::art
