// The fight demonstration on the sample set's fight maps, run by the
// headless runner as `orlo-sim MAP --seed S --orders FILE --hash-every 1`:
// two runs print the same lines, and the world, watched each frame, shows
// blows on their hit frames, parries and counters, the fallen lying then
// removed, renown moved by the rule, arrows that kill and the mage's mana;
// on the coast a boat is sunk and a boat lands.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <map>
#include <set>

#include "platform/File.h"
#include "platform/Paths.h"
#include "tests/sim/FightWatch.h"
#include "tests/sim/SampleMapTest.h"
#include "tests/sim/SimFixture.h"
#include "tools/sample/FightMaps.h"
#include "tools/sample/SampleCatalog.h"

namespace {

using namespace sample::fightmap;
using simtest::FightWatch;
using simtest::RunSim;

// The frame hooks of later work the fights may reach, each counted; any
// other counted stand-in is a path the fights were not to take.
const std::set<std::string> kAllowedStubs = {
    "InitAnimals",     "FreeAnimals",        "FreeGeneticTable",  "FreeQuadTrees",       "IsSeaAnimal",
    "IsSeaMonster",    "IsSerpentKind",      "IsSharkKind",       "MiniMap.ApplyFog",    "MiniMap.MarkShape",
    "StepSeasonClock", "UpdateAnimals",      "UpdateTerrainMode", "FindSelectedInGroup", "MiniMap.SaveTerrain",
    "RevealForClan",   "UpdateAllClansSight"};

void ExpectOnlyAllowedStubs() {
  for (const std::string& name :
       std::set<std::string>(CGameMap::StubSequence().begin(), CGameMap::StubSequence().end()))
    EXPECT_TRUE(kAllowedStubs.count(name)) << "the fight reached " << name;
  // Seams the issues of computer players, production and network play
  // build: none is on a single player's fight.
  EXPECT_EQ(CGameMap::StubCalls("MergeClanInto"), 0);
  EXPECT_EQ(CGameMap::StubCalls("SendMarkCommand"), 0);
  EXPECT_EQ(taskseam::StubCalls("RemoveAgentUnits"), 0);
  EXPECT_EQ(taskseam::StubCalls("PlannerAim"), 0);
}

// A watch steps with every frame of a run; a run that ends well writes
// nothing to its error stream and reaches only the allowed stand-ins.
class SimFight : public simtest::SampleMapTest {
 protected:
  // The run with the watch, the stand-ins counted from zero.
  template <class Watch>
  static simtest::RunResult RunWatched(sim::Options o, Watch& watch) {
    o.onFrame = [&](CGameMap& world, int64_t frame) { watch.Step(world, frame); };
    ResetSeams();
    return RunSim(o);
  }
  static void ExpectEndedWell(const simtest::RunResult& run) {
    ASSERT_EQ(run.status, sim::kExitOk) << run.err;
    EXPECT_EQ(run.err, "");
    ExpectOnlyAllowedStubs();
  }
  // A plain run, then one watched: they print the same `lines` lines.
  template <class Watch>
  static void ExpectAlikeTwice(const sim::Options& o, Watch& watch, size_t lines) {
    const auto plain = RunSim(o);
    const auto watched = RunWatched(o, watch);
    ASSERT_NO_FATAL_FAILURE(ExpectEndedWell(plain));
    EXPECT_EQ(simtest::Lines(plain.out).size(), lines);
    EXPECT_EQ(watched.out, plain.out) << "the watch changed the run, or two runs differ";
  }
  static FightWatch ArrowWatch() {
    FightWatch watch;
    watch.arrowType = sample::ids::kArrow;
    return watch;
  }
};

// Blows land on their hit frame only; parries, counters and arrows; the
// fallen lie, then go; renown moves by the rule.
void ExpectBlowsDeathsRenownAndArrows(const FightWatch& watch) {
  EXPECT_GT(watch.blows, 20);
  EXPECT_EQ(watch.blowsOffFrame, 0);
  EXPECT_EQ(watch.otherHits, 0);
  EXPECT_GT(watch.arrowHits, 0);
  // The fallen: down (129 + d), then a corpse (89 + d), gone once its frame
  // counter passes 200; one finished off while down keeps the count it had.
  ASSERT_GE(watch.deaths.size(), 3u);
  int down = 0, shot = 0;
  for (const FightWatch::Death& d : watch.deaths) {
    SCOPED_TRACE("object " + std::to_string(d.id));
    down += d.down;
    shot += d.shot;
    EXPECT_TRUE(d.lying);
    if (d.gone < 0) continue;
    EXPECT_GE(d.gone - d.frame + d.count, 200);
    EXPECT_LE(d.gone - d.frame + d.count, 210);
  }
  EXPECT_GT(down, 0);
  EXPECT_GT(shot, 0) << "no arrow killed";
  // Renown: the victim's value times the factor of the clans' renown; 2.9
  // while they are equal.
  ASSERT_FALSE(watch.renownMoves.empty());
  EXPECT_EQ(watch.renownMisses, 0);
  EXPECT_FLOAT_EQ(watch.renownMoves.front().factor, 2.9f);
  for (const auto& m : watch.renownMoves) EXPECT_FLOAT_EQ(m.moved, m.expected);
}

// Parries, counters and finishing blows; the mage's spells at foes, its
// clan's mana spent and regained.
void ExpectParriesCountersAndSpells(const FightWatch& watch) {
  EXPECT_GT(watch.parries, 0);
  EXPECT_GT(watch.counters, 0);
  // Two heavy blows fell a warrior; its foe finishes it on frame 20.
  EXPECT_GT(watch.finishingBlows, 0);
  // The mage's spells: cast at the foe (never a friends' heal that would
  // raise its life), mana spent, then regained.
  EXPECT_GT(watch.spellTypes.size(), 1u) << "arrows and the mage's spell";
  EXPECT_EQ(watch.spellTypes.count(sample::ids::kHeal), 0u);
  EXPECT_EQ(watch.foesHealed, 0);
  EXPECT_GT(watch.spellHits, 0) << "the mage's spell took no life";
  size_t spent = 0;
  for (size_t i = 1; i < watch.mana.size() && !spent; ++i)
    if (watch.mana[i] < watch.mana[i - 1]) spent = i;
  EXPECT_GT(spent, 0u) << "no mana was spent";
  bool regained = false;
  for (size_t i = spent + 1; i < watch.mana.size(); ++i) regained = regained || watch.mana[i] > watch.mana[i - 1];
  EXPECT_TRUE(regained);
}

TEST_F(SimFight, TheFightMapShowsBlowsDeathsRenownAndArrowsAndRunsAlikeTwice) {
  FightWatch watch = ArrowWatch();
  ASSERT_NO_FATAL_FAILURE(ExpectAlikeTwice(Options(kFightMap, kFightOrders, kFightSeed, 900), watch, 902));
  ExpectBlowsDeathsRenownAndArrows(watch);
}

// Warriors that stand and watch parry the blows they see coming and strike
// back; the mage, within sight of a foe, casts on it and its clan's mana
// comes back from the wood beside it.
TEST_F(SimFight, TheFightMapShowsParriesCountersAndTheMagesMana) {
  FightWatch watch = ArrowWatch();
  ASSERT_EQ(RunWatched(Options(kFightMap, kFightOrders, kFightSeed, 900), watch).status, sim::kExitOk);
  ExpectParriesCountersAndSpells(watch);
}

// What the coast map shows, frame by frame: the war boat's hits and
// sinking, its cargo on the water, its crew's fate, and the foe's boat
// landing and unloading.
struct CoastWatch {
  int boatHits = 0, crewHits = 0;
  int64_t sunk = -1, boatGone = -1;
  int sinkingPose = -1, boatDirection = -1;
  std::set<int> cargo;                  // cargo objects seen on the water
  std::set<int> swam, landed, drowned;  // crew members
  int drownedRemains = 0;               // remains of the drowned type seen
  int64_t theirLanding = -1, unloaded = -1;
  int landingPose = -1;
  std::map<int, int> lives;
  bool trace = std::getenv("ORLO_FIGHT_TRACE") != nullptr;

