/*
 * Answers from fixed tables: one function turns a terrain kind, counted from 1, into its French
 * name and letter, the other gives the pair of kinds for a tile group, counted from 0.
 */
#include "data/TerrainNames.h"

#include <cstring>

namespace {

struct KindName {
  const char* name;
  const char* letter;
};
// Windows-1252 text, as the data and the fonts expect ("Cotière").
constexpr KindName kKinds[] = {
    {"Lande", "L"},          {"Marais", "M"},       {"Sable", "S"}, {"Neige", "N"},
    {"Mer Coti\xE8re", "C"}, {"Mer Profonde", "P"}, {"Glace", "G"},
};
constexpr KindName kUnknown = {"Inconnu", "?"};

// Group 6 holds 0, which Terrain_GetName treats as unknown.
constexpr uint8_t kTileGroups[7][2] = {{1, 2}, {1, 3}, {3, 5}, {4, 7}, {5, 6}, {7, 6}, {0, 0}};

}  // namespace

int Terrain_GetName(int kind, std::string* name, std::string* letter) {
  const KindName& k = kind >= 1 && kind <= 7 ? kKinds[kind - 1] : kUnknown;
  int result = kind - 1;
  if (name) {
    *name = k.name;
    result = static_cast<int>(std::strlen(k.name) + 1);
  }
  // The letter's length replaces the name's: kind 1 with both outputs gives 2, not 6.
  if (letter) {
    *letter = k.letter;
    result = static_cast<int>(std::strlen(k.letter) + 1);
  }
  return result;
}

void Terrain_GetTileGroups(int index, uint8_t* first, uint8_t* second) {
  if (index < 0 || index > 6) return;
  if (first) *first = kTileGroups[index][0];
  if (second) *second = kTileGroups[index][1];
}
