// Placement mode: a building button makes a ghost building that follows the
// cursor; a left click on a valid site places it. The ghost stays outside the
// world's id table and clan lists until it is placed, so no peer and no
// state hash ever sees it.

#include <algorithm>

#include "shell/GameState.h"
#include "shell/GameWnd.h"
#include "shell/InterfacePanel.h"
#include "shell/game/NetPlay.h"
#include "shell/input/InputSupport.h"
#include "world/GameMap.h"

using namespace shellinput;

void CGameWnd::OnBuildButton(int id) {
  CGameState* s = State();
  CGameMap* world = World();
  if (!s || !world) return;
  DropPlacement();
  CGameObject* first = FirstSelected(RefreshSelection(*this));
  if (!first) {
    EndOrderMode();
    ReleaseActionButton(*this);
    return;
  }
  s->placementType = id - 487;
  s->siteValid = 0;
  s->cursorCellX = std::clamp(s->cursorCellX, 0, std::max(world->GetMapWidth() - 1, 0));
  s->cursorCellY = std::clamp(s->cursorCellY, 0, std::max(world->GetMapHeight() - 1, 0));
  CGameObject* ghost = world->CreateGhost(s->cursorCellX, s->cursorCellY, s->placementType);
  s->placement = ghost;
  if (ghost) {
    s->placementClan = first->clan;
    ghost->clan = 255;
    ghost->life = 1;
  }
  SetOrderTarget(ObjectAt(*this, s->cursorX, s->cursorY));
}

void CGameWnd::OnCancelPlacement() {
  DropPlacement();
  ReleaseActionButton(*this);
}

void CGameWnd::DropPlacement() {
  CGameState* s = State();
  if (!s || !s->placement) return;
  if (CGameMap* world = World()) world->DeleteGhost(s->placement);
  s->placement = nullptr;
}

bool CGameWnd::UpdatePlacement() {
  CGameState* s = State();
  CGameMap* world = World();
  if (!s || !world || !s->placement) return false;
  CGameObject* ghost = s->placement;
  int x = s->cursorCellX, y = s->cursorCellY;
  // Boats and buildings that stand for boats sit on the best shore nearby.
  if (IsBoatType(ghost->type) || (IsBuildingType(ghost->type) && NamesBoat(ghost->type)))
    world->FindNearestLandTile(&x, &y);
  if (CGameObject* moved = world->MoveObjectTo(ghost, x, y)) s->placement = ghost = moved;
  if (IsBuildingType(ghost->type)) {
    // On the grid only while its site is tested.
    world->PlaceObjectInCell(ghost);
    s->siteValid = world->CheckBuildingSite(ghost, 0) == 0;
    world->MarkObjectRemoved(ghost);
  }
  return true;
}

bool CGameWnd::PlaceBuilding(bool add) {
  CGameState* s = State();
  CGameMap* world = World();
  if (!s || !world || !s->placement || !s->siteValid) return false;
  CObjectList* selection = RefreshSelection(*this);
  CGameObject* first = FirstSelected(selection);
  if (!first) return false;
  CGameObject* ghost = s->placement;
  if (world->IsNetworkGame()) {
    // The host validates the site and makes the building; here the workers
    // only walk there.
    ghost->clan = s->placementClan;
    if (CNetPlay* net = Net()) net->World().ValidateChantier(ghost->x, ghost->y, ghost->clan, ghost->type, 0);
    for (ObjectListNode* n = selection->head; n; n = n->next)
      world->GiveOrder(64, n->object, nullptr, ghost->x, ghost->y, 0, 0x8000);
    DropPlacement();
  } else {
    CGameObject* building = world->PlaceGhost(ghost, first->clan);
    if (!building) return false;
    if (NamesBoat(building->type)) world->OrientToShore(building, 1);
    s->placement = nullptr;
    world->InvalidateViewCache();
    world->OrderSelection(3, selection, building, nullptr, s->cursorCellX, s->cursorCellY, add ? 2 : 0);
  }
  ReleaseActionButton(*this);
  AbortCommand(*this);
  s->orderCode = 0;
  return true;
}
