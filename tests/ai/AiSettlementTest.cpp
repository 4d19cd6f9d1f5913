// A settlement's centre, area, site anchor, statistics and weight factors.
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "ai/AiArmy.h"
#include "ai/AiParams.h"
#include "ai/WorldAccess.h"
#include "tests/ai/AiFixture.h"
#include "tests/support/WorldInstallMaps.h"
#include "world/GameMap.h"

using aitest::Records;
using aitest::SettlementFixture;

namespace {

class AiSettlementTest : public SettlementFixture, public ::testing::Test {};

TEST_F(AiSettlementTest, CentreFollowsBuildingsThenHomeThenUnits) {
  struct Pt {
    int x, y;
  };
  const struct Case {
    const char* what;
    Pt home;
    std::vector<Pt> buildings, units;
    Pt centre, homeAfter;
    int radius;
  } cases[] = {
      {"nothing", {-1, -1}, {}, {}, {40, 40}, {40, 40}, 20},
      {"a home point", {12, 30}, {}, {{90, 90}}, {12, 30}, {12, 30}, 20},
      {"one unit", {-1, -1}, {}, {{7, 9}}, {7, 9}, {-1, -1}, 20},
      // The mean (10, 10) lies 15.5 from the first unit, 14.1 from the
      // second; a third would find the home set and leave the centre.
      {"a second unit: the one nearest the mean", {-1, -1}, {}, {{21, 21}, {0, 0}, {9, 9}}, {0, 0}, {0, 0}, 20},
      {"one building", {-1, -1}, {{50, 60}}, {{1, 1}}, {50, 60}, {50, 60}, 20},
      // Both buildings lie 14 from the mean (20, 20): the first wins; the
      // radius reaches the other, 28 away, plus 20.
      {"buildings tie", {-1, -1}, {{10, 10}, {30, 30}}, {}, {10, 10}, {10, 10}, 48},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    settlement = std::make_unique<CAiSettlement>(nullptr, nullptr, 1, c.home.x, c.home.y);
    for (const Pt& p : c.buildings) S().AddBuilding(Building(0, 5, p.x, p.y));
    for (const Pt& p : c.units) S().AddUnit(Unit(1, p.x, p.y));
    S().RecomputeCentre();
    EXPECT_EQ(S().CentreX(), c.centre.x);
    EXPECT_EQ(S().CentreY(), c.centre.y);
    EXPECT_EQ(S().HomeX(), c.homeAfter.x);
    EXPECT_EQ(S().HomeY(), c.homeAfter.y);
    EXPECT_EQ(S().Radius(), c.radius);
  }
}

TEST_F(AiSettlementTest, TheSiteAnchorMovesToANewerBuildingEveryEight) {
  for (int i = 0; i < 9; ++i) S().AddBuilding(Building(0, 5, 10 * i, 3 * i));
  const struct {
    int siteIndex;
    int building;
  } cases[] = {{0, 8}, {1, 1}, {2, 2}};
  for (const auto& c : cases) {
    while (S().SiteIndex() < c.siteIndex) {
      // A refused site moves the anchor on at the next economic step.
      S().layoutFree = 0;
      S().siteBlocked = 1;
      S().PlanEconomy();
      EXPECT_EQ(S().layoutFree, 1);
    }
    EXPECT_EQ(S().GetSiteX(), 10 * c.building) << c.siteIndex;
    EXPECT_EQ(S().GetSiteY(), 3 * c.building) << c.siteIndex;
  }
}

TEST_F(AiSettlementTest, SurplusFemalesStaysSetOnceSet) {
  for (int i = 0; i < 8; ++i) S().AddBuilding(Building(0, 5));
  std::vector<CAiUnit*> females;
  for (int i = 0; i < 17; ++i) {
    females.push_back(Unit(3));
    S().AddUnit(females.back());
  }
  for (int i = 0; i < 16; ++i) S().AddUnit(Unit(1));
  S().PlanEconomy();
  EXPECT_EQ(S().FemaleCount(), 17);
  EXPECT_EQ(S().GetS2Count(), 16);
  EXPECT_EQ(S().surplusFemales, 1);
  for (CAiUnit* u : females) S().RemoveUnit(u);
  S().PlanEconomy();
  EXPECT_EQ(S().FemaleCount(), 0);
  EXPECT_EQ(S().surplusFemales, 1);
}

TEST_F(AiSettlementTest, StockRatiosAndFactors) {
  S().AddBuilding(Building(0, 5));
  S().Params().stockLimit.fill(50);
  S().Params().stockLimit[6] = -1;  // stock 0 lies above it
  S().PlanEconomy();
  EXPECT_FLOAT_EQ(S().StockRatio(5), 100.0f / 7.0f + 1.0f);
  EXPECT_EQ(S().StockRatio(6), 0.0f);
  EXPECT_EQ(S().StockFactor(6, 0), 0.0f);
  EXPECT_FLOAT_EQ(S().StockFactor(5, 2), float(2 * 7 + 100) / 7.0f + 1.0f);
  EXPECT_FLOAT_EQ(S().MaxRatio(), 100.0f / 5.0f + 1.0f);  // slots 7 and 8
  // Fewer than 16 creatures: the extra count does not enter.
  for (int i = 0; i < 3; ++i) S().AddUnit(Unit(1));
  S().PlanEconomy();
  EXPECT_EQ(S().PopulationFactor(0), S().PopulationFactor(5));
  EXPECT_GT(S().PopulationFactor(0), 1.0f);
  S().atUnitLimit = 1;
  EXPECT_EQ(S().PopulationFactor(-1), 0.0f);
  EXPECT_FLOAT_EQ(S().LivestockFactor(100), 0.5f);
}

TEST_F(AiSettlementTest, ARaceIsChosenEvenWithNoRacePresent) {
  // No unit: every race whose variant mask is set counts 1, and a random
  // number of 0 picks the first.
  EXPECT_EQ(S().ChooseRace(3), 0);
  EXPECT_EQ(S().RaceBuildingCount(0), 1);
  S().AddUnit(Unit(8));  // race 2 only
  S().UpdateUnitStats();
  EXPECT_EQ(S().ChooseRace(3), 0);
  EXPECT_EQ(S().RaceBuildingCount(0), 2);
}

// The planners are made once every member of the settlement has its value:
// made in memory full of stale bytes, the army goal's weights still start
// from a ratio of 0 (they read garbage once, and two builds hashed apart).
TEST_F(AiSettlementTest, PlannersAreMadeFromAFullyMadeSettlement) {
  alignas(CAiSettlement) unsigned char storage[sizeof(CAiSettlement)];
  for (const unsigned char fill : {0x00, 0xA5, 0xFF}) {
    std::memset(storage, fill, sizeof storage);
    auto* s = new (storage) CAiSettlement(nullptr, nullptr, 1, 5, 6);
    const CArmyGoal* goal = s->ArmyWatch()->Goal();
    EXPECT_EQ(goal->Priority(), 0.0f) << "fill " << int(fill);
    EXPECT_EQ(goal->ClaimFactor(), 0.0f) << "fill " << int(fill);
    s->~CAiSettlement();
  }
}

// On a 64 x 64 tile world the object grid has cells of 8 units and a cell
// radius of 4.
class AiSettlementWorldTest : public Records, public ::testing::Test {
 protected:
  void SetUp() override {
    world = testsupport::BuildTextWorld(testsupport::SeaMap());
    ASSERT_NE(world, nullptr);
    access = std::make_unique<CWorldAccess>(world.get());
  }
  std::unique_ptr<CGameMap> world;
  std::unique_ptr<CWorldAccess> access;
};

TEST_F(AiSettlementWorldTest, AreaCellsSkipRowZeroAndSitesStayNearTheCentreOnItsIsland) {
  const int shift = access->GetGridShift();
  const int r = 7 - shift;
  CAiSettlement s(access.get(), nullptr, 1, 8, 0);
  s.RecomputeCells();
  s.RecomputeCentre();
  ASSERT_FALSE(s.Cells().empty());
  int rowOne = 0;
  for (const auto& c : s.Cells()) {
    EXPECT_GT(c.y, 0);
    rowOne += c.y == 1;
  }
  EXPECT_GT(rowOne, 0);
  EXPECT_LE(int(s.Cells().size()), (2 * r + 1) * r);
  CAiSettlement west(access.get(), nullptr, 1, 8, 8);
  west.RecomputeCells();
  west.RecomputeCentre();
  const struct {
    int x, y;
    bool near;
  } cases[] = {{8, 8, true}, {12, 10, true}, {48, 8, false}};
  for (const auto& c : cases) EXPECT_EQ(west.IsNearCentre(c.x, c.y), c.near) << c.x << "," << c.y;
}
}  // namespace
