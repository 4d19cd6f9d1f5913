#pragma once
// The production state of a building in the map file's store record: its
// worker slots, slot marks, input counts, progress and production step.

struct MapStoreFields;
class CGameMap;
class CGameObject;

// Fills the record's slot block from the building's production state
// (nothing without one).
void FillProductionRecord(const CGameObject& building, MapStoreFields* fields);
// Makes the building's production state from a record's slot block. A step
// the type does not have, or a slot that names no creature, is left as a
// fresh building has it.
void ApplyProductionRecord(const CGameMap& world, CGameObject* building, const MapStoreFields& fields);
