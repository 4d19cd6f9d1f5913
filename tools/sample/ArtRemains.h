#pragma once
// What a fight leaves behind: the remains of the dead and the wreckage of a
// sunken boat, drawn for the sample art.
#include "tools/sample/ArtCanvas.h"

namespace sample::art {

// Remains of the generic type `type` (drowned, carcass, sea serpent).
FramePicture DrawRemains(int type, int season, int zoom);
// Piece `piece` (0-9) of the wreckage floating on the water.
FramePicture DrawWreckage(int piece, int zoom);

}  // namespace sample::art
