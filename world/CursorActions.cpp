// The cursor over a target or a point while an order is chosen: whether the
// selection can carry the order out there.
#include "data/TypeTable.h"
#include "data/TypeTableRecords.h"
#include "world/GameMap.h"

namespace {
bool IsBoat(int type) { return type >= 60 && type <= 71; }
bool IsBuilding(int type) { return type >= 106 && type <= 314; }
bool IsResource(int type) { return type >= 320 && type <= 530; }
}  // namespace

// One selected object's answer: non-zero when it can act.
int CGameMap::TargetAction(int code, const CGameObject* o, CGameObject* t, CGameObject* second, int phase) {
  const CTypeTable* types = TypeTable_Instance();
  if (!types) return 0;
  switch (code) {
    case 1:
      return t && (IsBoat(t->type) || IsBoatHullType(t->type));
    case 2:
      return 1;
    case 3:
    case 5:
    case 10:
    case 19:
    case 21:
    case 22:
    case 32:
    case 34:
      return CanOrderOnTarget(code, o, t);
    case 9:
    case 12:
    case 30:
      if (phase == 1) return CanOrderOnTarget(code, o, t);
      return phase == 2 ? CanTransportBetween(o, t, second) : 0;
    case 29: {
      if (phase == 1) return CanOrderOnTarget(code, o, t);
      if (phase != 2 || !t || !second) return 0;
      if (!IsBuilding(second->type) && !IsResource(second->type)) return 0;
      const typedb::CycleStep* record = types->Step(second->type, second->pose);
      if (!record || !(record->flags & typedb::kStepProduction)) return 0;
      // The prey's goods: the raw material its resource type yields first.
      int step = 0;
      const int item = types->FindRawMaterialStep(types->GetCreatureResourceType(t->type), typedb::kStepBase, step);
      return item && types->IsStockItem(second->type, typedb::kItemIdBase + item);
    }
    case 33: {
      const CClan* theirs = t ? GetClan(t->clan) : nullptr;
      const CClan* mine = GetClan(o->clan);
      if (!theirs || !mine || theirs->home != t || theirs->kind == 0 || theirs->kind == 1) return 0;
      return mine->renown > theirs->renown;
    }
    default:
      return 0;
  }
}

int CGameMap::GetCursorAction(int code, const CObjectList* selection, CGameObject* t, CGameObject* second, int x, int y,
                              int phase) {
  for (const ObjectListNode* n = selection ? selection->head : nullptr; n; n = n->next) {
    const CGameObject* o = n->object;
    if (!o) continue;
    if (code == 35) {
      // The clan's caster decides at once for the whole selection.
      const CClan* clan = GetClan(o->clan);
      if (!clan || !clan->special) return 1;
      return 1 + (CanCastSpell(clan->special->chosenSpell - 701, clan->special, t, 1) ? 1 : 0);
    }
    int answer = 0;
    if (code == 1 && !t)
      answer = CanGoToPoint(1, o, x, y);
    else if (code == 6)
      answer = CanGoToPoint(6, o, x, y) && IsOrderAllowed(5, o);
    else
      answer = TargetAction(code, o, t, second, phase);
    if (answer) return 2;
  }
  if (code == 1) return 0;
  return CanAnyGoToPoint(code, selection, x, y);
}
