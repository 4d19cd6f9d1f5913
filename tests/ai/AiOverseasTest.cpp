// Computer clans over the sea: which enemy settlement a clan picks when one
// lies on its own island and one across the water, when the expedition
// clock lets it attack at all, and how an expedition across the water takes
// its transports, fills them in crews and lets its command fight by renown.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ai/AiExpedition.h"
#include "ai/AiParams.h"
#include "ai/AiRecord.h"
#include "ai/AiSettlement.h"
#include "ai/AiTables.h"
#include "ai/PlayerCtrl.h"
#include "ai/WorldAccess.h"
#include "behaviour/AgentNode.h"
#include "data/TypeTable.h"
#include "tests/support/WorldInstall.h"
#include "tests/support/WorldInstallMaps.h"
#include "world/Clan.h"
#include "world/GameMap.h"
#include "world/GameObject.h"
#include "world/WorldBuilder.h"

using testsupport::WorldInstall;

namespace {

// Two islands of 12 x 14 tiles, four tiles of sea between them.
const std::vector<std::string>& Isles() {
  static const std::vector<std::string> rows = [] {
    std::vector<std::string> r(16, std::string(32, '~'));
    for (int y = 1; y <= 14; ++y)
      for (int x = 1; x <= 30; ++x)
        if (x <= 12 || x >= 19) r[size_t(y)][size_t(x)] = '.';
    return r;
  }();
  return rows;
}

// Clan 1 (computer) and clan 0 (a person) on the west island, clan 2
// (computer) on the east one; each clan's one building is its home.
class AiOverseasTest : public ::testing::Test {
 protected:
  static constexpr int kWestX = 16, kWestY = 24;      // clan 1
  static constexpr int kPersonX = 36, kPersonY = 44;  // clan 0
  static constexpr int kEastX = 100, kEastY = 24;     // clan 2

  void Build(int units) {
    world = testsupport::BuildTextWorld(Isles());
    ASSERT_NE(world, nullptr);
    const struct {
      int clan, x, y, kind;
    } homes[] = {{0, kPersonX, kPersonY, 0}, {1, kWestX, kWestY, 2}, {2, kEastX, kEastY, 2}};
    for (const auto& h : homes) {
      CGameObject* home = Place(WorldInstall::kBuilding, h.x, h.y, h.clan);
      ASSERT_NE(home, nullptr) << "clan " << h.clan;
      world->GetClan(h.clan)->kind = uint8_t(h.kind);
      world->GetClan(h.clan)->home = home;
    }
    for (int i = 0; i < units; ++i)
      ASSERT_NE(Place(WorldInstall::kSmallCreature, 8 + 4 * (i % 8), 36 + 4 * (i / 8), 1), nullptr) << i;
    for (int c = 0; c < 3; ++c) world->CreateClanController(c);
    computer = static_cast<CComputerPlayer*>(world->GetClan(1)->controller.get());
    ASSERT_NE(computer, nullptr);
    ASSERT_TRUE(computer->IsComputer());
    ASSERT_EQ(computer->GetSettlementList().size(), 1u);
    west = computer->GetSettlementList().front();
    ASSERT_EQ(int(west->Units().size()), units);
    ASSERT_EQ(world->GetClan(0)->controller->GetSettlementList().size(), 1u);
    ASSERT_EQ(world->GetClan(2)->controller->GetSettlementList().size(), 1u);
    ASSERT_EQ(west->GetZoneLink(kEastX, kEastY), 1) << "the islands share the sea";
    ASSERT_EQ(west->GetZoneLink(kPersonX, kPersonY), 0);
  }
  CGameObject* Place(int type, int x, int y, int clan) {
    CGameObject* o = CWorldBuilder(*world).Place(type, x, y, 1, clan);
    if (o && !o->mailbox) o->mailbox = std::make_unique<CAgentNode>(o);
    return o;
  }
  // A finished transport of clan 1 on the west island's east shore.
  CAiBuilding* Transport(int aiType, int y) {
    CGameObject* o = Place(WorldInstall::kBuilding, 48, y, 1);
    if (!o) return nullptr;
    // Finished as the world reads it: the record asks the world each time.
    o->pose = 0;
    if (const typedb::ObjectTypeDef* def = TypeTable_Instance()->Object(o->type))
      for (size_t i = 0; i < def->steps.size(); ++i)
        if (def->steps[i].flags & 2) {
          o->pose = typedb::kStepBase + int(i);
          break;
        }
    auto* record = new CAiBuilding(o->mailbox.get(), 3, aiType);  // the mailbox owns it
    record->constructionStep = 0;
    computer->AddTransport(record);
    return record;
  }
  // A clan eager to fight everyone, with the seasons under way.
  void Eager(float overseas, int clock) {
    world->MapCounters()[0] = 1;
    CAiParams& p = computer->Params();
    p.aggression = 1.0f;
    p.overseasPreference = overseas;
    p.raidWeight = 1.0f;
    p.expeditionClock = clock;
    for (int c : {0, 2}) {
      p.clanEnabled[size_t(c)] = 1;
      p.clanWeight[size_t(c)] = 1.0f;
    }
    computer->surplusSum = 100;
  }
  float ScoreOf(int clan) const {
    for (const CAiTarget& t : computer->targets)
      if (t.clan == clan) return t.score;
    ADD_FAILURE() << "no candidate of clan " << clan;
    return -1.0f;
  }

