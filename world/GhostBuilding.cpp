// The ghost building that follows the cursor in placement mode. It is made
// like any building but owned apart from the id table and the unnumbered
// objects, off the grid and without a clan, so no peer and no state hash
// ever sees it; the view draws it where it stands.
#include <algorithm>

#include "world/GameMap.h"

CGameObject* CGameMap::CreateGhost(int x, int y, int type) {
  // Buildings only: a resource's occupancy counts whatever its clan, so a
  // ghost of one would reach the world's state.
  if (type < 106 || type > 314) return nullptr;
  if (x < 0 || y < 0 || x >= GetMapWidth() || y >= GetMapHeight()) return nullptr;
  const size_t before = unnumbered_.size();
  CGameObject* ghost = CreateObject(x, y, type, 0, 0);
  if (!ghost) return nullptr;
  if (unnumbered_.size() != before + 1 || unnumbered_.back().get() != ghost) return nullptr;
  ghosts_.push_back(std::move(unnumbered_.back()));
  unnumbered_.pop_back();
  MarkObjectRemoved(ghost);
  ghost->clan = 255;
  ghost->life = 1;
  return ghost;
}

bool CGameMap::IsGhost(const CGameObject* object) const {
  if (!object) return false;
  return std::any_of(ghosts_.begin(), ghosts_.end(), [&](const auto& g) { return g.get() == object; });
}

void CGameMap::DeleteGhost(CGameObject* ghost) {
  if (!IsGhost(ghost)) return;
  siteMarkers_.clear();
  MarkObjectRemoved(ghost);
  DeleteObject(ghost, 1);
}

CGameObject* CGameMap::PlaceGhost(CGameObject* ghost, int clan) {
  if (!IsGhost(ghost) || clan < 0 || clan >= 255) return nullptr;
  int id = -1;
  // The first free ordinary id, as CreateObject takes it: peers agree.
  for (int i = std::max(0, idHint_[0]); i <= kLastOrdinaryId; ++i)
    if (!ids_[size_t(i)]) {
      id = i;
      break;
    }
  if (id < 0) {
    lastError_ = 8;
    return nullptr;
  }
  auto it = std::find_if(ghosts_.begin(), ghosts_.end(), [&](const auto& g) { return g.get() == ghost; });
  ghost->id = uint16_t(id);
  ids_[size_t(id)] = std::move(*it);
  ghosts_.erase(it);
  idHint_[0] = id + 1;
  siteMarkers_.clear();
  ghost->clan = uint8_t(clan);
  PlaceObjectInCell(ghost);
  AssignObjectZone(ghost);
  ClearSiteUnderBuilding(ghost);
  bool created = false;
  AddObjectToClan(ghost, &created, clan);
  return ghost;
}

void CGameMap::DrawGhosts() {
  for (const auto& owned : ghosts_) {
    // Drawn dimmed, as no clan's, in every pass; its own marks stay as
    // they were.
    CGameObject* ghost = owned.get();
    const uint8_t clan = ghost->clan;
    const uint16_t pose = ghost->pose;
    ghost->clan = 200;
    ghost->stateFlags &= uint16_t(~kObjViewPhase);
    DrawStaticObject(ghost, 15);
    ghost->stateFlags &= uint16_t(~kObjViewPhase);
    ghost->clan = clan;
    ghost->pose = pose;
  }
  if (!ghosts_.empty()) DrawSiteMarkers();
}

void CGameMap::DrawSiteMarkers() {
  CWskImage* marker = SelectionMarker(zoomLevel, 2);
  if (!marker || siteMarkers_.empty()) return;
  CWskImage* previous = GetWskImage();
  AttachWskImage(marker, nullptr);
  for (const SiteMarker& m : siteMarkers_) {
    GoToFrame(m.frame);
    DrawSpriteAtCell(m.x, m.y, 15, 31, 0, 0);
  }
  AttachWskImage(previous, nullptr);
}
