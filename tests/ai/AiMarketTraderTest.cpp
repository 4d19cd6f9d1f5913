// The market trader and its goals: the storehouse goal's life, the enter
// goal, and a computer clan trading through its storehouse.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "ai/AiAssigner.h"
#include "ai/AiConstruct.h"
#include "ai/AiMarketTrader.h"
#include "ai/AiParams.h"
#include "ai/PlayerCtrl.h"
#include "ai/WorldAccess.h"
#include "tests/ai/AiFixture.h"
#include "tests/world/MarketSupport.h"
#include "world/Clan.h"

using aitest::SettlementFixture;

namespace {

bool Registered(CAiSettlement& s, const CAiGoal* goal) {
  const auto& goals = s.Assigner().Goals();
  return std::find(goals.begin(), goals.end(), goal) != goals.end();
}

class AiStorehouseGoalTest : public SettlementFixture, public ::testing::Test {
 protected:
  void SetUp() override {
    S().AddBuilding(Building(0, 1));  // a workshop: a settled place
    S().AddUnit(Unit(1));
    S().PlanEconomy();
    goal = new CStorehouseGoal(&S());
    S().RegisterGoal(goal);
  }
  const std::list<CConstructGoal*>& Proposals() { return S().ConstructionPlanner().Proposals(5); }
  int Constructions() {
    const auto& goals = S().Assigner().Goals();
    return int(std::count_if(goals.begin(), goals.end(), [](const CAiGoal* g) { return g->Kind() == 1; }));
  }

