// Which orders the fixture's objects may take, which buildings a type may
// build, and the allowed-order table of a selection with its gear mode.
#include <string>

#include "tests/world/PermitsSupport.h"

namespace permits {
namespace {

TEST_F(PermitsTest, OrdersFollowWhatAnObjectCarries) {
  const int codes[] = {0, 1, 2, 5, 6, 9, 10, 12, 19, 21, 22, 25, 29, 30, 32, 33, 34, 35, 40, 82};
  struct Row {
    int id;
    const char* what;
    const char* allowed;  // one digit per code above
  };
  const Row rows[] = {
      {F::kFighters[0], "warrior", "01111000010000010000"},
      {F::kEnemy, "enemy warrior", "01111000010000010000"},
      {F::kArchers[0], "archer", "01111000010010010000"},
      {F::kWorker, "peasant", "01100111100000100000"},
      {F::kWoodCarrier, "peasant with wood", "01100111100000100000"},
      {F::kLongship, "longship", "01100000000000000000"},
      {F::kWorkshop, "workshop", "01100000000000000000"},
      {F::kPrey, "wolf (it bites)", "01110000000000000000"},
      {F::kOak, "oak", "01100000000000000000"},
  };
  for (const Row& r : rows) {
    std::string got;
    for (int code : codes) got += char('0' + W().IsOrderAllowed(code, O(r.id)));
    EXPECT_EQ(got, r.allowed) << r.what;
  }
  // Only the code's low byte counts.
  EXPECT_EQ(W().IsOrderAllowed(0x100 | 29, O(F::kArchers[0])), 1);
  EXPECT_EQ(W().IsOrderAllowed(5, nullptr), 0);
}

TEST_F(PermitsTest, OrdersThatNeedAGroupAShoreOrPassengers) {
  CGameObject* ship = O(F::kLongship);
  CGameObject* archer = O(F::kArchers[1]);
  // A warship fights with the bows aboard.
  EXPECT_EQ(W().IsOrderAllowed(5, ship), 0);
  ship->AddPassenger(O(F::kWorker));
  EXPECT_EQ(W().IsOrderAllowed(5, ship), 0);
  ship->AddPassenger(archer);
  EXPECT_EQ(W().IsOrderAllowed(5, ship), 1);
  EXPECT_EQ(W().IsOrderAllowed(35, ship), 0);
  ship->RemoveMember(archer);
  ship->RemoveMember(O(F::kWorker));
  // Landed poses let it unload.
  for (int pose : {197, 198, 205, 206}) {
    ship->pose = static_cast<uint16_t>(pose);
    EXPECT_EQ(W().IsOrderAllowed(25, ship), pose >= 198 && pose <= 205) << pose;
  }
  // Leaving a formation or splitting needs an agent.
  EXPECT_EQ(W().IsOrderAllowed(34, archer), 0);
  MakeGroup({F::kArchers[1]});
  EXPECT_EQ(W().IsOrderAllowed(22, archer), 1);
  EXPECT_EQ(W().IsOrderAllowed(34, archer), 1);
  // The clan's caster may cast; another staff carrier may not.
  CGameObject* druid = W().CreateObject(30, 30, F::kDruidType, 4, 1);
  druid->clan = 0;
  W().AddObjectToClan(druid, nullptr, -1);
  EXPECT_EQ(W().IsOrderAllowed(35, druid), 0);
  EXPECT_EQ(W().IsOrderAllowed(32, druid), 1);
  W().GetClan(0)->special = druid;
  EXPECT_EQ(W().IsOrderAllowed(35, druid), 1);
  EXPECT_EQ(W().IsOrderAllowed(32, druid), 0);
  W().GetClan(0)->special = nullptr;
}

TEST_F(PermitsTest, BuildingNeedsTheToolsOfTheStepsBeforeUse) {
  struct Row {
    int creature, building, can;
  };
  const Row rows[] = {
      {F::kPeasantType, F::kWorkshopType, 1},  // the axe raises it
      {F::kWarriorType, F::kWorkshopType, 0},
      {F::kPeasantType, F::kHouseType, 0},  // never in use
      {F::kPeasantType, 246, 1},            // the first of a shore building's orientations
      {F::kWarriorType, 246, 0},
      {F::kPeasantType, 0, 0},
  };
  for (const Row& r : rows)
    EXPECT_EQ(W().CanBuildType(r.creature, r.building), r.can) << r.creature << " builds " << r.building;
  for (int turned = 247; turned <= 253; ++turned) EXPECT_EQ(W().CanBuildType(F::kPeasantType, turned), 0) << turned;
  // Code 3 asks with the building type as its index.
  EXPECT_EQ(W().IsOrderAllowed(3, O(F::kWorker), F::kWorkshopType), 1);
  EXPECT_EQ(W().IsOrderAllowed(3, O(F::kWorker), 247), 0);
  EXPECT_EQ(W().IsOrderAllowed(3, O(F::kLongship), 246), 0);
}

TEST_F(PermitsTest, PassiveTypesCarryNoWeaponOrMagic) {
  EXPECT_EQ(W().IsPassiveType(F::kPeasantType), 1);
  EXPECT_EQ(W().IsPassiveType(F::kWolfType), 0);  // its fangs
  EXPECT_EQ(W().IsPassiveType(F::kWarriorType), 0);
  EXPECT_EQ(W().IsPassiveType(F::kArcherType), 0);
  EXPECT_EQ(W().IsPassiveType(F::kDruidType), 0);
}

TEST_F(PermitsTest, RefreshingTheSelectionFillsTheTableAndTheGearMode) {
  int mode = -1;
  Select({F::kArchers[0], F::kArchers[1]});
  EXPECT_EQ(W().RefreshSelection(&mode), 1);
  EXPECT_EQ(mode, 2);
  const auto& table = W().AllowedOrders();
  EXPECT_EQ(table.allowed[29], 1);
  EXPECT_EQ(table.allowed[5], 1);
  EXPECT_EQ(table.allowed[3], 0);  // code 3 needs a building type
  EXPECT_EQ(table.allowed[9], 0);
  EXPECT_EQ(table.selectionCount, 2);
  EXPECT_EQ(W().Selection().count, 2);
  // Nothing changed: nothing to tell the interface.
  EXPECT_EQ(W().RefreshSelection(&mode), 0);
  EXPECT_EQ(mode, 2);
  EXPECT_EQ(W().IsOrderAllowedForAny(29, &W().Selection()), 1);
  EXPECT_EQ(W().IsOrderAllowedForAny(9, &W().Selection()), 0);
  EXPECT_EQ(W().IsOrderAllowedForAny(9, nullptr), 0);
  // One unarmed creature puts the whole selection's gear away.
  Select({F::kArchers[0], F::kArchers[1], F::kWorker});
  EXPECT_EQ(W().RefreshSelection(&mode), 1);
  EXPECT_EQ(mode, 0);
  EXPECT_EQ(W().AllowedOrders().allowed[9], 1);
  EXPECT_EQ(W().AllowedOrders().allowed[29], 1);
  // Swords beside bows: melee. A group's stance counts for its members.
  Select({F::kArchers[0], F::kFighters[0]});
  W().SetShownGear(O(F::kFighters[0]), F::kSword);
  W().RefreshSelection(&mode);
  EXPECT_EQ(mode, 1);
  MakeGroup({F::kFighters[0]})->SetState(2);
  W().RefreshSelection(&mode);
  EXPECT_EQ(mode, 2);
  EXPECT_EQ(W().AllowedOrders().gearMode, 2);
  // A dying object drops out of the selection.
  O(F::kArchers[0])->stateFlags |= kObjDying;
  W().RefreshSelection(&mode);
  EXPECT_EQ(W().Selection().count, 1);
  O(F::kArchers[0])->stateFlags &= ~kObjDying;
  // An empty selection leaves the interface's table as it was.
  W().ClearSelection();
  EXPECT_EQ(W().RefreshSelection(&mode), 0);
  EXPECT_EQ(W().AllowedOrders().allowed[5], 1);
}

}  // namespace
}  // namespace permits

