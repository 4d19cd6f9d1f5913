#pragma once
// Pictures for the sprite names of the sample types.
#include "gfx/WskWriter.h"
#include "tools/sample/SampleCatalog.h"

namespace sample::art {

// The engine image for one name of the catalog: drawn for its kind,
// animation, direction, season, zoom level and frame count.
WskFileData DrawCatalogSprite(const SampleSprite& sprite);

}  // namespace sample::art
