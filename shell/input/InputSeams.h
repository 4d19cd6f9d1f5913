#pragma once
// World operations of the ghost building and the minimap click point, called
// through one forwarder each.

class CGameMap;
class CGameObject;

namespace shellinput {

// A ghost building outside the id table and the clan lists (null: none).
CGameObject* CreateGhost(CGameMap& world, int x, int y, int type);
void DeleteGhost(CGameMap& world, CGameObject* ghost);
// The ghost becomes a real building of the clan (null: it could not).
CGameObject* PlaceGhost(CGameMap& world, CGameObject* ghost, int clan);
// Centres the view on the point last clicked on a minimap.
void CentreOnMinimapPoint(CGameMap& world);
// Answers and clears the world's request to redraw every open window.
bool TakeOpenWindowsRedraw(CGameMap& world);

}  // namespace shellinput
