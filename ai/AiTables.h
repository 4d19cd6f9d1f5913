#pragma once
// Fixed tables the computer players and the behaviour agents share. A
// category is a creature type's IA: value, 0..25; a race 0..6; an AI type a
// building type's TYPE_IA:, 0..12.

#include <cstdint>

class CWorldAccess;

// The category linked to a creature category (0 spell casters, -1 unusable).
int AiTable_LinkedCategory(int category);
// The formation spread of a linked category (0..12).
int AiTable_CategoryFactor(int linked);
// The category mask of index 0..4; 4 holds the combatant categories.
uint32_t AiTable_CategoryMask(int index);
inline constexpr uint32_t kAiAllCategories = 0x3FFFFFF;
inline uint32_t AiTable_AllCategories() { return kAiAllCategories; }
inline uint32_t AiTable_AnyCategory() { return kAiAllCategories; }
// -1 for livestock (0); above 25 reads category 0.
int AiTable_RaceOfCategory(int category);
// By race and AI type (r x 13 + t); an index out of the table reads entry 0.
uint32_t AiTable_VariantMask(int race, int aiType);
uint32_t AiTable_WorkerMask(int race, int aiType);
uint32_t AiTable_GatherMask(int index);
int AiTable_KindOfSlot(int index);
uint32_t AiTable_Mother(int category, int column);
uint32_t AiTable_Father(int category, int column);
// Index of the lowest set bit, at most 25.
int AiTable_LowestBit(uint32_t mask);

// The two costs of (race, AI type): slot, amount, slot, amount; -1 where
// none. Race outside 0..6 reads 0, AI type outside 0..12 reads 5.
int AiTable_CostOf(int race, int aiType, int element);
// The average costs of an AI type over the races that build it.
float AiTable_KindFactor(int aiType, int element);
// Fills both from the type database through the world access.
void AiTable_BuildCostTables(CWorldAccess* world);
