// The wild animals' frame: one pass over the wild clan's creatures, in list
// order. Every draw comes from the world's generator: peers draw alike.
#include <vector>

#include "data/TypeTable.h"
#include "world/GameMap.h"

using namespace animalcfg;

namespace {
constexpr int kWildClan = 132;
constexpr int kSeaBits = 0x60;
constexpr int kOrderEat = 26;
constexpr int kPlayerRouting = 0x8000;
}  // namespace

int CGameMap::UpdateAnimals(int) {
  CClan* clan = GetClan(kWildClan);
  if (!clan) return 0;
  // Taken before any is handled: handling one may take it (or another) out
  // of the list.
  std::vector<CGameObject*> animals;
  for (ClanListNode* n = clan->creatures.Head(); n; n = n->next)
    if (n->object) animals.push_back(n->object);
  const CTypeTable* types = TypeTable_Instance();
  for (CGameObject* o : animals) {
    if (!clan->creatures.Contains(o)) continue;
    if (o->stateFlags & (kObjOffGrid | kObjDying)) continue;
    const int size = AnimalSize(o);
    if (o->life == 0) {
      ForgetDeadTargets(o);
      StepAlongPath(o, 2, size);
      AnimateObject(o);
      continue;
    }
    const Row* row = animals_.RowOf(o->type);
    if (!row) {
      UpdateObject(o);
      continue;
    }
    const Row& r = *row;
    const bool land = !(r[kTerrain] & kSeaBits);
    if (land && o->linked) {
      CGameObject* disturber = o->linked;
      const bool fighter = types && types->GetCreatureKind(o->type) == typedb::kSauvageCombatant;
      if (disturber->life != 0 && fighter) {
        // A fighting animal stays on the one that hit it.
        UpdateObject(o);
      } else {
        if (disturber->life != 0) AnimalFlee(o, GetObjectDirection(disturber));
        o->linked = nullptr;
      }
    } else if (!o->orders) {
      const int attack = r[kAttackKind];
      if (attack != 1 && attack != 2) {
        if (o->path.empty()) {
          const int moves = r[kMoveFrequency], meals = r[kMealFrequency], attacks = r[kAttackFrequency];
          if (moves > 0 && SyncRandom(1) % moves == 0) {
            if (r[kGrouping] == 1 && SyncRandom(1) % 3 == 0)
              AnimalJoinHerd(o);
            else
              AnimalWander(o);
          } else if (meals > 0 && SyncRandom(1) % meals == 0) {
            if (!(TerrainMaskAt(o->x, o->y, size) & kSeaBits))
              GiveOrder(kOrderEat, o, nullptr, o->x, o->y, 0, kPlayerRouting);
          } else if (attacks > 0 && SyncRandom(1) % attacks == 0) {
            AnimalLookAround(o);
          }
        }
      } else {
        if (!o->linked) AnimalLookAround(o);
        AnimalSeaStep(o);
      }
    }
    UpdateObject(o);
    // Every frame, whatever the view: the dive draws from the generator.
    if (IsSeaAnimal(o) && !(o->stateFlags & (kObjOffGrid | kObjDying))) ChooseSeaPose(o);
  }
  return 1;
}
