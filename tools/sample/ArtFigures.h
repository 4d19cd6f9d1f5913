#pragma once
// Creatures, animals and boats of the sample art, drawn in code: upright
// figures with the clan colour on the body, in 8 directions, a few frames
// per pose.
#include <string_view>

#include "tools/sample/ArtCanvas.h"

namespace sample::art {

enum class Figure { Worker, Fighter, Archer, Caster, Animal, SeaCreature };
// Fight poses: Parry holds the shield up, Finish is the blow on a fallen
// foe, Fall staggers back over the first pictures and lies from the sixth,
// Swim keeps head and shoulders above water, Dive goes under.
enum class Pose { Stand, Walk, Strike, Work, Die, Carry, Parry, Finish, Fall, Swim, Dive };

// direction 0..7 clockwise from up-right (screen), zoom 0..2.
// `size` is the creature's footprint size (DIM): a size-2 creature is drawn
// twice as large. Strike and Finish reach furthest on picture `peak`
// (0-based; -1: half way through).
// `gear` is the item word of what it holds ("HA" an axe, "UTIL01" a pick,
// "BO" logs, "BRUT04" stone, "BRUT03" food, "PROD01" planks); empty: none.
FramePicture DrawFigure(Figure figure, Pose pose, int direction, int frame, int frames, int zoom, int size = 1,
                        int peak = -1, std::string_view gear = {});
// A figure animation: `frames` frames of one pose and direction.
WskFileData MakeFigureImage(Figure figure, Pose pose, int direction, int frames, int zoom);

// Hull pictures: under way (its frames only move the hot spot: the rowing
// stroke the game reads from them), moored (a hull building at the shore),
// stranded (its wreck) and sinking.
enum class BoatPart { Hull, Sail, LeftOar, RightOar, RaisedOar, Wake, Moored, Stranded, Sinking };
FramePicture DrawBoatPart(BoatPart part, int direction, int frame, int frames, int zoom);
WskFileData MakeBoatImage(BoatPart part, int direction, int frames, int zoom);

// Screen facing of a direction (unit vector).
void Facing(int direction, double* fx, double* fy);

}  // namespace sample::art
