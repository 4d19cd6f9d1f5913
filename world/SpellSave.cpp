// The spell section of the saved-game block. Three counted lists: spell
// objects, traces spells left on other objects, clans' magic settings.
#include "world/SpellSave.h"

#include <algorithm>

#include "world/Clan.h"
#include "world/GameMap.h"
#include "world/SpellObject.h"

namespace mapfile {
namespace {

// Keeps out phases the spell step has no branch for. An object in phase 5, say, would be put back
// in its cell every frame without ever moving on.
bool IsKnownPhase(int phase) {
  switch (phase) {
    case spell::kTravel:
    case spell::kStart:
    case spell::kTravelEnd:
    case spell::kFinished:
    case spell::kHit:
    case spell::kHitStart:
    case spell::kHitEnd:
    case spell::kNotCountered:
    case spell::kArrived:
      return true;
    default:
      return false;
  }
}

bool IsSpellId(uint16_t id) { return id >= CGameMap::kFirstSpellId && id <= CGameMap::kLastSpellId; }

// 0xFFFF stands for no object in the file, which is why ReadSpellSection refuses it as the id of a
// trace.
uint16_t IdOrNone(const CGameObject* o) { return o ? o->id : 0xFFFF; }

// An id with no object gives null, so a lost caster or target loads as none instead of failing the
// load.
CGameObject* Find(const std::map<uint16_t, CGameObject*>& ids, uint16_t id) {
  const auto it = ids.find(id);
  return it == ids.end() ? nullptr : it->second;
}

// The order and width of these reads are the file format and must match WriteSpellSection field by
// field. The checks wait until the end, when r.Ok() tells whether the values were really there.
bool ReadSpellObject(platform::ByteReader& r, MapSaveExtension::SpellObject& s) {
  s.id = r.U16();
  s.fineX = r.I32();
  s.fineY = r.I32();
  // The array's length decides how many words are read; no count is stored, so resizing it changes
  // the format.
  for (uint16_t& w : s.words) w = r.U16();
  s.arcX = r.I32();
  s.arcY = r.I32();
  for (uint32_t& l : s.longs) l = r.U32();
  s.phase = r.U8();
  s.counter = r.U16();
  for (uint8_t& b : s.bytes) b = r.U8();
  for (uint16_t& t : s.tail) t = r.U16();
  s.casterId = r.U16();
  s.targetId = r.U16();
  s.zone = r.U16();
  return r.Ok() && IsSpellId(s.id) && IsKnownPhase(s.phase);
}

}  // namespace

// Entries are appended as they are read, so pass in empty lists: the order checks compare with
// whatever is last in them. After a false return the lists may hold part of a section and should
// not be applied.
bool ReadSpellSection(platform::ByteReader& r, MapSaveExtension& e) {
  const size_t objects = r.U16();
  for (size_t i = 0; i < objects; ++i) {
    MapSaveExtension::SpellObject s;
    if (!ReadSpellObject(r, s)) return false;
    // In id order, each once: the writer's order, and what loading relies on.
    if (!e.spellObjects.empty() && s.id <= e.spellObjects.back().id) return false;
    e.spellObjects.push_back(s);
  }
  const size_t traces = r.U16();
  // Testing r.Ok() ends the loop soon after the bytes run out, however large the stored count is.
  for (size_t i = 0; i < traces && r.Ok(); ++i) {
    MapSaveExtension::SpellTrace t;
    t.id = r.U16();
    // Signed values travel as plain bytes: -1 is written as 255 and becomes -1 again here.
    for (int8_t& m : t.modifiers) m = int8_t(r.U8());
    t.controlledFrom = r.U8();
    // Ids must rise strictly, which rules out duplicates as well as disorder.
    if (t.id == 0xFFFF || (!e.spellTraces.empty() && t.id <= e.spellTraces.back().id)) return false;
    e.spellTraces.push_back(t);
  }
  const size_t clans = r.U16();
  for (size_t i = 0; i < clans && r.Ok(); ++i) {
    MapSaveExtension::ClanMagic c;
    c.clan = r.U8();
    c.manaRate = r.I16();
    for (int16_t& s : c.switches) s = r.I16();
    c.generalMagic = r.I16();
    c.spellCount = r.U8();
    c.counterRank = r.U8();
    if (!e.clanMagic.empty() && c.clan <= e.clanMagic.back().clan) return false;
    e.clanMagic.push_back(c);
  }
  // Bytes left over fail the section just as missing ones do.
  return r.Ok() && r.Remaining() == 0;
}

void WriteSpellSection(platform::ByteWriter& w, const MapSaveExtension& e) {
  // FillSpellSection stops objects and traces at 65535 entries, so both counts fit in 16 bits.
  w.U16(uint32_t(e.spellObjects.size()));
  for (const auto& s : e.spellObjects) {
    w.U16(s.id);
    w.I32(s.fineX);
    w.I32(s.fineY);
    for (uint16_t v : s.words) w.U16(v);
    w.I32(s.arcX);
    w.I32(s.arcY);
    for (uint32_t l : s.longs) w.U32(l);
    w.U8(s.phase);
    w.U16(s.counter);
    for (uint8_t b : s.bytes) w.U8(b);
    for (uint16_t t : s.tail) w.U16(t);
    w.U16(s.casterId);
    w.U16(s.targetId);
    w.U16(s.zone);
  }
  w.U16(uint32_t(e.spellTraces.size()));
  for (const auto& t : e.spellTraces) {
    w.U16(t.id);
    for (int8_t m : t.modifiers) w.U8(uint8_t(m));
    w.U8(t.controlledFrom);
  }
  w.U16(uint32_t(e.clanMagic.size()));
  for (const auto& c : e.clanMagic) {
    w.U8(c.clan);
    w.I16(c.manaRate);
    for (int16_t s : c.switches) w.I16(s);
    w.I16(c.generalMagic);
    w.U8(c.spellCount);
    w.U8(c.counterRank);
  }
}

// False for a world with no spell objects, no traces and only default clan magic, since
// FillSpellSection then adds nothing.
bool HasSpellSection(const MapSaveExtension& e) {
  return !e.spellObjects.empty() || !e.spellTraces.empty() || !e.clanMagic.empty();
}

void FillSpellSection(const CGameMap& world, MapSaveExtension* e) {
  // Walked in id order: the file must not depend on where objects live.
  for (int id = 0; id < CGameMap::kIdSlots; ++id) {
    const CGameObject* o = world.GetObjectById(id);
    if (!o) continue;
    if (o->kind == ObjectKind::Spell && e->spellObjects.size() < 0xFFFF) {
      MapSaveExtension::SpellObject s;
      s.id = o->id;
      s.fineX = o->fineX;
      s.fineY = o->fineY;
      std::copy(std::begin(o->spellWords), std::end(o->spellWords), s.words.begin());
      s.arcX = o->targetX;
      s.arcY = o->targetY;
      std::copy(std::begin(o->spellLongs), std::end(o->spellLongs), s.longs.begin());
      s.phase = o->animPhase;
      s.counter = o->spellWord;
      std::copy(std::begin(o->spellBytes), std::end(o->spellBytes), s.bytes.begin());
      std::copy(std::begin(o->spellTail), std::end(o->spellTail), s.tail.begin());
      // Pointers mean nothing in a file, so the ids go out and ApplySpellSection looks them up
      // again.
      s.casterId = IdOrNone(o->spellCaster);
      s.targetId = IdOrNone(o->spellTarget);
      s.zone = o->zone;
      e->spellObjects.push_back(s);
    }
    // Tested apart from the kind above, so one object can appear in both lists. A controlledFrom
    // of 255 with four zero modifiers counts as untouched.
    const bool traced =
        o->controlledFrom != 255 ||
        std::any_of(std::begin(o->spellModifiers), std::end(o->spellModifiers), [](int8_t m) { return m; });
    if (traced && e->spellTraces.size() < 0xFFFF) {
      MapSaveExtension::SpellTrace t;
      t.id = o->id;
      std::copy(std::begin(o->spellModifiers), std::end(o->spellModifiers), t.modifiers.begin());
      t.controlledFrom = o->controlledFrom;
      e->spellTraces.push_back(t);
    }
  }
  // The defaults of this struct decide which clans are left out. ApplySpellSection does not touch
  // a clan that was left out, so they must agree with the values a newly made clan starts with.
  const MapSaveExtension::ClanMagic plain;
  for (int i = 0; i < CGameMap::kClanSlots; ++i) {
    const CClan* c = world.GetClan(i);
    if (!c) continue;
    MapSaveExtension::ClanMagic m;
    m.clan = uint8_t(i);
    m.manaRate = c->manaRate;
    std::copy(c->magicSwitches.begin(), c->magicSwitches.end(), m.switches.begin());
    m.generalMagic = c->generalMagic;
    m.spellCount = c->spellCount;
    m.counterRank = c->counterRank;
    // Clans as made keep the file as it was.
    if (m.manaRate == plain.manaRate && m.switches == plain.switches && m.generalMagic == plain.generalMagic &&
        m.spellCount == plain.spellCount && m.counterRank == plain.counterRank)
      continue;
    e->clanMagic.push_back(m);
  }
}

// Runs after all objects have been made: a spell may name a caster or target with a higher id than
// its own, and a lookup in a half-filled map would lose it. Entries whose object or clan does not
// exist are skipped.
void ApplySpellSection(CGameMap& world, const MapSaveExtension& e, const std::map<uint16_t, CGameObject*>& ids) {
  for (const auto& s : e.spellObjects) {
    CGameObject* o = Find(ids, s.id);
    // The fields below are the spell part of the record, so an id that now names another kind of
    // object is left alone.
    if (!o || o->kind != ObjectKind::Spell) continue;
    o->fineX = s.fineX;
    o->fineY = s.fineY;
    std::copy(s.words.begin(), s.words.end(), o->spellWords);
    o->targetX = s.arcX;
    o->targetY = s.arcY;
    std::copy(s.longs.begin(), s.longs.end(), o->spellLongs);
    o->animPhase = s.phase;
    o->spellWord = s.counter;
    std::copy(s.bytes.begin(), s.bytes.end(), o->spellBytes);
    std::copy(s.tail.begin(), s.tail.end(), o->spellTail);
    o->spellCaster = Find(ids, s.casterId);
    o->spellTarget = Find(ids, s.targetId);
    o->zone = s.zone;
  }
  // Traces go on objects of any kind, so there is no kind check here.
  for (const auto& t : e.spellTraces)
    if (CGameObject* o = Find(ids, t.id)) {
      std::copy(t.modifiers.begin(), t.modifiers.end(), o->spellModifiers);
      o->controlledFrom = t.controlledFrom;
    }
  for (const auto& m : e.clanMagic)
    if (CClan* c = world.GetClan(m.clan)) {
      c->manaRate = m.manaRate;
      std::copy(m.switches.begin(), m.switches.end(), c->magicSwitches.begin());
      c->generalMagic = m.generalMagic;
      c->spellCount = m.spellCount;
      c->counterRank = m.counterRank;
    }
}

}  // namespace mapfile
