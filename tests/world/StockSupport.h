#pragma once
// Raw materials for stock tests on the world install's type table: wood
// (item 61, slot 0), stone (62, slot 3),
// iron (70, slot 4, melee upgrades at 10, 20, 30), a magic crystal (71,
// slot 5) and an anti-magic stone (72, slot 6) with arrays of their own,
// a tool (73) that has no slot. Item 4 has the armour category, so a
// change of creature type 4 would show if it were read as an item.
#include "ai/Scenario.h"
#include "data/TypeTable.h"
#include "data/TypeTableRecords.h"
#include "tests/world/WorldFixture.h"

namespace stocktest {

inline constexpr int kWood = 61, kStone = 62, kIron = 70, kCrystal = 71, kAntiStone = 72, kTool = 73;
inline constexpr int kId = 782;  // item code + kId is the stock code

inline void AddRawMaterials(CTypeTable& types) {
  auto& shared = const_cast<typedb::TypeTableShared&>(*types.Shared());
  auto raw = [&](int code, int stockSlot, int clanSlot, int category, int array) {
    typedb::ItemKindDef& item = shared.items[static_cast<size_t>(code)];
    item.category = typedb::kBrut;
    item.aiParam = static_cast<int8_t>(stockSlot);
    item.resourceSlot = static_cast<uint8_t>(clanSlot);
    item.upgradeCategory = static_cast<uint8_t>(category);
    item.upgradeProgressionIndex = static_cast<uint8_t>(array);
    shared.resourceSlots[static_cast<size_t>(clanSlot)].itemRow = static_cast<uint8_t>(code);
  };
  shared.progressions[0] = {10, 20, 30};  // iron, and melee thresholds
  shared.progressions[1] = {10, 20, 30};  // magic: all spells at 30
  shared.progressions[2] = {5, 50, 500};  // anti-magic: all spells at 500
  shared.progressions[3] = {40, 80};      // the crystal's own levels
  shared.magicArrayIndex = 1;
  shared.antiMagicArrayIndex = 2;
  shared.upgradeProgressionIndex[2] = 0;
  shared.upgradeProgressionIndex[4] = 3;
  raw(kWood, 0, 0, 0, 100);
  raw(kStone, 3, 3, 0, 100);
  raw(kIron, 4, 4, 2, 0);
  raw(kCrystal, 5, 5, 4, 3);
  raw(kAntiStone, 6, 6, 5, 3);
  shared.items[kTool].category = typedb::kOutil;
  shared.items[4].category = typedb::kBrut;
  shared.items[4].upgradeCategory = 6;
  shared.items[4].upgradeProgressionIndex = 0;
  shared.resourceCount = 16;
}

// A world whose clans 0-3 exist (a small creature each), with the raw
// materials above.
class StockTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    AddRawMaterials(install.Types());
    for (int c = 0; c < 4; ++c) Put(testsupport::WorldInstall::kSmallCreature, 4 + 4 * c, 4, 1, c);
    Scenario_ResetStubCalls();
  }
  CGameObject* Put(int type, int x, int y, int pose, int clan) {
    return CWorldBuilder(*world).Place(type, x, y, pose, clan);
  }
  int32_t& Total(int clan, int slot) { return (*world->GetClan(clan)->resourceTotals)[static_cast<size_t>(slot)]; }
};

}  // namespace stocktest
