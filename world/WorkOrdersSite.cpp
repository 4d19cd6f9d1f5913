// Code 3: a builder supplies a building site. Raw materials the site holds
// go into its counter; what it lacks is fetched; a step that needs a tool
// gives the step's own order.
#include <algorithm>

#include "data/TypeTable.h"
#include "world/GameMap.h"

namespace {
constexpr uint8_t kSiteBits = CGameMap::kJobSiteAsked | 0x04 | CGameMap::kJobSiteTry1 | CGameMap::kJobSiteTry2;
bool IsPlaced(int type) { return type >= 106 && type <= 530; }
}  // namespace

CGameObject* CGameMap::FindSiteInSquare(const CGameObject* unit, int x, int y) {
  // The 4 x 4 square of map units from the point, clipped to the map.
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = std::min(x + 3, GetMapWidth() - 1), y1 = std::min(y + 3, GetMapHeight() - 1);
  if (x0 > x1 || y0 > y1) return nullptr;
  for (int column = x0 >> GetShiftX(); column <= x1 >> GetShiftX(); ++column)
    for (int row = y0 >> GetShiftY(); row <= y1 >> GetShiftY(); ++row)
      for (CMapObject* e = CellHead(column, row); e; e = e->next) {
        CGameObject* o = e->Owner();
        if (o && IsPlaced(o->type) && o->life != 255 && o->clan == unit->clan) return o;
      }
  return nullptr;
}

int CGameMap::StepBuildSite(CGameObject* unit, COrderNode* head) {
  const CTypeTable* types = TypeTable_Instance();
  if (!types) return 0;
  if (!head->target) {
    if (CGameObject* site = FindSiteInSquare(unit, head->x, head->y)) {
      head->target = site;
      return 1;
    }
    PopOrder(unit);
    return 1;
  }
  CGameObject* site = head->target;
  if (site->stateFlags & kObjDying) {
    PopOrder(unit);
    return 1;
  }
  if (GetConditionValue(site) == 255) {
    if (head->item != 0xFFFF) {
      RecountPlayerBuildings(site->clan);
      head->item = 0xFFFF;
    }
    PopOrder(unit);
    return 1;
  }
  uint8_t& job = unit->motionByte;
  if ((job & kJobSiteAsked) && !(job & kJobSiteTry1))
    job |= kJobSiteTry1;
  else if ((job & kJobSiteAsked) && (job & kJobSiteTry1))
    job |= kJobSiteTry2;
  const int item = types->GetStepItem(site->type, site->pose);
  if (!IsRawMaterial(item)) return SupplySiteStepOrder(unit, head, site, item);

  head->item = static_cast<uint16_t>(item);
  // What the site holds goes into its counter, but only what the step still
  // needs: the 8-bit counter never passes 255 and nothing is lost.
  const int work = std::min(types->GetStepWorkValue(site->type, site->pose, item), 255);
  const int counter = GetConditionValue(site);
  const int wanted = std::max(work - counter, 0);
  const int taken = wanted ? WorkTakeStock(site, item, std::min(WorkStock(site, item, 1), wanted), 1) : 0;
  SetConditionValue(site, counter + taken);
  QueuePanelRefresh(site);
  if (counter + taken >= work) {
    StepPoseAnimation(site, 1);
    if (!IsRawMaterial(types->GetStepItem(site->type, site->pose))) return 1;
  }
  if (!(job & kJobSiteTry1)) {
    job &= ~kJobSiteAsked;
    WorkFetchFor(unit, site, item);
    return kFallThrough;
  }
  if (job & kJobSiteTry2) {
    job &= static_cast<uint8_t>(~kSiteBits);
    PopOrder(unit);
    return 1;
  }
  ClearPath(unit);
  job &= ~kJobSiteAsked;
  int waiting = 0;
  CGameObject* source = WorkSourceFor(site->x, site->y, unit->clan, item, unit->type, &waiting);
  if (!source) {
    job &= static_cast<uint8_t>(~kSiteBits);
    PopOrder(unit);
    return 1;
  }
  GiveCycleOrder(types->GetStepOrder(source->type, source->pose), unit, source, site, item, 1);
  return kFallThrough;
}

int CGameMap::SupplySiteStepOrder(CGameObject* unit, COrderNode* head, CGameObject* site, int item) {
  const CTypeTable* types = TypeTable_Instance();
  head->item = 0xFFFF;  // no item is kept for the site any more
  const int order = types->GetStepOrder(site->type, site->pose);
  CheckTypeAction(unit, item);
  if (!CanInteractByType(unit->type, site)) {
    PopOrder(unit);
    StepAsideFrom(unit, site);
    return 0;
  }
  // A step naming this supply order itself would put a new one in front
  // every frame, without end: it counts as a step without an order.
  if (!order || order == head->code) {
    PopOrder(unit);
    return 1;
  }
  GiveOrder(order, unit, site, -1, -1, 1, 0x8000);
  return kFallThrough;
}
