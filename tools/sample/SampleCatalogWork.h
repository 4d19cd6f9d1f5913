#pragma once
// The work cycles of the sample set: sources of goods (trees, bushes, rocks,
// piles, game), the sawmill, the nursery, the storehouse and the house site.
#include "data/TypeTableRecords.h"

namespace sample {

// Fills the cycle, stock and panel of a work type; false for other ids.
bool MakeWorkObject(int id, typedb::ObjectTypeDef& o);

}  // namespace sample
