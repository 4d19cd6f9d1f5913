#include "behaviour/GroupTaskSeams.h"

#include <map>
#include <string>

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
void Count(std::string_view name) { ++Calls()[std::string(name)]; }
int (*combatSource)(const CGameObject*) = nullptr;
}  // namespace

int StubCalls(std::string_view name) {
  auto it = Calls().find(name);
  return it == Calls().end() ? 0 : it->second;
}
void ResetStubCalls() { Calls().clear(); }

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
  return ((AiTable_CategoryMask(4) >> (tag % 32)) & 1u) != 0;
}

int ZoneOfCell(CWorldAccess* world, int32_t x, int32_t y) {
  CGameMap* map = world ? world->World() : nullptr;
  return map ? Zone_GetZoneOfCell(map->Zones(), x, y) : 0;
}

bool PlannerReference(CClanAgent* clan, int32_t& x, int32_t& y) {
  if (!clan || !clan->PlayerAi()) return false;
  // The planner's aim comes with computer players; its centre stands in.
  Count("PlannerAim");
  x = clan->GetTargetX();
  y = clan->GetTargetY();
  return true;
}

void RemoveAgentUnits(CClanAgent* clan, CAgentNode*) {
  if (clan && clan->PlayerAi()) Count("RemoveAgentUnits");
}

}  // namespace taskseam
