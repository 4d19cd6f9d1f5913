// The view values and per-frame decoration steps the game shell asks for.
#include "world/CloudRing.h"
#include "world/GameMap.h"

std::array<int32_t, 4> CGameMap::GetViewEdges() {
  UpdateViewCorners();
  // Screen right is +x +y on the map, screen down -x +y: each corner is the
  // view's extreme along one map axis.
  return {viewQuad_[2], viewQuad_[1], viewQuad_[6], viewQuad_[5]};
}

std::vector<CGameObject*> CGameMap::WindowRefreshList() const {
  std::vector<CGameObject*> objects;
  if (panelList_)
    for (ObjectListNode* n = panelList_->head; n; n = n->next)
      if (n->object) objects.push_back(n->object);
  return objects;
}

void CGameMap::StepCloudRing() {
  if (CCloudRing* ring = CloudRing()) ring->Step();
}
