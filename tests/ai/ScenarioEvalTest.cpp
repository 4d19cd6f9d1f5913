// Trigger evaluation and the consequences on a world: latches, clans,
// variables, the timer, zones, gifts, merges, messages and level ends.
#include <gtest/gtest.h>

#include <map>

#include "ai/PlayerCtrl.h"
#include "ai/Scenario.h"
#include "ai/ScenarioBlock.h"
#include "ai/ScenarioPool.h"
#include "ai/ScenarioSeams.h"
#include "tests/world/StockSupport.h"

using testsupport::WorldInstall;

namespace {

// A report amount that any value matches.
constexpr int kAny = -999;

class ScenarioEvalTest : public stocktest::StockTest {
 protected:
  // Binds the text form's block and notes where each trigger lies.
  void Bind(const std::string& text) {
    scenario::CScenarioPool pool;
    ASSERT_EQ(pool.LoadText(text), "");
    ASSERT_EQ(world->Scenario().Bind(pool.BuildBlock()), "");
    at_.clear();
    const auto& b = world->Scenario().Block();
    for (int clan = 0; clan < 16; ++clan)
      scenario::ForEachTrigger(b, clan, [&](int32_t, size_t t) { at_[scenario::ReadInt(&b[t])] = t; });
    Scenario_ResetStubCalls();
  }
  void Report(int clan, int type, int subject = 0, int code = 0, int amount = 0) {
    Scenario_NotifyEvent(*world, clan, type, subject, code, amount);
  }
  bool Fired(int number) const { return scenario::ReadInt(&world->Scenario().Block()[at_.at(number)]) == -1; }
  int Holds(int number, size_t condition) const {
    const auto& b = world->Scenario().Block();
    return b[scenario::PartsOf(b, at_.at(number)).conditions.at(condition)];
  }
  bool Marked(int clan, int cell) const { return world->ChangeCell(clan, cell) == cell; }

