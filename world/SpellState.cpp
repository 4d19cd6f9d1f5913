// What spells add to the state walk: a spell object's caster and target, and
// what a spell leaves on the objects it works on; a clan's magic fields.
#include "world/GameMap.h"
#include "world/SpellObject.h"

namespace {
uint16_t IdOrNone(const CGameObject* o) { return o ? o->id : 0xFFFF; }
}  // namespace

void CGameMap::WalkSpellState(IStateVisitor& v, const CGameObject& o) const {
  if (o.kind == ObjectKind::Spell) {
    v.U16("spellCaster", IdOrNone(o.spellCaster));
    v.U16("spellTarget", IdOrNone(o.spellTarget));
  }
  if (o.controlledFrom != 255 || o.spellModifiers[0] || o.spellModifiers[1] || o.spellModifiers[2] ||
      o.spellModifiers[3]) {
    v.U8("controlledFrom", o.controlledFrom);
    for (int8_t m : o.spellModifiers) v.Value("spellModifier", m, 1);
  }
}

void CGameMap::WalkClanMagic(IStateVisitor& v, const CClan& c) const {
  v.I16("manaRate", c.manaRate);
  for (int16_t s : c.magicSwitches) v.I16("magicSwitch", s);
  v.I16("generalMagic", c.generalMagic);
  v.U8("spellCount", c.spellCount);
  v.U8("counterRank", c.counterRank);
}
