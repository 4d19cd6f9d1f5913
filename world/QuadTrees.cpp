// Quadtrees of resource objects by zone and category.
#include "world/GameMap.h"

class CQuadSet {};
class CQuadTree {};

void CGameMap::QuadSetDeleter::operator()(CQuadSet* set) const { delete set; }

int CGameMap::GetQuadCategory(const CGameObject*) const { return -1; }
int CGameMap::BuildQuadTrees() { return 0; }
void CGameMap::FreeQuadTrees() { quadSets_[size_t(GetSeason() & 1)].reset(); }
void CGameMap::MarkQuadTreesStale() {}
bool CGameMap::IsQuadSetFresh(int) const { return false; }
void CGameMap::EnsureQuadTrees() {}
int CGameMap::FindNearestTarget3(int, int, int, int, int, CGameObject** a, CGameObject** b, CGameObject** c) {
  for (CGameObject** p : {a, b, c})
    if (p) *p = nullptr;
  return 0;
}
int CGameMap::FindNearestTarget(int, int, int, int, int, CGameObject** a, CGameObject** b) {
  for (CGameObject** p : {a, b})
    if (p) *p = nullptr;
  return 0;
}
int CGameMap::CountTargetsInSquare(int, int, int, int, int, int) { return 0; }
int CGameMap::SearchZonesForTargets(int, int, int, std::vector<CZoneSiteCandidate>*) { return 0; }
int CGameMap::ScaleByCondition(const CGameObject* object, int value) {
  return (16 - (GetConditionValue(object) >> 4)) * value >> 4;
}
bool CGameMap::ScheduleTimedPose(const CGameObject*) const { return false; }
CGameObject* CGameMap::FindNearestStore(int, int, int, int, int, const CGameObject*) { return nullptr; }
CGameObject* CGameMap::FindStockedStore(float, int, int, int, int, const CGameObject*) { return nullptr; }
CGameObject* CGameMap::FindResourceSource(int, int, int, int, int, int* waiting) {
  if (waiting) *waiting = 0;
  return nullptr;
}
CGameObject* CGameMap::FindNearestHarvestObject(int, int, int, int, int) { return nullptr; }
CGameObject* CGameMap::FindNearestGameAnimal(int, int, int) { return nullptr; }
CGameObject* CGameMap::FindNearestFreeCreature(int, int, int) { return nullptr; }
CGameObject* CGameMap::FindItemSupply(CGameObject*, float, int, int, int, int, int, int, int* waiting, int* code,
                                      const CGameObject*, int) {
  if (waiting) *waiting = 0;
  if (code) *code = 12;
  return nullptr;
}
int CGameMap::OrderFetchItem(CGameObject*, CGameObject*, int, int, int, int, int, int, const CGameObject*, int) {
  return 0;
}
void CGameMap::OrderCarryToStore(CGameObject*) {}
int CGameMap::FaceTargetForAction(CGameObject*, CGameObject*, int, int) { return -1; }