namespace permits {
namespace {

TEST_F(PermitsTest, TheFixtureMapReadsBackWithItsObjects) {
  auto loaded = f.LoadMap();
  ASSERT_TRUE(loaded->CanStart()) << loaded->LoadError();
  for (int id = F::kFighters[0]; id <= F::kLogs; ++id) {
    const CGameObject* a = O(id);
    const CGameObject* b = loaded->GetObjectById(id);
    ASSERT_NE(b, nullptr) << id;
    EXPECT_EQ(b->type, a->type) << id;
    EXPECT_EQ(b->clan, a->clan) << id;
    EXPECT_EQ(b->x, a->x) << id;
    EXPECT_EQ(b->shownGear, a->shownGear) << id;
    EXPECT_EQ(CGameMap::GetConditionValue(b), CGameMap::GetConditionValue(a)) << id;
  }
  EXPECT_EQ(loaded->GetObjectById(F::kArchers[1])->shownGear, F::kBow);
  EXPECT_EQ(loaded->GetObjectById(F::kWoodCarrier)->shownGear, F::kWood);
  EXPECT_NE(CGameMap::GetConditionValue(loaded->GetObjectById(F::kDamagedHouse)), 255);
  EXPECT_EQ(loaded->GetClan(0)->kind, 0);
  EXPECT_EQ(loaded->GetClan(F::kEnemyClan)->kind, 3);
  EXPECT_EQ(loaded->GetObjectById(F::kLogs + 1), nullptr);
}

}  // namespace
}  // namespace permits
