#pragma once
// Work pictures of the sample art: buildings that rise step by step on
// their site, and bushes.
#include <optional>

#include "tools/sample/ArtObjects.h"

namespace sample::art {

// One picture per cycle step: picture i shows construction step i of
// `steps` (the last and later ones finished), with the building's footprint.
WskFileData MakeBuildingSteps(Building kind, int steps, int frames, int season, int zoom);

// A building that takes people in: its front row holds the door a worker
// goes in by (cell kind 2) and, beside it, the cell it comes out from (3).
void AddDoorway(std::optional<WskFootprint>& footprint);

// A bush: leafy (state 0) or bare (1); with berries while it has them.
FramePicture DrawBush(bool berries, int state, int season, int zoom);

}  // namespace sample::art