  std::map<int, size_t> at_;
};

TEST_F(ScenarioEvalTest, LatchesFireOnTheSecondReportAndConcernOnlyTheirClan) {
  // 1: timer >= 2 and one unit of clan 0 in zone 1 -> victory;
  // 2: clan 3's gold at least 1000 and timer >= 50 (never fires here);
  // 3: clan 4's gold at least 1000, same.
  Bind(
      "T,0,1,0,3,2\nT,0,1,0,6,0,1,1\nT,0,1,1,11\n"
      "T,1,2,0,2,3,19,0,1000\nT,1,2,0,3,50\nT,1,2,1,10\n"
      "T,1,3,0,2,4,19,0,1000\nT,1,3,0,3,50\nT,1,3,1,10\n\nZ,1,10,10,20,20\n");
  Report(-1, 3);
  Report(-1, 3);
  EXPECT_EQ(Holds(1, 0), 1);
  EXPECT_EQ(Holds(1, 1), 0);
  EXPECT_FALSE(Marked(0, 46));
  Scenario_CountZoneEntry(*world, 0, 5, 5, 12, 12);
  EXPECT_EQ(world->Scenario().ZoneCounter(1, 0), 1);
  Report(0, 6, 0);
  EXPECT_TRUE(Fired(1));
  EXPECT_TRUE(Marked(0, 46));
  // Clan 3's gold: 1200 holds, 900 falls back; a report for clan 5 does
  // not concern clan 4's condition.
  struct Step {
    int subject, amount, clan3, clan4;
  };
  const Step steps[] = {{3, 1200, 1, 0}, {4, 1500, 1, 1}, {3, 900, 0, 1}, {5, 0, 0, 1}, {4, 999, 0, 0}};
  for (const Step& s : steps) {
    Report(-1, 2, s.subject, 19, s.amount);
    EXPECT_EQ(Holds(2, 0), s.clan3) << s.subject << " " << s.amount;
    EXPECT_EQ(Holds(3, 0), s.clan4) << s.subject << " " << s.amount;
  }
  EXPECT_FALSE(Fired(2) || Fired(3));
  EXPECT_EQ(world->Scenario().Timer(), 2);
}

TEST_F(ScenarioEvalTest, VariablesTimerAndFiredTriggers) {
  // Clan 0 waits for variable 1; clan 1 sets it at game start and waits for
  // it too. Clan 2: timer consequence 10 on a type-8 report. Clan 3:
  // victory at game start.
  Bind(
      "T,0,1,0,17,1\nT,0,1,1,10\n"
      "T,1,2,0,1\nT,1,2,1,17,1,1\n"
      "T,1,3,0,17,1\nT,1,3,1,11\n"
      "T,2,4,0,8,1\nT,2,4,1,3,10\n"
      "T,3,5,0,1\nT,3,5,1,11\n");
  Report(-1, 1);
  // Same clan in the same report; a clan already passed only at the next.
  EXPECT_TRUE(Fired(2) && Fired(3));
  EXPECT_FALSE(Fired(1));
  EXPECT_TRUE(Marked(1, 46));
  EXPECT_EQ(world->Scenario().Variable(1), 1);
  // Another clan's victory marks that clan's cell only.
  EXPECT_TRUE(Marked(3, 46));
  EXPECT_FALSE(Marked(0, 46));
  Report(-1, 5);
  EXPECT_TRUE(Fired(1));
  EXPECT_TRUE(Marked(0, 45));
  // The timer consequence sets 10, its own report makes it 11.
  Report(2, 8, 2, 24, 1);
  EXPECT_EQ(world->Scenario().Timer(), 11);
  // Fired triggers stay closed: a second game start runs nothing again.
  world->ClearChangeCell(1, 46);
  Report(-1, 1);
  Report(2, 8, 2, 24, 2);
  EXPECT_FALSE(Marked(1, 46));
  EXPECT_EQ(world->Scenario().Timer(), 11);
  const auto& reports = Scenario_StubEvents();
  EXPECT_EQ(std::count(reports.begin(), reports.end(), std::array<int, 5>{-1, 3, 0, 0, 0}), 1);
}

TEST_F(ScenarioEvalTest, ZoneEntriesCountAtTheFirstZoneWhoseBorderIsCrossed) {
  Bind("T,0,1,0,1\nT,0,1,1,11\n\nZ,1,0,0,5,5\nZ,2,3,3,8,8\nZ,3,-1,-1,-1,-1\n");
  struct Move {
    int fromX, fromY, toX, toY;
    int zone1, zone2;
  };
  const Move moves[] = {
      {1, 1, 4, 4, 0, 1},    // inside zone 1 into the overlap: zone 2 rises
      {9, 9, 4, 4, 1, 1},    // from outside both into the overlap: zone 1 only
      {4, 4, 9, 9, 0, 1},    // out of both: zone 1 first
      {4, 4, 7, 7, 0, 1},    // the overlap into zone 2 alone: zone 1, not below 0
      {7, 7, 20, 20, 0, 0},  // out of zone 2
  };
  for (const Move& m : moves) {
    Scenario_CountZoneEntry(*world, 2, m.fromX, m.fromY, m.toX, m.toY);
    EXPECT_EQ(world->Scenario().ZoneCounter(1, 2), m.zone1) << m.toX;
    EXPECT_EQ(world->Scenario().ZoneCounter(2, 2), m.zone2) << m.toX;
  }
  // Clans above 15 are not counted.
  Scenario_CountZoneEntry(*world, 16, 9, 9, 4, 4);
  EXPECT_EQ(world->Scenario().ZoneCounter(1, 15), 0);
}

TEST_F(ScenarioEvalTest, GiftsGoToTheNearerStoreAndGoldIsNotReported) {
  auto& step = const_cast<typedb::ObjectTypeDef*>(install.Types().Object(WorldInstall::kBuilding))->steps[0];
  step.flags |= typedb::kStepProduction;
  GiveBuildingFootprint();
  CGameObject* far = Put(WorldInstall::kBuilding, 48, 48, 153, 1);
  CGameObject* near = Put(WorldInstall::kBuilding, 24, 24, 153, 1);
  ASSERT_TRUE(far && near);
  // The clan's reference: its unit at (8, 4).
  for (ClanListNode* n = world->GetClan(1)->creatures.Head(); n; n = n->next) world->GetClan(1)->special = n->object;
  ASSERT_NE(world->GetClan(1)->special, nullptr);
  // Gold alone: changed, marked, not reported.
  Bind("T,1,1,0,1\nT,1,1,1,2,1,19,0,300\n");
  const int32_t gold = world->GetClan(1)->gold;
  Report(-1, 1);
  EXPECT_EQ(world->GetClan(1)->gold, gold + 300);
  EXPECT_TRUE(Marked(1, 19));
  EXPECT_EQ(Scenario_StubEvents().size(), 1u);  // the game start only
  Bind("T,1,1,0,1\nT,1,1,1,2,1,26,0,500\n");
  Report(-1, 1);
  EXPECT_EQ(world->GetStock(near, stocktest::kId + stocktest::kWood), 500);
  EXPECT_EQ(world->GetStock(far, stocktest::kId + stocktest::kWood), 0);
  EXPECT_EQ(Total(1, 0), 500);
  EXPECT_TRUE(Marked(1, 26));
  const auto& reports = Scenario_StubEvents();
  EXPECT_NE(std::find(reports.begin(), reports.end(), std::array<int, 5>{-1, 2, 1, 26, 500}), reports.end());
  // Nothing to store in: dropped.
  Bind("T,2,1,0,1\nT,2,1,1,2,2,26,0,500\n");
  Report(-1, 1);
  EXPECT_EQ(Total(2, 0), 0);
}

TEST_F(ScenarioEvalTest, MergesMessagesNextMapAndTheView) {
  Put(WorldInstall::kSmallCreature, 40, 40, 1, 4);
  world->CreateSurfaces(640, 480);
  Bind(
      "T,2,1,0,1\nT,2,1,1,7,4\nT,2,1,1,13,First\nT,2,1,1,13,Second\n"
      "T,2,1,1,14,..\\Secret.ter\nT,2,1,1,14,Level2.ter\nT,2,1,1,14,a/b.ter\nT,2,1,1,21,1\n"
      "\nZ,1,4,6,10,10\n");
  world->CentreViewOn(0, 0);
  Report(-1, 1);
  EXPECT_EQ(world->GetClan(2)->byte4, 1);
  const auto& reports = Scenario_StubEvents();
  auto has = [&](std::array<int, 5> r) { return std::find(reports.begin(), reports.end(), r) != reports.end(); };
  EXPECT_TRUE(has({2, 7, 4, 0, 1}));
  EXPECT_TRUE(has({-1, 2, 4, 20, 0}));
  EXPECT_TRUE(has({4, 9, 4, 0, 0}));  // and its kills
  EXPECT_EQ(world->GetClan(4)->allMembers.Count(), 0);
  // Two messages in one frame: the second shows, for ten seconds.
  EXPECT_EQ(world->ScenarioMessageText(), "Second");
  EXPECT_EQ(world->ScenarioMessageRemaining(), 10);
  // Only a bare file name becomes the next map.
  EXPECT_EQ(world->NextMapName(), "Level2.ter");
  // The view is centred on zone 1's middle (cell 7, 8) in map units.
  EXPECT_TRUE(world->TakeViewMoved());
  int x = 0, y = 0;
  world->GetViewCentre(&x, &y);
  EXPECT_NEAR(x, 28, 8);
  EXPECT_NEAR(y, 32, 8);
  // A zone whose middle lies off the map moves nothing.
  Bind("T,0,1,0,1\nT,0,1,1,21,1\n\nZ,1,1000000000,0,2100000000,4\n");
  Report(-1, 1);
  EXPECT_FALSE(world->TakeViewMoved());
}

TEST_F(ScenarioEvalTest, TheMessageCountsDownOnTheClockAndThenGoes) {
  world->CreateSurfaces(640, 480);
  world->CreateMessageFont("Arial", 9);
  world->StartScenarioMessage(0, "Ships sighted");
  EXPECT_EQ(world->DrawScenarioMessage(0, 5000), 1);  // first frame: the clock starts
  int now = 5000;
  for (int second = 1; second <= 10; ++second) {
    now += 999;
    EXPECT_EQ(world->DrawScenarioMessage(0, now), 1);
    EXPECT_EQ(world->ScenarioMessageRemaining(), 11 - second);
    ++now;
    EXPECT_EQ(world->DrawScenarioMessage(0, now), 1);
    EXPECT_EQ(world->ScenarioMessageRemaining(), 10 - second);
  }
  EXPECT_TRUE(world->IsScenarioMessageShown());
  EXPECT_EQ(world->DrawScenarioMessage(0, now + 1), 0);
  EXPECT_FALSE(world->IsScenarioMessageShown());
}

TEST_F(ScenarioEvalTest, ComputerPlayerSettingsReachTheClansController) {
  world->CreateClanController(1, 0);
  ASSERT_NE(world->GetClan(1)->controller, nullptr);
  AiParams_ResetCalls();
  Bind(
      "T,1,1,0,1\nT,1,1,1,18,12,40,3\nT,1,1,1,20,3,75\nT,1,1,1,22,1\nT,1,1,1,27,255\nT,1,1,1,24,2\n"
      "T,1,1,1,25,1\nT,1,1,1,28,255,60,1\nT,1,1,1,19,1\n"
      "T,2,2,0,1\nT,2,2,1,22,1\n\nZ,1,3,4,8,10\n");
  world->GetClan(2)->controller.reset();
  Report(-1, 1);
  const std::vector<AiSetting> expected = {{18, 12, 40, 3}, {20, 3, 75, 0},  {22, 1, 0, 0},    {27, 255, 0, 0},
                                           {24, 2, 0, 0},   {25, 20, 28, 0}, {28, 255, 1, 60}, {19, 5, 7, 0}};
  ASSERT_EQ(AiParams_Calls().size(), expected.size());  // clan 2 has no controller: nothing
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(AiParams_Calls()[i].clan, 1);
    EXPECT_EQ(AiParams_Calls()[i].setting, expected[i]) << i;
  }
}

