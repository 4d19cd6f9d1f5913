#pragma once
// The work cycles of the sample set: sources of goods (trees, bushes, rocks,
// piles, game), the sawmill, the nursery, the storehouse and the house site.
#include "data/TypeTableRecords.h"

namespace sample {

// Fills the cycle, stock and panel of a work type; false for other ids.
bool MakeWorkObject(int id, typedb::ObjectTypeDef& o);

// The population's types: the pen, the breeding house, the shrine and the
// knorr's hulls (false for other ids), the goat, the skiff and the knorr.
bool MakeHerdObject(int id, typedb::ObjectTypeDef& o);
typedb::CreatureTypeDef MakeLivestock();
typedb::BoatTypeDef MakeTransport(int id);

}  // namespace sample
