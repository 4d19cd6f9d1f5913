// Small operations the work orders share: the random value, giving the
// approach and cycle orders, counters, raw materials of cycles and the
// going back in of a unit coming out of a building.
#include "ai/Scenario.h"
#include "data/Pose.h"
#include "data/TypeTable.h"
#include "data/TypeTableRecords.h"
#include "world/GameMap.h"

namespace {
constexpr int kFromHere = 0x8000;  // the step's own orders: never sent to peers
constexpr int kFront = 1;
constexpr int kLastStep = typedb::kStepBase + 28;
}  // namespace

int CGameMap::WorkRandom() {
  // Network game: the shared state read without advancing, so every machine
  // sees the same value; single player: a draw.
  return SyncRandom(0);
}

void CGameMap::GiveApproach(CGameObject* unit, CGameObject* target) {
  GiveOrder(1, unit, target, -1, -1, kFront, kFromHere);
}

void CGameMap::GiveCycleOrder(int code, CGameObject* unit, CGameObject* a, CGameObject* b, int item, int trips) {
  if (code <= 0) return;
  if (IsGroupCode(code))
    GiveGroupOrder(code, unit, a, b, item, trips, kFront, kFromHere);
  else
    GiveOrder(code, unit, a, -1, -1, kFront, kFromHere);
}

void CGameMap::SetConditionValue(CGameObject* object, int value) {
  const CTypeTable* types = TypeTable_Instance();
  if (!object) return;
  const auto v = static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
  if (types && types->IsLifeReservoir(object->type))
    object->life = v;
  else
    object->secondBar = v;
}

bool CGameMap::IsRawMaterial(int item) const {
  const CTypeTable* types = TypeTable_Instance();
  return types && item > 0 && item < typedb::kItemCodeCount && types->GetItemCategory(item) == typedb::kBrut;
}

bool CGameMap::IsTool(int item) const {
  const CTypeTable* types = TypeTable_Instance();
  return types && item > 0 && item < typedb::kItemCodeCount && types->GetItemCategory(item) == typedb::kOutil;
}

int CGameMap::StepRawMaterial(int type, int step) const {
  const CTypeTable* types = TypeTable_Instance();
  if (!types) return -1;
  const int item = types->GetStepItem(type, step);
  return IsRawMaterial(item) ? item : -1;
}

int CGameMap::RawMaterialFrom(int type, int step) const {
  const CTypeTable* types = TypeTable_Instance();
  if (!types) return -1;
  for (int s = step < typedb::kStepBase ? typedb::kStepBase : step; s < kLastStep; ++s) {
    if (!types->Step(type, s)) break;
    const int item = StepRawMaterial(type, s);
    if (item > 0) return item;
  }
  return -1;
}

void CGameMap::LeaveWorkPlaceOrStand(CGameObject* unit) {
  if (!unit) return;
  if (unit->selection & kSelHidden)
    EndStun(unit);
  else
    StandObject(unit);
}

bool CGameMap::IsNearTargetZone(const CGameObject* unit, const CGameObject* target) const {
  if (!unit || !target) return false;
  if (IsCellInZone(unit->x, unit->y, target->zone)) return true;
  for (const auto& d : kDirections)
    if (IsCellInZone(unit->x + 8 * d[0], unit->y + 8 * d[1], target->zone)) return true;
  return false;
}

void CGameMap::GoBackInside(CGameObject* unit, CGameObject* host) {
  const int opposite = (GetPoseDirection(unit->pose) + 4) % 8;
  SetObjectPose(unit, opposite + 105);
  MarkObjectRemoved(unit);
  unit->linked = host;  // the host building, as PopOrder reads it
}
