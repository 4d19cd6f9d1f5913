// Validation requests between two machines: the host only tests, both apply
// the answer at the same point of a frame and stay alike.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "tests/world/SiteSupport.h"
#include "tests/world/StockSupport.h"
#include "world/StoreBlock.h"

namespace {

using testsupport::WorldInstall;
constexpr int kWoodCode = stocktest::kId + stocktest::kWood;

// Counts what a session sees of the world's trades (clan 0 played here).
struct Row : IWorldSession {
  uint32_t PlayerFlags(int) const override { return 0; }
  int PlayerId(int clan) const override { return clan == 0 ? 0 : 1; }
  bool IsHost() const override { return host; }
  int SendOrder(int, CGameObject*, CGameObject*, CGameObject*, int, int, int, int, int, int, int, int) override {
    return 1;
  }
  bool host = false;
};

class NetRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CGameMap::ResetStubCalls();
    stocktest::AddRawMaterials(install.Types());
    // Wood buys at 145 and sells at 75 in the data: a margin of -70.
    const_cast<typedb::TypeTableShared&>(*install.Types().Shared()).items[stocktest::kWood].price = 100;
    const int8_t building[16] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    Footprint_Set(WorldInstall::kBuilding, 153, 4, 4, 0, 0, building);
    sessions[0].host = true;
    for (int i = 0; i < 2; ++i) {
      worlds[i] = testsupport::BuildTextWorld(sitetest::SiteMap(), 1, &sessions[i]);
      ASSERT_NE(worlds[i], nullptr);
      CWorldBuilder b(*worlds[i]);
      stores[i] = b.Place(WorldInstall::kBuilding, 8, 8, 153, 0);
      ASSERT_NE(stores[i], nullptr);
      others[i] = b.Place(WorldInstall::kBuilding, 8, 30, 153, 1);
      b.Place(WorldInstall::kSmallCreature, 30, 20, 1, 0);
      stores[i]->store.counts[1][0] = 3;
      worlds[i]->GetClan(0)->gold = 1000;
      worlds[i]->Market()[0] = {100, 50};
    }
    ASSERT_EQ(Hash(0), Hash(1));
  }
  uint32_t Hash(int i) const { return worlds[i]->ComputeStateHash(); }
  // The host's answer, run by both at the same point of the frame.
  std::array<int, 2> AnswerBoth(COrderPacket request, bool accepted) {
    request.Answer(accepted);
    return {worlds[0]->ExecuteNetOrder(request), worlds[1]->ExecuteNetOrder(request)};
  }

  WorldInstall install;
  std::array<Row, 2> sessions;
  std::array<std::unique_ptr<CGameMap>, 2> worlds;
  std::array<CGameObject*, 2> stores{}, others{};
};

TEST_F(NetRequestTest, TheHostsCheckOnlyTests) {
  const COrderPacket requests[] = {
      MakeSiteRequest(0, 24, 40, WorldInstall::kBuilding, 0),  // a free site
      MakeSiteRequest(0, 56, 8, WorldInstall::kBuilding, 0),   // at sea
      MakeTransactionRequest(stores[0]->id, kWoodCode, 1, 0),
      MakeTransactionRequest(stores[0]->id, kWoodCode, 2, 0),
      MakeStockRequest(stores[0]->id, kWoodCode, 0, 0),
      MakeStockRequest(stores[0]->id, kWoodCode, 1, 0),  // the second list is empty
  };
  const int expected[] = {1, 0, 1, 1, 1, 0};
  const uint32_t before = Hash(0);
  const uint32_t nextDraw = uint32_t(worlds[0]->Random().Peek());
  for (size_t i = 0; i < std::size(requests); ++i) EXPECT_EQ(worlds[0]->CheckRequest(requests[i]), expected[i]) << i;
  EXPECT_EQ(Hash(0), before);
  EXPECT_EQ(uint32_t(worlds[0]->Random().Peek()), nextDraw) << "nothing drawn";
  // No id used: the next object takes the id it would have taken anyway.
  CGameObject* a = CWorldBuilder(*worlds[0]).Place(WorldInstall::kTree, 4, 50, 153, 100);
  CGameObject* b = CWorldBuilder(*worlds[1]).Place(WorldInstall::kTree, 4, 50, 153, 100);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->id, b->id);
  EXPECT_EQ(worlds[0]->CheckRequest(COrderPacket{}), 0) << "no request code";
}