  WorldInstall install;
  std::unique_ptr<CGameMap> world;
  CComputerPlayer* computer = nullptr;
  CAiSettlement* west = nullptr;
};

TEST_F(AiOverseasTest, TheOverseasPreferencePicksTheIslandToAttack) {
  const struct Case {
    float preference;
    bool personScores, overseasScores;
    int attacked;  // the clan the expedition goes for
  } cases[] = {
      {0.04f, true, false, 0},
      {0.96f, false, true, 2},
      {0.5f, true, true, -1},  // both may be attacked: the better score wins
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.preference);
    Build(4);
    Eager(c.preference, 100000);
    computer->ChooseTargets();
    ASSERT_EQ(computer->targets.size(), 2u) << "one candidate per enemy settlement";
    EXPECT_EQ(ScoreOf(0) > 0.0f, c.personScores);
    EXPECT_EQ(ScoreOf(2) > 0.0f, c.overseasScores);
    for (const CAiTarget& t : computer->targets) EXPECT_EQ(t.source, west);
    const int best = computer->targets.front().clan;
    EXPECT_GE(computer->targets.front().score, computer->targets.back().score);
    if (c.attacked >= 0) EXPECT_EQ(best, c.attacked);
  }
}

TEST_F(AiOverseasTest, NoAttackUntilTheExpeditionClockHasRunPartOfTheWay) {
  // Aggression 1: the threshold falls from 1 at clock 0 to 0 at
  // 12000 / 1.1 frames; a raid worth less than 1 waits for part of it.
  const struct Case {
    int clock;
    bool attacks;
  } cases[] = {{0, false}, {100, false}, {10910, true}, {20000, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clock);
    Build(4);
    Eager(0.5f, c.clock);
    computer->ChooseTargets();
    ASSERT_FALSE(computer->targets.empty());
    for (const CAiTarget& t : computer->targets) EXPECT_EQ(t.score > 0.0f, c.attacks) << "clan " << t.clan;
  }
  // Before any season began no clan attacks and the clock starts again.
  Build(4);
  Eager(0.5f, 20000);
  world->MapCounters()[0] = 0;
  computer->ChooseTargets();
  for (const CAiTarget& t : computer->targets) EXPECT_EQ(t.score, 0.0f);
  EXPECT_EQ(computer->Params().expeditionClock, 0);
}

TEST_F(AiOverseasTest, AnExpeditionOverTheSeaTakesItsTransportsAndBoardsInCrewsOf14) {
  const struct Case {
    int units, kind;
    int crewTotal, transportCount;
    bool bigTaken;
    int smallTaken;
    std::vector<int> crews;  // passengers per ferry, in transport order
  } cases[] = {
      // Kinds other than 0 and 5 sail in the big transport, with small ones
      // only when one transport is not enough (then all free ones go).
      {1, 1, 2, 1, true, 0, {2}},
      {14, 1, 14, 1, true, 0, {14}},
      {15, 1, 14, 1, true, 0, {14}},
      {16, 1, 16, 2, true, 3, {14, 2, 0, 0}},
      {29, 1, 28, 2, true, 3, {14, 14, 0, 0}},
      // Kinds 0 and 5 take small transports only, every free one; one unit
      // more than full crews leaves no single unit for the last boat.
      {15, 0, 14, 1, false, 3, {13, 2, 0}},
      {29, 5, 28, 2, false, 3, {14, 14, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.units) + " units, kind " + std::to_string(c.kind));
    const int given = c.kind == 0 ? c.crewTotal + 1 : c.crewTotal;
    Build(given);
    CAiBuilding* big = Transport(10, 12);
    std::vector<CAiBuilding*> small;
    for (int y : {20, 28, 36}) small.push_back(Transport(9, y));
    ASSERT_NE(big, nullptr);
    for (CAiBuilding* s : small) ASSERT_NE(s, nullptr);

    computer->LaunchExpedition(west, AiTable_CategoryMask(4), c.units, 100, kEastX, kEastY, c.kind);
    ASSERT_EQ(computer->ExpeditionGoals().size(), 1u);
    CZoneExpeditionGoal* goal = computer->ExpeditionGoals().front();
    EXPECT_EQ(goal->ZoneLink(), 1);
    EXPECT_EQ(goal->Wanted(), c.units) << "over water: the count asked for";
    goal->Update();
    EXPECT_EQ(goal->CrewTotal(), c.crewTotal);
    EXPECT_EQ(goal->TransportCount(), c.transportCount);
    ASSERT_NE(goal->FirstTransport(), nullptr) << "enough transports: ready";
    EXPECT_EQ(goal->FirstTransport(), goal->Transports().front()) << "the last taken heads the list";
    EXPECT_EQ(goal->Wanted(), c.crewTotal);
    EXPECT_EQ(big->goal == goal, c.bigTaken);
    int smallTaken = 0;
    for (CAiBuilding* s : small) smallTaken += s->goal == goal;
    EXPECT_EQ(smallTaken, c.smallTaken);

    // The units join once the transports are ready and are handed on after
    // 111 updates: one ferry per transport.
    for (CAiUnit* u : std::vector<CAiUnit*>(west->Units().begin(), west->Units().end())) goal->AddUnit(u);
    for (int i = 0; i < 111 && !computer->ExpeditionGoals().empty(); ++i) goal->Update();
    ASSERT_TRUE(computer->ExpeditionGoals().empty());
    std::vector<int> crews;
    for (const CEmbarkGoal* ferry : computer->EmbarkGoals()) {
      crews.push_back(int(ferry->Working().size()));
      // Kind 0 brings units to the expedition's source, kind 1 to its
      // target, kind 5 to the goal's own point.
      EXPECT_EQ(ferry->DestX(), c.kind == 0 ? computer->sourceX : c.kind == 1 ? computer->targetX : kEastX);
      EXPECT_EQ(ferry->ExpeditionKind(), c.kind);
      EXPECT_EQ(ferry->Transport()->goal, ferry);
    }
    EXPECT_EQ(crews, c.crews);
  }
}

