#pragma once
// Creatures, animals and boats of the sample art, drawn in code: upright
// figures with the clan colour on the body, in 8 directions, a few frames
// per pose.
#include "tools/sample/ArtCanvas.h"

namespace sample::art {

enum class Figure { Worker, Fighter, Archer, Caster, Animal, SeaCreature };
enum class Pose { Stand, Walk, Strike, Work, Die, Carry };

// direction 0..7 clockwise from up-right (screen), zoom 0..2.
// `size` is the creature's footprint size (DIM): a size-2 creature is drawn
// twice as large.
FramePicture DrawFigure(Figure figure, Pose pose, int direction, int frame, int frames, int zoom, int size = 1);
// A figure animation: `frames` frames of one pose and direction.
WskFileData MakeFigureImage(Figure figure, Pose pose, int direction, int frames, int zoom);

enum class BoatPart { Hull, Sail, LeftOar, RightOar, RaisedOar, Wake };
FramePicture DrawBoatPart(BoatPart part, int direction, int frame, int frames, int zoom);
WskFileData MakeBoatImage(BoatPart part, int direction, int frames, int zoom);

// Screen facing of a direction (unit vector).
void Facing(int direction, double* fx, double* fy);

}  // namespace sample::art
