/*
 * Forwarders that leave the world untouched: the ghost and minimap calls are only counted by name,
 * with null as the ghost result, and the redraw query answers false uncounted.
 */
#include "shell/input/InputSeams.h"

#include "shell/input/InputSupport.h"
#include "world/GameMap.h"

namespace shellinput {

CGameObject* CreateGhost(CGameMap&, int, int, int) {
  CountStandIn("CreateGhost");
  return nullptr;
}

void DeleteGhost(CGameMap&, CGameObject*) { CountStandIn("DeleteGhost"); }

CGameObject* PlaceGhost(CGameMap&, CGameObject*, int) {
  CountStandIn("PlaceGhost");
  return nullptr;
}

void CentreOnMinimapPoint(CGameMap&) { CountStandIn("CentreOnMinimapPoint"); }

bool TakeOpenWindowsRedraw(CGameMap&) { return false; }

}  // namespace shellinput