TEST_F(ScenarioEvalTest, NestedReportsStopAtTheirDepth) {
  // Forty triggers, each firing on the timer and reporting it again.
  std::string text;
  for (int n = 1; n <= 40; ++n) text += "T,0," + std::to_string(n) + ",0,3,0\nT,0," + std::to_string(n) + ",1,3,-1\n";
  Bind(text);
  Report(-1, 3);
  // Each sets the timer to -1 and reports: the 33rd report deep is dropped,
  // the timer stays at -1 and the triggers after it wait.
  for (int n = 1; n <= 40; ++n) EXPECT_EQ(Fired(n), n <= scenario::kMaxReportDepth) << n;
  EXPECT_EQ(world->Scenario().Timer(), -1);
  EXPECT_EQ(Scenario_StubEvents().size(), 33u);
  Report(-1, 3);
  EXPECT_TRUE(Fired(40));
}

TEST_F(ScenarioEvalTest, TheLocalClanVariablesAreSetAtGameStart) {
  Bind("T,0,1,0,17,250\nT,0,1,1,11\n");
  world->GetClan(0)->kind = 3;
  world->GetClan(1)->kind = 3;
  world->GetClan(2)->kind = 0;
  world->FindLocalPlayerClan();
  for (int v = 240; v <= 250; ++v) EXPECT_EQ(world->Scenario().Variable(v), v == 242 ? 1 : 0) << v;
  Report(-1, 5);
  EXPECT_FALSE(Fired(1));
}

