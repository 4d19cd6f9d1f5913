#pragma once
// Names of the seven terrain kinds and the two kinds of each tile group.

#include <cstdint>
#include <string>

// Copies the kind's name and one-letter text into the outputs that are not
// null; returns the length with the ending zero of the last text copied
// (kind - 1 when both outputs are null). Unknown kinds: "Inconnu", "?".
int Terrain_GetName(int kind, std::string* name, std::string* letter);

// The two terrain kinds of tile group `index` (0..6); other indexes leave
// both outputs unchanged.
void Terrain_GetTileGroups(int index, uint8_t* first, uint8_t* second);
