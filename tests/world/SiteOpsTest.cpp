// Zone and site operations: a building moved to a valid site, an object put
// in a zone, a behaviour group off and on the grid, and the site requests
// of network play.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "behaviour/GroupAgent.h"
#include "tests/world/AgentProbe.h"
#include "tests/world/SiteSupport.h"
#include "world/Clan.h"
#include "world/TileTypes.h"

using namespace sitetest;

namespace {

// Sea round a 2 x 2-tile island (tiles 7-8): a building fits there only
// where a tree at (31, 31) leaves room, which is nowhere.
std::vector<std::string> IslandMap() {
  // Sixteen tiles a side at 4 cells per tile make 64 x 64 cells. The island's tiles 7 and 8 are
  // cells 28 to 35, so a tree at 31,31 stands near its middle.
  std::vector<std::string> rows(16, std::string(16, '~'));
  for (int r : {7, 8}) rows[size_t(r)][7] = rows[size_t(r)][8] = '.';
  return rows;
}

bool OnGrid(const CGameObject* o) { return !(o->stateFlags & kObjOffGrid); }

TEST_F(SiteTest, ABuildingThatFitsIsNotMoved) {
  CGameObject* b = world->CreateObject(20, 44, WorldInstall::kBuilding, 153, 1);
  ASSERT_NE(b, nullptr);
  // The result is 1 both for a building left alone and for one that was moved; 0 means that no
  // place was found. The position has to be checked to tell the first two apart.
  EXPECT_EQ(world->ValidateBuildingPlacement(b), 1);
  EXPECT_EQ(b->x, 20);
  EXPECT_EQ(b->y, 44);
  EXPECT_TRUE(OnGrid(b));
  EXPECT_EQ(b->zone, ZoneAt(20, 44));
}

TEST_F(SiteTest, ABlockedBuildingMovesToAClearSiteOfItsZone) {
  // The unit stands one cell in from the building's position on both axes, inside its footprint,
  // so the asked site is blocked.
  CGameObject* unit = Place(WorldInstall::kSmallCreature, 21, 45);
  CGameObject* b = world->CreateObject(20, 44, WorldInstall::kBuilding, 153, 1);
  ASSERT_NE(b, nullptr);
  const int zone = ZoneAt(20, 44);
  EXPECT_EQ(world->ValidateBuildingPlacement(b), 1);
  EXPECT_TRUE(b->x != 20 || b->y != 44) << "moved";
  // Rings of half the footprint: the place lies on that lattice.
  EXPECT_EQ((b->x - 20) % 2, 0);
  EXPECT_EQ((b->y - 44) % 2, 0);
  // The start and fine positions must follow the move. Fine units are 16 to a cell, so x = 14
  // gives fineX = 224.
  EXPECT_EQ(b->startX, b->x);
  EXPECT_EQ(b->fineX, 16 * b->x);
  EXPECT_EQ(b->fineY, 16 * b->y);
  EXPECT_TRUE(OnGrid(b));
  // The building comes off the grid first, so the site is tested without the building itself
  // standing on it.
  world->MarkObjectRemoved(b);
  EXPECT_EQ(world->IsSiteClear(b, zone), 1);
  EXPECT_EQ(unit->x, 21) << "the unit stays";
  // The nearest ring that has a place: none closer is clear.
  const int ring = std::max(std::abs(b->x - 20), std::abs(b->y - 44)) / 2;
  const int bx = b->x, by = b->y;
  // This walks the lattice inside the found ring. For ring 3, x runs 16, 18, 20, 22, 24 and y
  // likewise from 40 to 48. The start is skipped, leaving 24 places that must be blocked; for ring
  // 1 nothing remains to test.
  for (int x = 20 - 2 * (ring - 1); x <= 20 + 2 * (ring - 1); x += 2)
    for (int y = 44 - 2 * (ring - 1); y <= 44 + 2 * (ring - 1); y += 2) {
      if (x == 20 && y == 44) continue;
      // The cell and fine positions are set together, so the building never has two positions that
      // disagree.
      b->x = int16_t(x);
      b->y = int16_t(y);
      b->fineX = 16 * x;
      b->fineY = 16 * y;
      EXPECT_EQ(world->IsSiteClear(b, zone), 0) << x << "," << y;
    }
  // The probing moved the building about, so its found position is put back.
  b->x = int16_t(bx);
  b->y = int16_t(by);
  b->fineX = 16 * bx;
  b->fineY = 16 * by;
}

TEST_F(SiteTest, PlacementRingsByCase) {
  struct Case {
    const char* name;
    int x, y;
    int crowdType, cx, cy;  // crowdType -1: none
    int toX, toY;
  };
  // The expected places are the start minus 2 per ring on both axes: ring 3 from 20,44 gives
  // 14,38, and ring 1 from 44,30 gives 42,28.
  const Case cases[] = {
      // Rings 1 and 2 all touch the tree; ring 3 starts at its top left.
      {"tree on the footprint", 20, 44, WorldInstall::kTree, 21, 45, 14, 38},
      // The first place of ring 1, its top left corner, is clear.
      {"margin on the sea", 44, 30, -1, 0, 0, 42, 28},
      {"margin on the marsh", 20, 20, -1, 0, 0, 18, 18},
  };
  for (const Case& c : cases) {
    CGameObject* crowd = c.crowdType < 0 ? nullptr : Place(c.crowdType, c.cx, c.cy, 90);
    CGameObject* b = world->CreateObject(c.x, c.y, WorldInstall::kBuilding, 153, 1);
    ASSERT_NE(b, nullptr) << c.name;
    EXPECT_EQ(world->ValidateBuildingPlacement(b), 1) << c.name;
    EXPECT_EQ(b->x, c.toX) << c.name;
    EXPECT_EQ(b->y, c.toY) << c.name;
    // Both objects go before the next row, or they would crowd its search.
    Remove(b);
    Remove(crowd);
  }
}

TEST_F(SiteTest, WithoutAPlaceTheBuildingStaysWhereItWas) {
  Build(IslandMap());
  Place(WorldInstall::kTree, 31, 31, 90);
  CGameObject* b = world->CreateObject(30, 30, WorldInstall::kBuilding, 153, 1);
  ASSERT_NE(b, nullptr);
  // A start of 7 differs from the position 30, so a failed search that still wrote the start would
  // show.
  b->startX = 7;
  EXPECT_EQ(world->ValidateBuildingPlacement(b), 0);
  EXPECT_EQ(b->x, 30);
  EXPECT_EQ(b->y, 30);
  EXPECT_EQ(b->startX, 7) << "nothing of it changed";
  EXPECT_EQ(b->fineX, 16 * 30);
  EXPECT_TRUE(OnGrid(b));
}

TEST_F(SiteTest, PlaceInZoneLandsOnTheShoreOfTheZone) {
  // Heath in tile columns 0-5, a shore column 6, sea from column 7 on.
  Build(std::vector<std::string>(16, "......~~~~~~~~~~"));
  // This takes the first tile type whose record has the shore class; types without a record are
  // passed over.
  int shore = -1;
  for (int t = 0; t < kTileTypeCount && shore < 0; ++t)
    if (const uint8_t* r = world->GetTileRecord(t); r && r[tilerec::kClass] == kTileClassShore) shore = t;
  ASSERT_GE(shore, 0);
  for (int ty = 0; ty < 16; ++ty) ASSERT_TRUE(world->SetTileWord(6, ty, uint32_t(shore)));
  // The zones were built while column 6 was still sea, so they are rebuilt after the tiles change.
  ASSERT_TRUE(world->BuildZones());
  CGameObject* b = world->CreateObject(8, 32, WorldInstall::kBuilding, 153, 1);
  ASSERT_NE(b, nullptr);
  const int sea = ZoneAt(48, 32);
  int32_t zx = 0, zy = 0;
  Zone_GetZoneInfo(world->Zones(), sea, &zx, &zy);
  int px = -1, py = -1;
  // The expected place is worked out before the move, because the search starts from where the
  // building stands now, 8,32, and heads for the zone's own point.
  ASSERT_EQ(world->FindFreeCellAround(8, 32, zx, zy, &px, &py), 1);
  EXPECT_EQ(world->PlaceInZone(b, sea), 1);
  EXPECT_EQ(b->x, px);
  EXPECT_EQ(b->y, py);
  EXPECT_EQ(b->startX, px);
  EXPECT_EQ(b->startY, py);
  EXPECT_EQ(b->fineY, 16 * py);
  EXPECT_EQ(b->life, 0);
  EXPECT_TRUE(OnGrid(b));
  CGameObject* found = nullptr;
  // Finding the building through the grid shows that it was linked at its new place, beyond having
  // new coordinates.
  EXPECT_NE(world->FindObjectInSquare(px + 1, py + 1, 1, &found, 0, 1, 1, 0), 0);
  EXPECT_EQ(found, b);
  // No such zone: nothing moves.
  b->life = 5;
  EXPECT_EQ(world->PlaceNearZonePoint(b, 4000), 0);
  EXPECT_EQ(b->x, px);
  EXPECT_EQ(b->life, 5);
  EXPECT_EQ(world->PlaceInZone(nullptr, sea), 0);
}

TEST_F(SiteTest, AGroupGoesOffTheGridAndBackTogether) {
  agenttest::Journal journal;
  CAgent root;
  auto* middle = new CAgent();
  auto* group = new CGroupAgent();
  root.AddMemberAgent(middle);
  middle->AddGroupAgent(group);
  std::vector<CGameObject*> members;
  for (int x : {10, 12, 14}) {
    CGameObject* o = Place(WorldInstall::kSmallCreature, x, 10);
    auto* unit = new agenttest::CProbeAgent("u" + std::to_string(x), &journal);
    // The mailbox ties the agent to its object, which lets a call given a unit reach the group
    // that unit belongs to.
    unit->InitWithNode(o->mailbox.get());
    // The qualified call runs the base class's version, even if the group class has its own.
    group->CAgent::AddUnitAgent(unit);
    members.push_back(o);
  }
  CGameObject* alone = Place(WorldInstall::kSmallCreature, 20, 10);
  // The group leaves through its second member and returns through its first, so one member is
  // enough to name it.
  world->TakeGroupOffMap(members[1]);
  for (CGameObject* o : members) EXPECT_FALSE(OnGrid(o));
  EXPECT_TRUE(OnGrid(alone));
  EXPECT_EQ(world->FindObjectInSquare(12, 10, 1, nullptr, 0, 1, 1, 0), 0);
  world->PutGroupOnMap(members[0]);
  for (CGameObject* o : members) EXPECT_TRUE(OnGrid(o));
  EXPECT_NE(world->FindObjectInSquare(12, 10, 1, nullptr, 0, 1, 1, 0), 0);
  // Without a group: nothing.
  world->TakeGroupOffMap(alone);
  EXPECT_TRUE(OnGrid(alone));
  world->TakeGroupOffMap(nullptr);
}

// The type fills the upper 16 bits and the clan the lower: type 5 of clan 2 is 0x00050002.
uint32_t SiteWord3(int type, int clan) { return (uint32_t(type) << 16) | uint32_t(clan); }

TEST_F(SiteTest, TheHostMakesARequestedSite) {
  // The third word packs the place the same way, y above x, so 20,44 is (44 << 16) | 20.
  uint32_t request[4] = {43, 0x80000000u, (44u << 16) | 20u, SiteWord3(WorldInstall::kBuilding, 2)};
  ASSERT_EQ(world->PlaceBuildingSite(request), 1);
  EXPECT_EQ(request[0] & 0xFFFF, 43u);
  // The host answers inside the request: the new object's id goes into the upper half of word 0,
  // above the code 43. An id of 7 would give 0x0007002B.
  CGameObject* site = world->GetObjectById(int(request[0] >> 16));
  ASSERT_NE(site, nullptr);
  EXPECT_EQ(site->type, WorldInstall::kBuilding);
  EXPECT_EQ(site->pose, 153);
  EXPECT_EQ(site->x, 20);
  EXPECT_EQ(site->y, 44);
  EXPECT_EQ(site->clan, 2);
  EXPECT_EQ(site->life, 1);
  // Clan 2 is bit 2 of the mask, and 1 << 2 is 4. This mask must hold that bit alone, while for
  // seenBy the other bits are not looked at.
  EXPECT_EQ(site->seenBy2, 4);
  EXPECT_NE(site->seenBy & (1u << 2), 0u);
  EXPECT_TRUE(OnGrid(site));
  ASSERT_NE(world->GetClan(2), nullptr);
  EXPECT_TRUE(world->GetClan(2)->allMembers.Contains(site));
  // A peer's damaged request is refused: not a building, no clan, off the map.
  const uint32_t bad[][2] = {{(44u << 16) | 20u, SiteWord3(5, 2)},
                             {(44u << 16) | 20u, SiteWord3(WorldInstall::kBuilding, 255)},
                             {(44u << 16) | 300u, SiteWord3(WorldInstall::kBuilding, 2)},
                             {(0xFFFFu << 16) | 20u, SiteWord3(WorldInstall::kBuilding, 2)}};
  for (const auto& b : bad) {
    uint32_t r[4] = {43, 0x80000000u, b[0], b[1]};
    EXPECT_EQ(world->PlaceBuildingSite(r), 0) << std::hex << b[0] << " " << b[1];
    // An upper half still at 0 shows that a refused request got no id written into it.
    EXPECT_EQ(r[0], 43u);
  }
  EXPECT_EQ(world->PlaceBuildingSite(nullptr), 0);
}

TEST_F(SiteTest, ARefusedSiteNeverStaysOnTheMap) {
  Build(IslandMap());
  Place(WorldInstall::kTree, 31, 31, 90);
  // Creating and deleting a probe reveals the id the next object will get, so the test can look
  // for a leftover site by that id.
  CGameObject* probe = world->CreateObject(2, 2, WorldInstall::kGoods, 0, 1);
  ASSERT_NE(probe, nullptr);
  const int freeId = probe->id;
  world->DeleteObject(probe, 1);
  uint32_t request[4] = {43, 0x80000000u, (30u << 16) | 30u, SiteWord3(WorldInstall::kBuilding, 0)};
  EXPECT_EQ(world->PlaceBuildingSite(request), 0);
  EXPECT_EQ(world->GetObjectById(freeId), nullptr);
  EXPECT_EQ(world->FindObjectInSquare(31, 30, 1, nullptr, 0, 1, 1, 0), 0);
  // The clients' answer: refused changes nothing, accepted makes it alike.
  uint32_t refused[4] = {43, 0x90000000u, (30u << 16) | 30u, SiteWord3(WorldInstall::kBuilding, 0)};
  EXPECT_EQ(world->ApplySiteResult(refused), 0);
  EXPECT_EQ(world->GetObjectById(freeId), nullptr);
  // This differs from the refused answer in one bit, 0x00010000 of word 1.
  uint32_t accepted[4] = {43, 0x90010000u, (30u << 16) | 30u, SiteWord3(WorldInstall::kBuilding, 0)};
  EXPECT_EQ(world->ApplySiteResult(accepted), 1);
  CGameObject* site = world->GetObjectById(freeId);
  ASSERT_NE(site, nullptr);
  // The host refused this crowded place, but a client follows the answer it is given and makes the
  // site even without room, under the same id.
  EXPECT_EQ(site->x, 30) << "no place found: it stays where asked";
  EXPECT_EQ(site->clan, 0);
  EXPECT_EQ(site->life, 1);
}

}  // namespace
