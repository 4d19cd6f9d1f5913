// The aura: sixteen objects circling a clan's caster, one degree a frame.
#include <algorithm>

#include "world/GameMap.h"
#include "world/SpellAngles.h"
#include "world/SpellObject.h"

namespace {
constexpr int kAuraType = 749;
constexpr int kOrbitClan = 116;

// An orbiting object's map place: its sixteenth place >> 4, kept on the
// map. The ring of a caster near an edge reaches past it, and an object
// off the map could not be put in a cell nor read back from a saved game.
void PlaceOnMap(CGameObject* o, int width, int height) {
  o->x = int16_t(std::clamp(o->fineX >> 4, 0, std::max(width - 1, 0)));
  o->y = int16_t(std::clamp(o->fineY >> 4, 0, std::max(height - 1, 0)));
}
}  // namespace

void CGameMap::BuildOrbitTables() {
  // The tables are the program's, made once; this makes them now rather
  // than in the first frame that needs them.
  (void)spell::OrbitOffsetX(0, 0);
}

int CGameMap::OrbitX(int k, int angle) const { return spell::OrbitOffsetX(k, angle); }
int CGameMap::OrbitY(int k, int angle) const { return spell::OrbitOffsetY(k, angle); }

int CGameMap::SpawnOrbitingSpellObjects(CGameObject* object) {
  if (!object) return 0;
  int made = 0;
  for (int i = 0; i < 16; ++i) {
    CGameObject* o = CreateObject(object->x, object->y, kAuraType, 1, 1);
    if (!o) break;
    GetOrCreateClan(o, kOrbitClan);
    spell::Caster(*o) = spell::Target(*o) = object;
    o->clan = object->clan;
    // truncate(22.5 i) degrees
    const int angle = (45 * i) / 2;
    spell::Direction(*o) = uint16_t(angle);
    MarkObjectRemoved(o);
    o->fineX = object->fineX + OrbitX(object->sightRadius, angle);
    o->fineY = object->fineY + OrbitY(object->sightRadius, angle);
    PlaceOnMap(o, GetMapWidth(), GetMapHeight());
    PlaceObjectInCell(o);
    ++made;
  }
  return made;
}

void CGameMap::StepOrbitingSpellObjects() {
  CClan* list = GetClan(kOrbitClan);
  if (!list) return;
  std::vector<CGameObject*> members;
  for (ClanListNode* n = list->allMembers.Head(); n; n = n->next)
    if (n->object) members.push_back(n->object);
  for (CGameObject* o : members) {
    MarkObjectRemoved(o);
    const CClan* clan = GetClan(o->clan);
    CGameObject* special = clan ? clan->special : nullptr;
    if (!special) {
      DropSpellObject(o);
      continue;
    }
    int angle = spell::Direction(*o) + 1;
    if (angle >= 360) angle = 0;
    spell::Direction(*o) = uint16_t(angle);
    o->fineX = special->fineX + OrbitX(special->sightRadius, angle);
    o->fineY = special->fineY + OrbitY(special->sightRadius, angle);
    PlaceOnMap(o, GetMapWidth(), GetMapHeight());
    PlaceObjectInCell(o);
  }
}
