/*
 * Answers the questions tasks put to the world and the computer player's planner. Each function
 * copes with a missing world, clan or planner by returning a neutral value, so tasks can run
 * without them. The combat value source is shared by the whole process and stays set until it is
 * replaced.
 */
#include "behaviour/GroupTaskSeams.h"

#include <map>
#include <string>

#include "ai/AiRecord.h"
#include "ai/AiSettlement.h"
#include "ai/AiTables.h"
#include "ai/WorldAccess.h"
#include "behaviour/ClanAgent.h"
#include "world/GameMap.h"
#include "world/GameObject.h"
#include "world/Zones.h"

namespace taskseam {
namespace {
std::map<std::string, int, std::less<>>& Calls() {
  static std::map<std::string, int, std::less<>> calls;
  return calls;
}
int (*combatSource)(const CGameObject*) = nullptr;
}  // namespace

int StubCalls(std::string_view name) {
  auto it = Calls().find(name);
  return it == Calls().end() ? 0 : it->second;
}
void ResetStubCalls() { Calls().clear(); }

// An installed source goes before the world, but an absent object is answered first, so the source
// never receives null.
int CombatValue(CWorldAccess* world, CGameObject* object) {
  if (!object) return 0;
  if (combatSource) return combatSource(object);
  CGameMap* map = world ? world->World() : nullptr;
  return map ? map->GetRenownValue(object) : 0;
}
void SetCombatValueSource(int (*source)(const CGameObject*)) { combatSource = source; }

bool IsDangerous(CWorldAccess* world, const CGameObject* object) {
  if (!world || !object) return false;
  const int tag = world->GetCreatureTag(object->type);
  if (tag < 0) return false;
  // The tag picks one bit of the mask: 37 % 32 tests bit 5. Negative tags were turned away above,
  // as they could give a negative shift.
  return ((AiTable_CategoryMask(4) >> (tag % 32)) & 1u) != 0;
}

int ZoneOfCell(CWorldAccess* world, int32_t x, int32_t y) {
  CGameMap* map = world ? world->World() : nullptr;
  return map ? Zone_GetZoneOfCell(map->Zones(), x, y) : 0;
}

// On false, x and y stay untouched, and Score falls back to the group's origin.
bool PlannerReference(CClanAgent* clan, int32_t& x, int32_t& y) {
  CAiSettlement* planner = clan ? clan->PlayerAi() : nullptr;
  if (!planner) return false;
  const CAiUnit* aim = planner->FindUnitOfMailbox();
  if (const CGameObject* o = aim ? aim->GetObject() : nullptr) {
    x = o->x;
    y = o->y;
  } else {
    x = planner->CentreX();
    y = planner->CentreY();
  }
  return true;
}

void RemoveAgentUnits(CClanAgent* clan, CAgentNode* node) {
  if (CAiSettlement* planner = clan ? clan->PlayerAi() : nullptr) planner->RemoveAgentUnits(node);
}

}  // namespace taskseam