TEST_F(AiOverseasTest, TheCommandAcrossTheSeaSubduesOnlyAWeakerClanWithItsCapitalThere) {
  const struct Case {
    const char* what;
    float own, enemy;
    int x, y;  // the command's point
    int mode;
  } cases[] = {
      {"stronger, capital in the point's zone", 5.0f, 3.0f, kEastX, kEastY, 1},
      {"equal renown is not stronger", 5.0f, 5.0f, kEastX, kEastY, 3},
      {"weaker", 3.0f, 5.0f, kEastX, kEastY, 3},
      {"the capital lies across the sea from the point", 5.0f, 3.0f, kPersonX, kPersonY, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Build(1);
    world->GetClan(1)->renown = c.own;
    world->GetClan(2)->renown = c.enemy;
    CAiUnit* unit = west->Units().front();
    west->RemoveUnit(unit);
    auto command = std::make_unique<CCommandGoal>(computer, c.x, c.y, 3, 2);
    command->AddUnit(unit);
    command->Update();
    EXPECT_EQ(command->Mode(), c.mode);
  }
}

TEST_F(AiOverseasTest, ASettlementFoundAcrossTheSeaAfterTheStartSendsItsUnitsHomeOnce) {
  Build(2);
  computer->running = 1;
  CGameObject* stray = Place(WorldInstall::kSmallCreature, 96, 48, 1);
  ASSERT_NE(stray, nullptr);
  computer->AddUnit(new CAiUnit(stray->mailbox.get()));  // the mailbox owns it
  ASSERT_EQ(computer->GetSettlementList().size(), 2u);
  CAiSettlement* lost = computer->GetSettlementList().back();
  ASSERT_TRUE(computer->IsLost(lost));
  computer->Update();
  ASSERT_EQ(computer->ExpeditionGoals().size(), 1u);
  const CZoneExpeditionGoal* help = computer->ExpeditionGoals().front();
  EXPECT_EQ(help->Settlement(), lost);
  EXPECT_EQ(help->ExpeditionKind(), 3);
  EXPECT_EQ(help->UnitCount(), 1);
  EXPECT_EQ(help->TargetX(), west->CentreX());
  EXPECT_EQ(help->TargetY(), west->CentreY());
  EXPECT_EQ(help->ZoneLink(), 1) << "home lies across the sea";
  for (int i = 0; i < 3; ++i) computer->Update();
  EXPECT_EQ(computer->ExpeditionGoals().size(), 1u) << "help is sent once";
}

TEST_F(AiOverseasTest, AScenarioRallyWaitsUntilEverySettlementWasPlanned) {
  Build(4);
  CGameObject* stray = Place(WorldInstall::kSmallCreature, 96, 48, 1);
  computer->AddUnit(new CAiUnit(stray->mailbox.get()));  // the mailbox owns it
  ASSERT_EQ(computer->GetSettlementList().size(), 2u);
  computer->rallyPending = 1;
  computer->rallyX = kPersonX;
  computer->rallyY = kPersonY;
  // Two settlements: the rally goes out at the update after the third plan.
  for (int update = 1; update <= 4; ++update) {
    SCOPED_TRACE(update);
    computer->Update();
    EXPECT_EQ(computer->planCount, update);
    EXPECT_EQ(computer->expeditionMode != 0, update == 4);
    EXPECT_EQ(computer->rallyPending != 0, update < 4);
  }
  EXPECT_EQ(computer->targetX, kPersonX);
  EXPECT_EQ(computer->targetClan, -1);
}

}  // namespace