  CStorehouseGoal* goal = nullptr;  // the assigner's
};

TEST_F(AiStorehouseGoalTest, WithoutAStorehouseItProposesOneAndWantsNobody) {
  EXPECT_EQ(goal->Kind(), 18);
  goal->Update();
  EXPECT_EQ(goal->Wanted(), 0);
  EXPECT_EQ(goal->Mask(), 0u);
  EXPECT_FLOAT_EQ(goal->Priority(), 2.0f * S().MaxRatio());
  EXPECT_EQ(goal->BaseWeight(), 1.0f);
  ASSERT_NE(goal->Construction(), nullptr);
  EXPECT_EQ(goal->Construction()->GetBuildingType(), 5);
  EXPECT_EQ(goal->Construction()->Owner(), goal);
  ASSERT_EQ(Proposals().size(), 1u);
  goal->Update();
  EXPECT_EQ(Proposals().size(), 1u) << "one proposal at a time";
  EXPECT_FALSE(goal->IsReady());
}

TEST_F(AiStorehouseGoalTest, ASettlementThatMayNotBuildOrHasNoFinishedBuildingProposesNothing) {
  S().Params().buildingAllowed = 0;
  goal->Update();
  EXPECT_EQ(goal->Construction(), nullptr);
  EXPECT_TRUE(Proposals().empty());

  // A band of units, then the same band with a first site going up: it
  // keeps its builders for that; once the site stands it may propose.
  CAiSettlement band(nullptr, nullptr, 2, -1, -1);
  for (int i = 0; i < 3; ++i) band.AddUnit(Unit(1));
  band.PlanEconomy();
  ASSERT_TRUE(band.IsBuildingAllowed());
  auto* roaming = new CStorehouseGoal(&band);
  band.RegisterGoal(roaming);
  CAiBuilding* site = Building(0, 1, 0, 0, false);
  for (const bool withSite : {false, true}) {
    if (withSite) band.AddBuilding(site);
    roaming->Update();
    EXPECT_EQ(roaming->Construction(), nullptr) << withSite;
    EXPECT_TRUE(band.ConstructionPlanner().Proposals(5).empty()) << withSite;
  }
  site->constructionStep = 0;
  roaming->Update();
  EXPECT_EQ(band.ConstructionPlanner().Proposals(5).size(), 1u);
}

TEST_F(AiStorehouseGoalTest, AStorehouseFoundLaterTakesThePlaceOfTheProposal) {
  goal->Update();
  CAiBuilding* store = Building(0, 5);
  S().AddBuilding(store);
  goal->Update();  // inside the assigner's pass: nothing deleted yet
  EXPECT_EQ(goal->GetBuilding(), store);
  EXPECT_EQ(store->goal, goal);
  EXPECT_TRUE(goal->IsReady());
  EXPECT_EQ(goal->Priority(), 2.0f * S().MaxRatio()) << "the turn it was found";
  goal->DropSpareProposal();
  EXPECT_EQ(goal->Construction(), nullptr);
  EXPECT_TRUE(Proposals().empty());
  goal->Update();
  EXPECT_EQ(goal->Priority(), 1.0f);
  EXPECT_EQ(goal->Wanted(), 0);
}

TEST_F(AiStorehouseGoalTest, AnUnfinishedStorehouseIsBuiltThenKept) {
  CAiBuilding* store = Building(0, 5, 0, 0, false);
  S().AddBuilding(store);
  goal->Update();
  CConstructGoal* build = goal->Construction();
  ASSERT_NE(build, nullptr);
  EXPECT_EQ(build->Building(), store);
  EXPECT_EQ(store->goal, build);
  EXPECT_TRUE(Registered(S(), build));
  EXPECT_FALSE(goal->IsReady());

  store->constructionStep = 0;
  goal->Update();
  EXPECT_EQ(store->goal, goal) << "the storehouse is held from its first finished turn";
  build->Update();  // done: it goes, and leaves the building to the trader
  EXPECT_EQ(goal->Construction(), nullptr);
  EXPECT_EQ(store->goal, goal);
  EXPECT_TRUE(goal->IsReady());

  // The building's loss reaches the goal; it proposes a new one.
  delete store;
  EXPECT_EQ(goal->GetBuilding(), nullptr);
  goal->Update();
  EXPECT_EQ(Proposals().size(), 1u);
}

TEST_F(AiStorehouseGoalTest, LosingAStorehouseUnderConstructionDropsItsConstruction) {
  CAiBuilding* store = Building(0, 5, 0, 0, false);
  S().AddBuilding(store);
  goal->Update();
  ASSERT_NE(goal->Construction(), nullptr);
  delete store;
  EXPECT_EQ(goal->GetBuilding(), nullptr);
  EXPECT_EQ(goal->Construction(), nullptr);
  EXPECT_EQ(Constructions(), 0) << "the construction went with it";
}

TEST_F(AiStorehouseGoalTest, GoingItTakesItsProposalAlong) {
  goal->Update();
  ASSERT_EQ(Proposals().size(), 1u);
  delete goal;
  EXPECT_TRUE(Proposals().empty());
  EXPECT_EQ(Constructions(), 0);
}

TEST_F(AiStorehouseGoalTest, TheEnterGoalSendsItsUnitIntoAReadyStorehouseOnly) {
  CAiUnit* unit = Unit(3);
  S().AddUnit(unit);
  auto* enter = new CEnterGoal(1u << 3, nullptr, &S());
  S().RegisterGoal(enter);
  EXPECT_EQ(enter->Kind(), 10);
  EXPECT_EQ(enter->Wanted(), 1);
  EXPECT_EQ(enter->Mask(), 1u << 3);
  EXPECT_TRUE(enter->AcceptsUnit(unit));
  enter->AddUnit(unit);
  enter->Update();
  EXPECT_EQ(enter->Working().size(), 0u) << "no storehouse: nobody moves";
  CAiBuilding* store = Building(0, 5, 0, 0, false);
  S().AddBuilding(store);
  enter->Update();
  EXPECT_EQ(enter->Working().size(), 0u) << "not finished yet";
  store->constructionStep = 0;
  enter->Update();
  ASSERT_EQ(enter->Working().size(), 1u);
  EXPECT_EQ(unit->Goal(), enter);
  EXPECT_EQ(unit->Role(), 10);
  EXPECT_EQ(enter->GetX(), S().CentreX());
  delete enter;
  EXPECT_EQ(unit->Goal(), nullptr);
  EXPECT_EQ(unit->Role(), 0);
}

// ---- a computer clan with a storehouse in a world with a market

using markettest::kAnimal;
using markettest::kCreature;
using markettest::kStoneSlot;
using markettest::kWoodSlot;

class AiMarketTraderTest : public markettest::MarketTest {
 protected:
  void SetUp() override {
    MarketTest::SetUp();
    if (HasFatalFailure()) return;
    // The store is a finished storehouse of race 0.
    auto* def = const_cast<typedb::ObjectTypeDef*>(install.Types().Object(testsupport::WorldInstall::kBuilding));
    def->race = 0;
    def->aiType = CStorehouseGoal::kAiType;
    def->steps[0].flags |= 2;
    // The small creature is a female of race 0 (category 3), the animal
    // livestock; nothing else is on the market.
    for (int id = 0; id < 59; ++id)
      if (const auto* c = install.Types().Creature(id)) const_cast<typedb::CreatureTypeDef*>(c)->ai = 99;
    const_cast<typedb::CreatureTypeDef*>(install.Types().Creature(kCreature))->ai = 3;
    const_cast<typedb::CreatureTypeDef*>(install.Types().Creature(kAnimal))->ai = 0;
    Entry(kWoodSlot) = {100, 50};
    Entry(kStoneSlot) = {40, 50};
    Entry(16 + kCreature) = {100, 20};
    Entry(16 + kAnimal) = {30, 20};
    CClan* clan = world->GetClan(1);
    clan->kind = 2;
    world->CreateClanController(1);
    ctrl = dynamic_cast<CComputerPlayer*>(clan->controller.get());
    ASSERT_NE(ctrl, nullptr);
    for (CAiSettlement* s : ctrl->GetSettlementList())
      if (s->FindReadyStorehouse()) settlement = s;
    ASSERT_NE(settlement, nullptr);
  }
  // Planning turns of the clan, one frame apart each.
  void Turns(int n) {
    for (int i = 0; i < n; ++i) {
      world->SetFrameCounter(world->FrameCounter() + 1);
      ctrl->Update();
    }
  }
  CComputerPlayer* ctrl = nullptr;
  CAiSettlement* settlement = nullptr;
};

TEST_F(AiMarketTraderTest, TheComputerClanBuysWhatItsStorehouseLacksAndSellsWhatItHasTooMuchOf) {
  // Slot 1 has no item: it stays empty, so every refresh trades on the
  // refresh's marks alone and sells the stone above 5.
  Count(store, 1, kWoodSlot) = 0;
  Count(store, 1, kStoneSlot) = 9;
  Gold() = 1000;
  struct Good {
    int slot, code, buy, sell;
    int bought = 0, sold = 0;
  } goods[] = {{kWoodSlot, markettest::kWoodCode, 109, 91}, {kStoneSlot, markettest::kStoneCode, 43, 37}};
  for (int turn = 0; turn < 60; ++turn) {
    int held[2];
    for (int g = 0; g < 2; ++g) held[g] = world->GetStock(store, goods[g].code, 1);
    const int gold = Gold();
    Turns(1);
    int expected = gold;
    for (int g = 0; g < 2; ++g) {
      const int change = world->GetStock(store, goods[g].code, 1) - held[g];
      ASSERT_LE(std::abs(change), 1) << "one unit a slot a turn";
      if (change > 0) ++goods[g].bought, expected -= goods[g].buy;
      if (change < 0) ++goods[g].sold, expected += goods[g].sell;
    }
    ASSERT_EQ(Gold(), expected) << "turn " << turn;
  }
  EXPECT_GT(goods[0].bought, 0) << "wood bought";
  EXPECT_GT(goods[1].sold, 0) << "stone sold";
  for (const Good& g : goods) EXPECT_EQ(Entry(g.slot).stock, 50 - g.bought + g.sold) << g.slot;

  CAiBuilding* record = settlement->FindReadyStorehouse();
  ASSERT_NE(record, nullptr);
  ASSERT_NE(record->goal, nullptr);
  EXPECT_EQ(record->goal->Kind(), 18);
  EXPECT_EQ(record->required[kStoneSlot], settlement->StockTarget(kStoneSlot));
  EXPECT_EQ(record->weightA, 1.0f);
}

// The clan's own trader is not run here: a trader of the test's takes the
// storehouse and plans with flags the test sets.
TEST_F(AiMarketTraderTest, ShortOfGoldItSellsAndSendsACreatureInThenBuysTheCreatureItWants) {
  CAiMarketTrader trader(settlement);
  CAiBuilding* record = AiBuildingOf(store->mailbox.get());
  ASSERT_NE(record, nullptr);
  auto turn = [&] {
    record->UpdateNeeds();  // the storehouse's stock as the economic step reads it
    trader.Plan();
    if (trader.StorehouseGoal()) trader.StorehouseGoal()->Update();
  };
  turn();  // the storehouse goal is made
  turn();  // and finds the storehouse
  ASSERT_TRUE(trader.StorehouseGoal()->IsReady());
  ASSERT_EQ(trader.CreatureType(1), kCreature) << "category 3";
  ASSERT_EQ(trader.CreatureType(0), kAnimal) << "livestock";

  Count(store, 1, kStoneSlot) = 9;
  Gold() = 50;
  settlement->wantsCreature = 1;
  settlement->CategoryWant(3) = 5.0f;
  turn();
  EXPECT_EQ(trader.PurchaseCategory(), 3);
  EXPECT_EQ(settlement->needsFunds, 1) << "109 a creature, 50 gold";
  EXPECT_EQ(Gold(), 50);
  CEnterGoal* enter = trader.EnterGoal();
  ASSERT_NE(enter, nullptr);
  EXPECT_EQ(enter->Mask(), 1u << 31) << "one unit of category 3: nobody is sold";
  EXPECT_FLOAT_EQ(enter->Priority(), 15.0f);
  EXPECT_EQ(enter->Wanted(), 1);

  // Short of gold, it sells a stone; a creature went in: it is sold, the
  // enter goal ends, and the gold now buys the creature wanted, which comes
  // out of the storehouse.
  store->store.creatures[size_t(kAnimal)] = 1;
  const int market = Entry(16 + kAnimal).stock;
  const int before = world->GetClan(1)->creatures.Count();
  turn();
  EXPECT_EQ(Entry(16 + kAnimal).stock, market + 1);
  EXPECT_EQ(Gold(), 50 + 37 + 28 - 109) << "a stone at 37, the animal at 28, the creature at 109";
  EXPECT_EQ(trader.EnterGoal(), nullptr);
  EXPECT_EQ(settlement->wantsCreature, 0);
  EXPECT_EQ(settlement->needsFunds, 0);
  EXPECT_EQ(store->store.creatures[size_t(kCreature)], 0) << "brought out";
  EXPECT_EQ(world->GetClan(1)->creatures.Count(), before + 1);

  // At the unit limit only livestock may be bought: nothing is, and the
  // need for funds ends.
  settlement->wantsCreature = 1;
  settlement->atUnitLimit = 1;
  settlement->needsFunds = 1;
  const int gold = Gold();
  turn();
  EXPECT_EQ(trader.PurchaseCategory(), -1);
  EXPECT_EQ(settlement->needsFunds, 0);
  EXPECT_EQ(trader.EnterGoal(), nullptr);
  EXPECT_EQ(Gold(), gold + 37) << "a stone sold, no creature bought";

  // Too many females: the enter goal keeps the sale going at 3 x 50.
  settlement->surplusFemales = 1;
  turn();
  ASSERT_NE(trader.EnterGoal(), nullptr);
  EXPECT_FLOAT_EQ(trader.EnterGoal()->Priority(), 150.0f);
}

}  // namespace
