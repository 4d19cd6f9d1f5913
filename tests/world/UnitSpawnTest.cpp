// Units made at buildings: spawned at a worker, released from a building's
// stock, and counted in their clan.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/world/WorkSupport.h"

namespace worktest {
namespace {

using SpawnTest = WorkWorld;

TEST_F(SpawnTest, ASpawnComesOutAtTheWorkerWithTheTopFreeIdAndIsCounted) {
  CClan& clan = *W().GetClan(kPlayer);
  // The animals and capacity set the clan up; people is the expected rise in its count,
  // animalsAfter the expected total, and cell the change cell that must be marked.
  struct Case {
    int type, animals, capacity;
    int people, animalsAfter, cell;
  } const cases[] = {
      {kWorkerType, 0, 10, 1, 0, 24},
      {kGoatType, 3, 10, 0, 4, 22},
      {kGoatType, 10, 10, 0, 10, 22},  // beyond the domestic limit: made, not counted
  };
  // Spawned units take ids from the top downwards, so each pass expects one less than the last. A
  // unit made beyond the limit uses up an id as well.
  int top = CGameMap::kLastOrdinaryId;
  for (const Case& c : cases) {
    // Animals() and AnimalCapacity() give references, so each row sets the clan's counters
    // directly.
    clan.Animals() = int16_t(c.animals);
    clan.AnimalCapacity() = int16_t(c.capacity);
    const int people = clan.People();
    CGameObject* w = workers[0];
    CGameObject* o = W().SpawnUnitFromBuilding(w, sawmill, c.type, 30, 30, 0x8000);
    ASSERT_NE(o, nullptr) << c.type;
    EXPECT_EQ(o->type, c.type);
    EXPECT_EQ(o->clan, kPlayer);
    EXPECT_EQ(o->id, top--);
    // The unit appears where the worker stands, not at the sawmill; the point (30, 30) is only its
    // destination.
    EXPECT_EQ(std::make_pair(int(o->x), int(o->y)), std::make_pair(int(w->x), int(w->y)));
    EXPECT_EQ(std::make_pair(int(o->destX), int(o->destY)), std::make_pair(30, 30));
    EXPECT_EQ(clan.People(), people + c.people);
    EXPECT_EQ(clan.Animals(), c.animalsAfter);
    EXPECT_NE(W().ChangeCell(kPlayer, c.cell), 0);
  }
  EXPECT_EQ(W().SpawnUnitFromBuilding(workers[0], sawmill, 600, -1, -1, 0x8000), nullptr);  // no creature type
}

TEST_F(SpawnTest, AReleasedCreatureLeavesTheStockAndWalksToThePoint) {
  sawmill->store.creatures[kGoatType] = 2;
  ASSERT_TRUE(W().ReleaseStockedCreature(kGoatType, sawmill, 40, 45, 0x8002));
  EXPECT_EQ(sawmill->store.creatures[kGoatType], 1);
  // The release answers only yes or no, so the goat is found by the id it must have received, the
  // highest ordinary one.
  CGameObject* goat = W().GetObjectById(CGameMap::kLastOrdinaryId);
  ASSERT_NE(goat, nullptr);
  EXPECT_EQ(goat->type, kGoatType);
  EXPECT_EQ(goat->clan, kPlayer);
  ASSERT_NE(goat->orders, nullptr);
  EXPECT_EQ(goat->orders->code, 1);
  EXPECT_EQ(std::make_pair(int(goat->orders->x), int(goat->orders->y)), std::make_pair(40, 45));
  // Without a point it walks 0-9 units from where it appeared; an empty
  // stock stays at 0.
  sawmill->store.creatures[kGoatType] = 0;
  // An empty stock does not refuse the release: a goat still appears, and the count must not drop
  // to -1.
  ASSERT_TRUE(W().ReleaseStockedCreature(kGoatType, sawmill, -1, -1, 0x8002));
  EXPECT_EQ(sawmill->store.creatures[kGoatType], 0);
  CGameObject* second = W().GetObjectById(CGameMap::kLastOrdinaryId - 1);
  ASSERT_NE(second, nullptr);
  ASSERT_NE(second->orders, nullptr);
  // The offset may go either way on both axes, hence the range from -9 to 9.
  const int dx = second->orders->x - second->x, dy = second->orders->y - second->y;
  EXPECT_TRUE(dx >= -9 && dx <= 9 && dy >= -9 && dy <= 9) << dx << ", " << dy;
  // Types that name no stock.
  for (int type : {0, 60, 64, -1}) EXPECT_FALSE(W().ReleaseStockedCreature(type, sawmill, 1, 1, 0x8002)) << type;
  EXPECT_FALSE(W().ReleaseStockedCreature(kGoatType, workers[1], 1, 1, 0x8002));  // no store
}

struct NetworkSpawnTest : WorkWorld {
  void SetUp() override {
    // The session has to be in place before WorkWorld::SetUp runs, so the order of these two lines
    // matters.
    session = &peers;
    WorkWorld::SetUp();
  }
  Peers peers;
};

TEST_F(NetworkSpawnTest, PlayersSendSpawnsAndReleasesToThePeers) {
  sawmill->store.creatures[kGoatType] = 1;
  // With 0x8000 a spawn is only sent: null here means that no unit exists yet, not that the
  // request was refused.
  EXPECT_EQ(W().SpawnUnitFromBuilding(workers[0], sawmill, kWorkerType, -1, -1, 0x8000), nullptr);
  // Nothing is sent for a unit that is not played here, so the count of spawn commands below stays
  // at 1.
  EXPECT_EQ(W().SpawnUnitFromBuilding(stranger, sawmill, kWorkerType, -1, -1, 0x8000), nullptr);  // not played here
  // The release answers true once the command is on its way, though the stock and the world are
  // still unchanged.
  EXPECT_TRUE(W().ReleaseStockedCreature(kGoatType, sawmill, 5, 5, 0x8000));
  EXPECT_EQ(CGameMap::StubCalls("Net.SpawnCommand"), 1);
  EXPECT_EQ(CGameMap::StubCalls("Net.ReleaseCommand"), 1);
  EXPECT_EQ(sawmill->store.creatures[kGoatType], 1);
  EXPECT_EQ(W().GetObjectById(CGameMap::kLastOrdinaryId), nullptr);
  // Coming back from the peers (0x8002) they happen.
  EXPECT_NE(W().SpawnUnitFromBuilding(workers[0], sawmill, kWorkerType, -1, -1, 0x8002), nullptr);
}

}  // namespace
}  // namespace worktest
