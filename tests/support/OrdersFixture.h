#pragma once
// The player-orders fixture: an install made from the sample Creature.cfg
// (its archives hold a small picture for every name the types build, with
// footprints for buildings, resources and trees) and a 128 x 128-unit map of
// one island with a sea to the east, written through SaveMap:
//   clan 0 (kind 0): six warriors, two archers, two peasants (the second
//   shows the wood it carries), a longship at sea, a damaged house and a
//   producing workshop with a free worker slot;
//   clan 1 (kind 3, hostile to clan 0 in the built world): one warrior;
//   a wolf (wild, leaves a carcass when hunted), an oak and a log pile.
// While the fixture lives its type table, footprints, poses, install folder
// and archives are the process's (one type table at a time: no
// WorldInstall beside it).
#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "tests/support/TempDir.h"

class CGameMap;
class CGameObject;
class CTypeTable;
class IWorldSession;

namespace testsupport {

class OrdersFixture {
 public:
  // Sample type ids.
  static constexpr int kPeasantType = 1, kWarriorType = 2, kDruidType = 3, kWolfType = 4, kArcherType = 5,
                       kLongshipType = 60, kWorkshopType = 106, kHouseType = 109, kCarcassType = 322, kLogsType = 321,
                       kOakType = 455;
  // Item codes of the sample items.
  static constexpr int kSword = 2, kBow = 5, kAxe = 35, kWood = 60;
  // Object ids, in the order the map places them.
  static constexpr std::array<int, 6> kFighters = {0, 1, 2, 3, 4, 5};
  static constexpr std::array<int, 2> kArchers = {6, 7};
  static constexpr int kWorker = 8, kWoodCarrier = 9, kLongship = 10, kDamagedHouse = 11, kWorkshop = 12, kEnemy = 13,
                       kPrey = 14, kOak = 15, kLogs = 16;
  static constexpr int kEnemyClan = 1, kWildClan = 132;
  // Where the fighters stand (map units): two rows of three, 4 apart.
  static constexpr int kFightersX = 20, kFightersY = 20;

  OrdersFixture();
  ~OrdersFixture();
  OrdersFixture(const OrdersFixture&) = delete;
  OrdersFixture& operator=(const OrdersFixture&) = delete;

  const std::filesystem::path& Root() const { return dir_.path(); }
  // Custom\Orders.ter under the install.
  std::filesystem::path Map() const { return Root() / "Custom" / "Orders.ter"; }

  // The world the map was written from (null after Release).
  CGameMap* World() const { return world_.get(); }
  CGameObject* Object(int id) const;
  // A fresh world read from the map file, for a network game when a
  // session is given.
  std::unique_ptr<CGameMap> LoadMap(IWorldSession* session = nullptr) const;
  // Drops the world and gives the process back what was installed before,
  // so that a run (orlo-sim) can load the install itself. The files stay.
  void Release();

 private:
  void Install();
  void BuildMap();

  TempDir dir_;
  std::unique_ptr<CTypeTable> types_;
  std::unique_ptr<CGameMap> world_;
  CTypeTable* previous_ = nullptr;
  std::string previousFolder_;
  bool installed_ = false;
};

}  // namespace testsupport
