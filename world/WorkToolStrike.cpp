// The tool strike: a creature in a tool pose works its target on the blow
// frame; enough work moves the target along its cycle, and a cycle step
// that names a creature gives birth to one beside the target.
#include "data/TypeTable.h"
#include "data/TypeTableRecords.h"
#include "world/GameMap.h"

namespace {
// The first cycle step of a type that names a creature; 0 when none.
int CreatureStep(const CTypeTable* types, int type) {
  const typedb::ObjectTypeDef* o = types->Object(type);
  if (!o) return 0;
  for (size_t i = 0; i < o->steps.size(); ++i)
    if (o->steps[i].creature != 0) return typedb::kStepBase + static_cast<int>(i);
  return 0;
}
}  // namespace

int CGameMap::StepToolStrike(CGameObject* object) {
  const CTypeTable* types = TypeTable_Instance();
  const int gear = object->shownGear;
  if (!types || gear <= 0 || !IsTool(gear)) {
    StandObject(object);
    return 1;
  }
  COrderNode* head = object->orders;
  CGameObject* target = head ? head->target : nullptr;
  const int blowFrame = GetPoseFrameCount(object->type, object->pose) / 2 + 2;
  if (object->animFrame != blowFrame || !target) return 0;
  const int step = target->pose;
  if (types->GetStepItem(target->type, step) != gear) {
    SetShownGear(object, 0);
    StandObject(object);
    return 0;
  }
  int counter = GetConditionValue(target) + RollDamageOnObject(object, target);
  SetConditionValue(target, counter > 255 ? 255 : counter);
  QueuePanelRefresh(target);
  const int work = types->GetStepWorkValue(target->type, step, gear);
  if (counter < work) return 0;
  SetConditionValue(target, work);
  if (CreatureStep(types, target->type) == step && !BirthBesideTarget(object, target)) return 0;
  StepPoseAnimation(target, 1);
  if (work >= 255) {
    LeaveWorkPlaceOrStand(object);
    SetShownGear(object, 0);
  }
  return 1;
}

bool CGameMap::BirthBesideTarget(CGameObject* worker, CGameObject* target) {
  const CTypeTable* types = TypeTable_Instance();
  int step = 0;
  // Network game: the shared value, the same on every machine.
  const int type = types->FindCreatureStepType(target->type, step, [this] { return WorkRandom(); });
  if (type <= 0 || type > typedb::kLastCreature) return true;
  const int size = types->GetDim(type);
  // Measured from the target: the nearest free place beside it.
  int x = target->x, y = target->y;
  if (!FindPlaceForObject(worker, target, size, 2, &x, &y, 1)) {
    x = target->x;
    y = target->y;
    FindPlaceForObject(worker, target, size, 1, &x, &y, 1);
  }
  if (x < -99 || y < -99) return false;
  CGameObject* born = CreateObject(x + target->x, y + target->y, type, 1, 1);
  if (!born) return true;
  born->clan = worker->clan;
  AddObjectToClan(born, nullptr, -1);
  ExitContainer(born, target, 1, 1, 1);
  CountNewUnit(born);
  return true;
}
