#pragma once
// Fixed tables the computer players and the behaviour agents share. A
// category is a creature type's IA: value, 0..25.

#include <cstdint>

// The category linked to a creature category (0 spell casters, -1 unusable).
int AiTable_LinkedCategory(int category);
// The formation spread of a linked category (0..12).
int AiTable_CategoryFactor(int linked);
// The category mask of index 0..4; 4 holds the combatant categories.
uint32_t AiTable_CategoryMask(int index);
