// Creature stats from type, clan and experience; gear slots, the gear a
// creature shows and holds, and the gear modes of groups.
#include <vector>

#include "tests/world/PermitsSupport.h"
#include "world/GearItems.h"

namespace permits {
namespace {

// Experience bytes of the creature record: armour, melee, throwing, tool.
constexpr int kArmourXp = 2, kMeleeXp = 3, kThrowingXp = 4, kToolXp = 5;
// Upgrade level bytes of category c sit at 6 + c; flat bonuses at c.
constexpr int kLevels = 6, kMeleeBonus = 1, kArmourBonus = 5;

TEST_F(PermitsTest, StrikeAndArmourNeverBelowOne) {
  CGameObject* warrior = O(F::kFighters[0]);
  CGameObject* archer = O(F::kArchers[0]);
  CGameObject* peasant = O(F::kWorker);
  W().SetShownGear(warrior, F::kSword);
  CClan* clan = W().GetClan(0);
  struct Row {
    CGameObject* o;
    int xpIndex, xp, bonusIndex, bonus, strike, armour;
    const char* why;
  };
  const Row rows[] = {
      {warrior, kMeleeXp, 0, kMeleeBonus, 0, 4, 6, "sword 3 + 1; armour 5 + 1"},
      {warrior, kMeleeXp, 2, kMeleeBonus, 3, 9, 6, "experience and the clan's melee bonus"},
      {warrior, kMeleeXp, -100, kMeleeBonus, 0, 1, 6, "a negative sum strikes with 1"},
      {warrior, kMeleeXp, 127, kMeleeBonus, 200, 255, 6, "at most 255"},
      {warrior, kArmourXp, -100, kArmourBonus, 0, 4, 1, "armour below 0 gives 1"},
      {warrior, kArmourXp, 100, kArmourBonus, 200, 4, 255, "armour at most 255"},
      {archer, kThrowingXp, 3, kMeleeBonus, 50, 7, 3, "the bow: throwing experience, no melee bonus"},
      {peasant, kMeleeXp, 0, kMeleeBonus, 0, 1, 2, "empty hands: the melee formula on item 0"},
  };
  for (const Row& r : rows) {
    r.o->stats[r.xpIndex] = static_cast<uint8_t>(static_cast<int8_t>(r.xp));
    clan->upgrades[static_cast<size_t>(r.bonusIndex)] = static_cast<uint8_t>(r.bonus);
    EXPECT_EQ(W().GetStrikeValue(r.o), r.strike) << r.why;
    EXPECT_EQ(W().GetArmourValue(r.o), r.armour) << r.why;
    r.o->stats[r.xpIndex] = 0;
    clan->upgrades[static_cast<size_t>(r.bonusIndex)] = 0;
  }
  // A tool strikes with the tool experience.
  W().SetShownGear(peasant, F::kAxe);
  peasant->stats[kToolXp] = 4;
  EXPECT_EQ(W().GetStrikeValue(peasant), 6);
  // Buildings strike with 1; their armour comes from their step.
  EXPECT_EQ(W().GetStrikeValue(O(F::kWorkshop)), 1);
  EXPECT_GE(W().GetArmourValue(O(F::kWorkshop)), 1);
  // Attack values and magic defence may be 0.
  EXPECT_EQ(W().GetAttackValue(O(F::kWoodCarrier), 0), 0);
  EXPECT_EQ(W().GetAttackValue(warrior, 10), 13);
  EXPECT_EQ(W().GetAttackValue(O(F::kWorkshop), 10), 0);
  EXPECT_EQ(W().GetMagicDefence(warrior, 0), 0);
  EXPECT_EQ(W().GetMagicDefence(warrior, -5), 0);
  EXPECT_EQ(W().GetMagicDefence(warrior, 300), 255);
}

TEST_F(PermitsTest, StatsFromTheTypeAndTheClansLevels) {
  struct Row {
    int id, stat, value;
  };
  const Row rows[] = {
      {F::kFighters[0], 0, 0}, {F::kFighters[0], 1, 3}, {F::kFighters[0], 2, 0}, {F::kFighters[0], 3, 5},
      {F::kArchers[0], 1, 0},  {F::kArchers[0], 2, 3},  {F::kWorker, 0, 1},      {F::kWorker, 1, 0},
      {F::kPrey, 3, 2},        {F::kWorkshop, 3, 0},    {F::kFighters[0], 6, 0},
  };
  for (const Row& r : rows) EXPECT_EQ(W().GetCreatureStat(O(r.id), r.stat), r.value) << r.id << " stat " << r.stat;
  // Two levels of throwing add the upgrade value of level 2; only to what
  // the type carries.
  W().GetClan(0)->upgrades[kLevels + 2] = 2;
  EXPECT_EQ(W().GetCreatureStat(O(F::kArchers[0]), 2), 5);
  EXPECT_EQ(W().GetCreatureStat(O(F::kFighters[0]), 2), 0);
  EXPECT_EQ(W().GetToolPower(O(F::kWorker)), 1);
  EXPECT_EQ(W().GetToolPower(O(F::kFighters[0])), 0);
  // A boat strikes with its passengers' average.
  CGameObject* ship = O(F::kLongship);
  EXPECT_EQ(W().GetBoatStrikeValue(ship), 0);
  W().SetShownGear(O(F::kFighters[0]), F::kSword);
  ship->AddPassenger(O(F::kFighters[0]));
  ship->AddPassenger(O(F::kWorker));
  EXPECT_EQ(W().GetBoatStrikeValue(ship), (4 + 1) / 2);
  ship->RemoveMember(O(F::kFighters[0]));
  ship->RemoveMember(O(F::kWorker));
}

TEST_F(PermitsTest, GearSlotsOfATypeAndWhatIsHeld) {
  int melee = -1, throwing = -1, magic = -1, anti = -1;
  GetGearItems(O(F::kFighters[0]), &melee, &throwing, &magic, &anti);
  EXPECT_EQ(melee, F::kSword);
  EXPECT_EQ(throwing, 0);
  EXPECT_EQ(magic, 1);  // the last magic item known, whatever the type carries
  GetGearItems(O(F::kArchers[0]), &melee, &throwing, nullptr, nullptr);
  EXPECT_EQ(melee, 0);
  EXPECT_EQ(throwing, F::kBow);
  GetGearItems(O(F::kLongship), &melee, &throwing, &magic, &anti);
  EXPECT_EQ(melee + throwing + magic + anti, 0);

  CGameObject* warrior = O(F::kFighters[0]);
  EXPECT_EQ(W().GetGearSlotState(warrior, 1), 1);
  EXPECT_EQ(W().GetGearSlotState(warrior, 2), 0);
  EXPECT_EQ(W().GetGearSlotState(warrior, 3), 0);
  EXPECT_EQ(W().GetHeldGearKind(warrior, 0), 0);
  // Standing: shows and holds at once.
  W().SelectGearSlot(warrior, 1, 0, 0x8000);
  EXPECT_EQ(warrior->shownGear, F::kSword);
  EXPECT_EQ(W().GetGearSlot(warrior), F::kSword);
  EXPECT_EQ(W().GetGearSlotState(warrior, 1), 2);
  EXPECT_EQ(W().GetHeldGearKind(warrior, 0), 1);
  // No bow: slot 2 changes nothing.
  W().SelectGearSlot(warrior, 2, 0, 0x8000);
  EXPECT_EQ(warrior->shownGear, F::kSword);
  // Hands free: out of a strike into the standing pose.
  warrior->pose = 41 + 3;
  W().SelectGearSlot(warrior, 0, 0, 0x8000);
  EXPECT_EQ(warrior->shownGear, 0);
  EXPECT_EQ(W().GetGearSlot(warrior), 0);
  EXPECT_EQ(warrior->pose, 1 + 3);
  // In a strike the weapon is held at once but shown only later.
  warrior->pose = 41 + 5;
  W().SelectGearSlot(warrior, 1, 0, 0x8000);
  EXPECT_EQ(W().GetGearSlot(warrior), F::kSword);
  EXPECT_EQ(warrior->shownGear, 0);
  EXPECT_EQ(warrior->pose, 1 + 5);
  EXPECT_EQ(W().GetHeldGearKind(warrior, 0), 1);
  EXPECT_EQ(W().GetHeldGearKind(warrior, 1), 0);
  // At work: the tool is put down and the weapon shown.
  warrior->pose = 33 + 2;
  W().SelectGearSlot(warrior, 1, 0, 0x8000);
  EXPECT_EQ(warrior->shownGear, F::kSword);
  EXPECT_EQ(warrior->pose, 1 + 2);
  // The archer's bow.
  CGameObject* archer = O(F::kArchers[0]);
  W().SelectGearSlot(archer, 2, 0, 0x8000);
  EXPECT_EQ(W().GetHeldGearKind(archer, 0), 2);
  EXPECT_EQ(W().GetGearSlotState(archer, 2), 2);
  // Slot 4 holds the magic item when there is one and shows what is held.
  W().SelectGearSlot(archer, 4, 0, 0x8000);
  EXPECT_EQ(W().GetGearSlot(archer), 1);
  EXPECT_EQ(archer->shownGear, 1);
}

TEST_F(PermitsTest, InANetworkGameGearChangesGoThroughTheSession) {
  RecordingSession session;
  auto world = f.LoadMap(&session);
  ASSERT_TRUE(world->CanStart()) << world->LoadError();
  CGameObject* warrior = world->GetObjectById(F::kFighters[0]);
  CGameObject* enemy = world->GetObjectById(F::kEnemy);
  ASSERT_NE(warrior, nullptr);
  world->SelectGearSlot(warrior, 1, 1, 0x8000);
  world->SelectGearSlot(warrior, 2, 0, 0x8000);
  EXPECT_EQ(world->SetGearMode(2, warrior, 0, 0x8000), 1);
  world->SelectGearSlot(enemy, 1, 0, 0x8000);  // not played here: nothing
  EXPECT_EQ(world->SetGearMode(1, enemy, 0, 0x8000), 0);
  ASSERT_EQ(session.sent.size(), 3u);
  EXPECT_EQ(session.sent[0].code, 41);
  EXPECT_EQ(session.sent[0].x, 1);
  EXPECT_EQ(session.sent[0].y, 0);
  // The flag goes as TAG (the mode), where the batch reads it; no item.
  EXPECT_EQ(session.sent[0].item, 0xFFFF);
  EXPECT_EQ(session.sent[0].mode, 1);
  EXPECT_EQ(session.sent[1].y, -1);
  EXPECT_EQ(session.sent[1].mode, 0);
  EXPECT_EQ(session.sent[2].code, 74);
  EXPECT_EQ(session.sent[2].object, F::kFighters[0]);
  // Nothing changed until the frame's batch carries them out.
  EXPECT_EQ(warrior->shownGear, 0);
  world->SelectGearSlot(warrior, 1, 1, 0x8002);
  EXPECT_EQ(warrior->shownGear, F::kSword);
  // Magic slots are never sent.
  world->SelectGearSlot(warrior, 4, 0, 0x8000);
  EXPECT_EQ(session.sent.size(), 3u);
}

TEST_F(PermitsTest, GearModesOfGroupsAndLoneCreatures) {
  // The player's controller, as a map start makes it: it keeps the clan's
  // agent tree, under which a lone creature's new agent gets its group.
  W().CreateClanController(0, 0);
  CGameObject* warrior = O(F::kFighters[0]);
  // A group takes the stance; any mode but 2 counts as melee.
  CAgent* group = MakeGroup({F::kFighters[0], F::kFighters[1]});
  W().SetGearMode(2, warrior, 1, 0x8000);
  EXPECT_EQ(group->State(), 2);
  W().SetGearMode(7, warrior, 1, 0x8000);
  EXPECT_EQ(group->State(), 1);
  // Weapons away: every member of the group lets go and stands.
  for (int id : {F::kFighters[0], F::kFighters[1]}) {
    W().SelectGearSlot(O(id), 1, 0, 0x8000);
    O(id)->pose = 41 + 2;
  }
  W().SetGearMode(0, warrior, 1, 0x8000);
  for (int id : {F::kFighters[0], F::kFighters[1]}) {
    EXPECT_EQ(O(id)->shownGear, 0) << id;
    EXPECT_EQ(W().GetGearSlot(O(id)), 0) << id;
    EXPECT_EQ(O(id)->pose, 1 + 2) << id;
  }
  EXPECT_EQ(W().GetGearSlot(O(F::kFighters[2])), 0);
  // Alone and fit for a formation, it is given a unit agent first.
  W().SetGearMode(1, O(F::kFighters[2]), 1, 0x8000);
  EXPECT_NE(CGameMap::UnitAgentOf(O(F::kFighters[2])), nullptr);
  // A hunter keeps hunting on its own; a peasant takes the slot itself.
  W().GiveOrder(29, O(F::kArchers[0]), O(F::kPrey), -1, -1, 0, 0x8002);
  W().SetShownGear(O(F::kArchers[0]), 0);
  W().SetGearMode(2, O(F::kArchers[0]), 1, 0x8000);
  EXPECT_EQ(O(F::kArchers[0])->shownGear, F::kBow);
  EXPECT_EQ(CGameMap::UnitAgentOf(O(F::kArchers[0])), nullptr);
  // A list: every object in it.
  Select({F::kFighters[3], F::kFighters[4]});
  W().SetGearModeForList(1, &W().Selection(), 1, 0x8000);
  for (int id : {F::kFighters[3], F::kFighters[4]}) EXPECT_NE(CGameMap::UnitAgentOf(O(id)), nullptr) << id;
  W().SetShownGear(O(F::kFighters[3]), F::kSword);
  W().SetGearModeForList(0, &W().Selection(), 1, 0x8000);
  EXPECT_EQ(O(F::kFighters[3])->shownGear, 0);
}

}  // namespace
}  // namespace permits
