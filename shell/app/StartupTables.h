#pragma once
// The tables the application builds once at start-up, in their order:
// marker colours, triangular numbers, cosines and sines, the path-search
// pool and the sprite scratch buffer.

#include <cstdint>

void StartupTables_Build();
// The sprite drawing's 640 x 480 scratch buffer (null outside the game).
uint8_t* StartupTables_Scratch();
// Frees what Helpers_FreeAll frees of them (the scratch buffer).
void StartupTables_Free();
