#pragma once
// Puts objects into a world the way the map reader does: created with an id,
// filed into their clan, counted, and entered in the occupancy counters.

class CGameMap;
class CGameObject;

class CWorldBuilder {
 public:
  // The clan that holds trees, resources and goods.
  static constexpr int kWorldClan = 90;

  explicit CWorldBuilder(CGameMap& world) : world_(world) {}

  // Player clans (objects of types up to 314) go through AddObjectToClan;
  // trees, resources, inert objects and goods into clan 90 through
  // GetOrCreateClan. Null when the world refuses the object.
  CGameObject* Place(int type, int x, int y, int pose, int clan);

 private:
  CGameMap& world_;
};
