#pragma once
// The gear a creature's type can hold in each hand slot.

class CGameObject;

// Among item codes 0-28 of a creature type (ids up to 59): the melee and the
// throwing weapon of highest inventory value (0 when none is above 0), and
// the last magic and anti-magic codes, whatever the inventory. All four 0
// for other objects. Any output may be null.
void GetGearItems(const CGameObject* object, int* melee, int* throwing, int* magic, int* antiMagic);