TEST_F(NetRequestTest, AnAcceptedSiteIsMadeAlikeWithTheIdEachWorldGives) {
  const COrderPacket request = MakeSiteRequest(0, 24, 40, WorldInstall::kBuilding, 0);
  ASSERT_EQ(worlds[0]->CheckRequest(request), 1);
  COrderPacket answer = request;
  answer.Answer(true, 0x0ABC);  // whatever id the host names, each world gives its own
  EXPECT_EQ(worlds[0]->ExecuteNetOrder(answer), 43);
  EXPECT_EQ(worlds[1]->ExecuteNetOrder(answer), 43);
  EXPECT_EQ(Hash(0), Hash(1));
  EXPECT_EQ(worlds[0]->GetObjectById(0x0ABC), nullptr);
  const CClanList& list = worlds[0]->GetClan(0)->buildings;
  int sites = 0;
  for (ClanListNode* n = list.Head(); n; n = n->next) sites += n->object->x == 24 && n->object->y == 40 ? 1 : 0;
  EXPECT_EQ(sites, 1);
}

TEST_F(NetRequestTest, ARefusedSiteLeavesNoTraceOnEitherMachine) {
  const COrderPacket atSea = MakeSiteRequest(0, 56, 8, WorldInstall::kBuilding, 0);
  const uint32_t before = Hash(0);
  ASSERT_EQ(worlds[0]->CheckRequest(atSea), 0);
  EXPECT_EQ(AnswerBoth(atSea, false), (std::array<int, 2>{0, 0}));
  // Accepted, yet the site no longer fits when the batch runs: tested
  // again, refused alike everywhere.
  EXPECT_EQ(AnswerBoth(atSea, true), (std::array<int, 2>{0, 0}));
  EXPECT_EQ(Hash(0), before);
  EXPECT_EQ(Hash(1), before);
}

TEST_F(NetRequestTest, TradesAndStockMovesApplyAtTheBatchOnEveryMachine) {
  struct Case {
    const char* what;
    COrderPacket request;
    bool accepted;
    int applied;
  };
  const int id = stores[0]->id;
  const Case cases[] = {
      {"a sale", MakeTransactionRequest(id, kWoodCode, 1, 0), true, 44},
      {"a purchase", MakeTransactionRequest(id, kWoodCode, 2, 0), true, 44},
      {"a refused purchase", MakeTransactionRequest(id, kWoodCode, 2, 0), false, 0},
      {"into the second list", MakeStockRequest(id, kWoodCode, 0, 0), true, 45},
      {"back", MakeStockRequest(id, kWoodCode, 1, 0), true, 45},
      {"accepted but nothing left to move", MakeStockRequest(id, kWoodCode, 1, 0), true, 0},
      {"a building that is gone", MakeTransactionRequest(0x7000, kWoodCode, 1, 0), true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(AnswerBoth(c.request, c.accepted), (std::array<int, 2>{c.applied, c.applied}));
    EXPECT_EQ(Hash(0), Hash(1));
  }
  // Sold at 100 (91 paid), bought back at the price 51 units set: 141 + 13.
  EXPECT_EQ(worlds[1]->GetClan(0)->gold, 1000 + 91 - 154);
  EXPECT_EQ(stores[1]->store.counts[1][0], 3);
}

TEST_F(NetRequestTest, AnotherPlayersTradeMarksEveryPanelForRefresh) {
  CGameObject* theirs = others[1];
  theirs->store.counts[1][0] = 2;
  worlds[1]->GetClan(1)->gold = 0;
  ASSERT_EQ(worlds[1]->TradeAtMarket(1, kWoodCode, 1, theirs), 1);
  EXPECT_TRUE(worlds[1]->PanelsRefreshWanted());
  worlds[1]->ClearPanelsRefresh();
  ASSERT_EQ(worlds[1]->TradeAtMarket(1, kWoodCode, 0, stores[1]), 1);
  EXPECT_FALSE(worlds[1]->PanelsRefreshWanted()) << "the own row's panel is queued instead";
}

}  // namespace