  void Step(CGameMap& w, int64_t frame) {
    const CGameObject* boat = w.GetObjectById(kWarBoat);
    if (boat && boat->type == sample::ids::kLongship) {
      boatDirection = CGameMap::GetObjectDirection(boat);
      if (lives.count(kWarBoat) && boat->life < lives[kWarBoat]) ++boatHits;
      lives[kWarBoat] = boat->life;
      if (sunk < 0 && boat->life == 0 && boat->pose == 89 + boatDirection) {
        sunk = frame;
        sinkingPose = boat->pose;
      }
    } else if (sunk >= 0 && boatGone < 0) {
      boatGone = frame;
    }
    for (int id : kCrew) {
      const CGameObject* c = w.GetObjectById(id);
      if (!c || c->type != sample::ids::kFighter) {
        if (swam.count(id) && !landed.count(id)) drowned.insert(id);
        continue;
      }
      if (lives.count(id) && c->life < lives[id] && c->container && c->container->id == kWarBoat) ++crewHits;
      lives[id] = c->life;
      if (c->stateFlags & kObjWater) swam.insert(id);
      if (swam.count(id) && !(c->stateFlags & kObjWater) && !c->container && c->life > 0) landed.insert(id);
    }
    for (int id = 0; id < 200; ++id)
      if (const CGameObject* o = w.GetObjectById(id)) {
        if (o->type >= sample::ids::kWoodGood && o->type <= sample::ids::kPlanksGood) cargo.insert(id);
        if (o->type == sample::ids::kDrowned && !seenRemains.count(id)) {
          seenRemains.insert(id);
          ++drownedRemains;
        }
      }
    const CGameObject* theirs = w.GetObjectById(kTheirBoat);
    if (theirs && theirLanding < 0 && theirs->pose >= 182 && theirs->pose < 190) {
      theirLanding = frame;
      landingPose = theirs->pose;
    }
    if (theirLanding >= 0 && unloaded < 0) {
      bool all = true;
      for (int id : kTheirPassengers) {
        const CGameObject* p = w.GetObjectById(id);
        all = all && p && !p->container && !(p->stateFlags & (kObjWater | kObjInContainer));
      }
      if (all) unloaded = frame;
    }
    if (trace && frame % 50 == 0)
      std::printf(
          "%lld: boat hits %d crew hits %d sunk %lld gone %lld cargo %zu swam %zu landed %zu drowned %zu "
          "their landing %lld unloaded %lld\n",
          (long long)frame, boatHits, crewHits, (long long)sunk, (long long)boatGone, cargo.size(), swam.size(),
          landed.size(), drowned.size(), (long long)theirLanding, (long long)unloaded);
    if (trace && frame % 50 == 0)
      for (int id : kCrew)
        if (const CGameObject* c = w.GetObjectById(id))
          std::printf("  crew %d type %d at %d,%d life %d pose %d water %d container %d\n", id, c->type, c->x, c->y,
                      c->life, c->pose, (c->stateFlags & kObjWater) != 0, c->container ? int(c->container->id) : -1);
  }
  std::set<int> seenRemains;
};

// The war boat struck, sunk, its cargo afloat and its crew ashore or
// drowned; the foe's boat landed and unloaded.
void ExpectSinkingAndLanding(const CoastWatch& watch) {
  // Arrows strike the boat, and now and then one of its crew.
  EXPECT_GT(watch.boatHits, watch.crewHits);
  EXPECT_GT(watch.crewHits, 0);
  // It sinks (89 + its direction), its cargo floats, and it is gone after
  // its delay.
  EXPECT_GE(watch.sunk, 0) << "the boat did not sink";
  EXPECT_EQ(watch.sinkingPose, 89 + watch.boatDirection);
  EXPECT_GT(watch.boatGone, watch.sunk);
  EXPECT_FALSE(watch.cargo.empty());
  // Its crew swims: each reaches the shore or drowns, leaving remains.
  EXPECT_EQ(watch.swam.size(), std::size(kCrew));
  EXPECT_EQ(watch.landed.size() + watch.drowned.size(), std::size(kCrew));
  EXPECT_EQ(watch.drownedRemains, int(watch.drowned.size()));
  // The foe's boat comes alongside the beach (182 + heading) and unloads.
  EXPECT_GE(watch.theirLanding, 0) << "the foe's boat did not land";
  EXPECT_GE(watch.landingPose, 182);
  EXPECT_LT(watch.landingPose, 190);
  EXPECT_GT(watch.unloaded, watch.theirLanding) << "its passengers stayed aboard";
}

TEST_F(SimFight, TheCoastMapSinksABoatAndLandsAnotherAlikeTwice) {
  CoastWatch watch;
  ASSERT_NO_FATAL_FAILURE(ExpectAlikeTwice(Options(kCoastMap, kCoastOrders, kCoastSeed, 1500), watch, 1502));
  ExpectSinkingAndLanding(watch);
}

// The demonstration does not hang on one seed: every mechanic has several
// chances, spaced apart, so each shows on other seeds too (a change that
// moves one synchronised draw elsewhere must not lose it). A few seeds run
// here; tools/fight-seeds.sh runs the disabled sweep over seeds 1 to 12.
// The coast has one sinking: whether it leaves cargo (none one time in
// twenty) and whether an arrow finds its crew first (one in four) are that
// sinking's chances, so some seeds of the sweep miss one of them.
class SimFightSeeds : public SimFight, public testing::WithParamInterface<int> {};

TEST_P(SimFightSeeds, TheFightMapShowsEveryMechanic) {
  FightWatch watch = ArrowWatch();
  ASSERT_NO_FATAL_FAILURE(
      ExpectEndedWell(RunWatched(Options(kFightMap, kFightOrders, uint32_t(GetParam()), 900), watch)));
  ExpectBlowsDeathsRenownAndArrows(watch);
  ExpectParriesCountersAndSpells(watch);
  if (watch.trace)
    std::printf("seed %d: blows %d parries %d counters %d finishing %d arrows %d spells %d deaths %zu\n", GetParam(),
                watch.blows, watch.parries, watch.counters, watch.finishingBlows, watch.arrowHits, watch.spellHits,
                watch.deaths.size());
}

TEST_P(SimFightSeeds, TheCoastMapSinksABoatAndLandsAnother) {
  CoastWatch watch;
  ASSERT_NO_FATAL_FAILURE(
      ExpectEndedWell(RunWatched(Options(kCoastMap, kCoastOrders, uint32_t(GetParam()), 1500), watch)));
  ExpectSinkingAndLanding(watch);
}

INSTANTIATE_TEST_SUITE_P(SomeSeeds, SimFightSeeds, testing::Values(1, 4, 9));
INSTANTIATE_TEST_SUITE_P(DISABLED_EverySeed, SimFightSeeds, testing::Range(1, 13));

}  // namespace