// Zone entries (type 6) are the walking tests' (a crossed cell), kills
// (types 4 and 9) the renown tests'.
TEST_F(ScenarioEvalTest, EveryReporterGivesItsReport) {
  // Clans 0-3 exist; clan 0 gets a store for its stock.
  auto& step = const_cast<typedb::ObjectTypeDef*>(install.Types().Object(WorldInstall::kBuilding))->steps[0];
  step.flags |= typedb::kStepProduction;
  GiveBuildingFootprint();
  CGameObject* store = Put(WorldInstall::kBuilding, 30, 30, 153, 0);
  ASSERT_NE(store, nullptr);
  Bind("T,0,1,0,1\nT,0,1,1,11\n");
  struct Row {
    const char* what;
    std::function<void()> act;
    std::array<int, 5> report;
  };
  const std::vector<Row> rows = {
      {"a stock changes", [&] { world->AddToStock(store, stocktest::kId + stocktest::kWood, 7); }, {-1, 2, 0, 26, 7}},
      {"an upgrade",
       [&] {
         Total(0, 4) = 10;
         world->ApplyClanUpgrade(0, stocktest::kIron);
       },
       {-1, 2, 0, 2, 1}},  // iron's melee category
      {"a command changes the gold",
       [&] { world->ApplyPlayerCommand(0, stocktest::kId + stocktest::kWood, 2, 2); },
       {-1, 2, 0, 19, kAny}},
      {"the building recount", [&] { world->RecountPlayerBuildings(0); }, {-1, 2, 0, 11, kAny}},
      {"a unit appears",
       [&] { world->CountNewUnit(Put(WorldInstall::kSmallCreature, 40, 8, 1, 0)); },
       {-1, 2, 0, 24, kAny}},
      {"the timer",
       [&] {
         world->SetFrameCounter(72014);
         world->StepFrame();
       },
       {-1, 3, 0, 0, 0}},
      {"statistics cleared", [&] { world->ResetClanStatistics(9); }, {9, 9, 9, 0, 0}},
      {"a merge", [&] { world->MergeClanInto(2, 3, 1); }, {2, 7, 3, 0, 1}},
  };
  for (const Row& r : rows) {
    Scenario_ResetStubCalls();
    r.act();
    const auto& reports = Scenario_StubEvents();
    const bool found = std::any_of(reports.begin(), reports.end(), [&](const std::array<int, 5>& e) {
      return std::equal(e.begin(), e.begin() + 4, r.report.begin()) && (r.report[4] == kAny || e[4] == r.report[4]);
    });
    EXPECT_TRUE(found) << r.what;
  }
}

}  // namespace
