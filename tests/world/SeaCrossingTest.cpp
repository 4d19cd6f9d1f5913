// Life at sea on the player-orders island (sample types, the sample tuning
// of the wild species): boarding a docked hull, creatures that swim where
// they stand in the sea, and the shark that takes a swimmer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ai/AiExpedition.h"
#include "ai/AiRecord.h"
#include "ai/AiSettlement.h"
#include "ai/AiTables.h"
#include "ai/PlayerCtrl.h"
#include "ai/WorldAccess.h"
#include "behaviour/AgentNode.h"
#include "data/AnimalCfg.h"
#include "data/Footprint.h"
#include "data/Pose.h"
#include "data/TypeTable.h"
#include "data/TypeTableRecords.h"
#include "platform/File.h"
#include "tests/ai/AiWorldFixture.h"
#include "tests/support/OrdersFixture.h"
#include "tests/support/TerrainPicture.h"
#include "tools/sample/SampleCatalog.h"
#include "world/Clan.h"
#include "world/GameMap.h"
#include "world/MapFile.h"
#include "world/OrderNode.h"
#include "world/TileTypes.h"
#include "world/WorldBuilder.h"

namespace {

using F = testsupport::OrdersFixture;
namespace ids = sample::ids;

constexpr int kNone = -1;
constexpr int kEmbark = 28;
constexpr int kFromPlayer = 0x8002;
constexpr int kMooredPose = 198, kLandingPose = 182;

// The fixture's art has no footprint for a longship moored or coming
// alongside (one footprint serves every pose of a heading): it gets two
// solid hull columns, where boarders reach it, and free cells ahead of them,
// where it lands its people heading east.
void GiveMooredFootprints() {
  static const int8_t kCells[16] = {1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0};
  for (int d = 0; d < 8; ++d)
    for (int pose : {kMooredPose + d, kLandingPose + d}) Footprint_Set(F::kLongshipType, pose, 8, 2, 0, 0, kCells);
}

// The sample tuning of the wild species, as the sample set writes it.
void WriteAnimalTuning(const F& install) {
  const auto nameOf = [](int) { return std::string("Beast"); };
  ASSERT_TRUE(platform::WriteWholeFile(install.Root() / "System" / "Animaux.cfg",
                                       animalcfg::Write(sample::SampleAnimalRows(), nameOf)));
}

class SeaCrossingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GiveMooredFootprints();
    WriteAnimalTuning(f);
    W().InitAnimals();
  }
  CGameMap& W() { return *f.World(); }
  CGameObject* O(int id) { return f.Object(id); }
  CGameObject* Put(int type, int x, int y, int clan, int direction = 0) {
    CGameObject* o = CWorldBuilder(W()).Place(type, x, y, direction + 1, clan);
    EXPECT_NE(o, nullptr) << "type " << type << " at " << x << ", " << y;
    return o;
  }
  void MoveTo(CGameObject* o, int x, int y) {
    W().MarkObjectRemoved(o);
    o->x = o->startX = int16_t(x), o->y = o->startY = int16_t(y);
    o->fineX = 16 * x, o->fineY = 16 * y;
    W().PlaceObjectInCell(o);
  }
  template <class Done>
  int RunUntil(Done done, int limit) {
    for (int i = 1; i <= limit; ++i) {
      W().RunFrame();
      if (done()) return i;
    }
    return -1;
  }
  const CTypeTable& Types() const { return *TypeTable_Instance(); }
  size_t CountOfTypes(std::initializer_list<int> types) {
    size_t n = 0;
    for (int id = 0; id < 4096; ++id)
      if (const CGameObject* o = W().GetObjectById(id))
        for (int t : types) n += o->type == t ? 1 : 0;
    return n;
  }

  F f;
};

// Where a creature stands decides whether it swims: the sea at once, the
// beach and the heath never; coming ashore it walks again.
TEST_F(SeaCrossingTest, ACreaturePlacedInTheSeaSwimsAndWalksAgainAshore) {
  const struct {
    int x, y;
    bool swims;
  } cases[] = {{100, 60, true}, {120, 20, true}, {89, 60, false}, {60, 60, false}, {4, 60, true}};
  for (const auto& c : cases) {
    CGameObject* o = Put(F::kPeasantType, c.x, c.y, 0);
    EXPECT_EQ((o->stateFlags & kObjWater) != 0, c.swims) << c.x << ", " << c.y;
  }
  CGameObject* swimmer = Put(F::kPeasantType, 96, 40, 0);
  ASSERT_TRUE(swimmer->stateFlags & kObjWater);
  // Idle in the water, it makes for the nearest land and walks there.
  const int frames = RunUntil([&] { return !(swimmer->stateFlags & kObjWater); }, 600);
  EXPECT_GT(frames, 0) << "still at sea at " << swimmer->x << ", " << swimmer->y;
  EXPECT_LT(swimmer->x, 92) << "ashore";
  EXPECT_GT(swimmer->life, 0);
}

// A worker that steps off the beach into the sea swims from that step on.
TEST_F(SeaCrossingTest, AWalkerThatStepsIntoTheSeaSwims) {
  CGameObject* worker = O(F::kWorker);
  MoveTo(worker, 91, 60);
  ASSERT_FALSE(worker->stateFlags & kObjWater);
  // One step east off the sand, as a walk's last byte, facing that way.
  W().SetObjectPose(worker, 1 + 1);
  worker->path.assign(1, uint8_t(1 | 0x80));
  CGameMap::SetPathIndex(worker, 0);
  worker->destX = 92, worker->destY = 60;
  for (int i = 0; i < 60 && !worker->path.empty(); ++i) W().StepAlongPath(worker, 2, 1);
  EXPECT_EQ(worker->x, 92);
  EXPECT_TRUE(worker->stateFlags & kObjWater);
  EXPECT_EQ(worker->shownGear, 0) << "it put its gear away";
}

// The pose a shark shows is chosen each frame from its own: a dive it began
// shows diving, then surfacing, then diving again; hunting it shows diving
// until it is upon its prey; a strike shows as it is. Its own pose, which
// its path and its fight steer, never changes for it.
TEST_F(SeaCrossingTest, ASharkShowsItsDiveApartFromItsMovingPose) {
  animalcfg::Row* row = const_cast<animalcfg::Row*>(W().Animals().RowOf(ids::kShark));
  ASSERT_NE(row, nullptr);
  (*row)[animalcfg::kDiveFrequency] = 0;  // no new dive is rolled here
  CGameObject* shark = Put(ids::kShark, 112, 40, F::kWildClan, 2);
  CGameObject* near = Put(F::kPeasantType, 114, 40, 0);
  CGameObject* far = Put(F::kPeasantType, 112, 52, 0);
  for (int i = 0; i < 40; ++i) W().StepFrame();
  const int now = W().FrameCounter(), d = 2;
  const struct {
    int pose;
    CGameObject* prey;
    int diveAgo;  // -1: no dive
    int shown;
    bool hidden;
  } cases[] = {
      {9 + d, nullptr, 3, 65 + d, false}, {9 + d, nullptr, 15, 57 + d, false}, {9 + d, nullptr, 30, 65 + d, false},
      {9 + d, nullptr, 33, 9 + d, true},  {9 + d, nullptr, -1, 9 + d, true},   {1 + d, near, -1, 57 + d, false},
      {9 + d, far, 3, 65 + d, false},     {41 + d, near, -1, 41 + d, false},
  };
  for (const auto& c : cases) {
    shark->pose = uint16_t(c.pose);
    shark->linked = c.prey;
    W().SetDiveStart(shark, c.diveAgo < 0 ? 0 : now - c.diveAgo);
    EXPECT_EQ(W().ChooseSeaPose(shark), c.shown) << c.pose << " dive " << c.diveAgo;
    EXPECT_EQ(shark->seaPose, c.shown);
    EXPECT_EQ(shark->pose, c.pose) << "its own pose stays";
    EXPECT_EQ((shark->selection & kSelHidden) != 0, c.hidden) << c.pose << " dive " << c.diveAgo;
  }
  // The world renews it every frame: a dive rolled every time shows at once.
  shark->linked = nullptr;
  shark->pose = uint16_t(1 + d);
  (*row)[animalcfg::kMoveFrequency] = 0;
  (*row)[animalcfg::kDiveFrequency] = 1;
  for (CGameObject* swimmer : {near, far}) W().MarkObjectRemoved(swimmer);  // no prey about
  W().RunFrame();
  EXPECT_EQ(W().DiveStart(shark), W().FrameCounter());
  W().RunFrame();
  EXPECT_EQ(W().DiveStart(shark), W().FrameCounter() - 1) << "not rolled again while it dives";
  EXPECT_EQ(shark->seaPose, 65 + CGameMap::GetObjectDirection(shark));
}

// The sea serpent goes for boats, not swimmers: it closes on the longship,
// takes one of its approach points and strikes from there (pose 41 + k,
// facing the boat).
TEST_F(SeaCrossingTest, ASeaSerpentGoesForTheBoatAndStrikesFromAnApproachPoint) {
  CGameObject* boat = O(F::kLongship);
  CGameObject* serpent = Put(ids::kSerpent, 112, 84, F::kWildClan, 7);
  CGameObject* swimmer = Put(F::kPeasantType, 114, 86, 0);
  const int frames = RunUntil([&] { return PoseKind(serpent->pose) == 5; }, 3000);
  ASSERT_GT(frames, 0) << "serpent at " << serpent->x << ", " << serpent->y << " pose " << serpent->pose;
  EXPECT_EQ(serpent->linked, boat);
  const int k = CGameMap::GetObjectDirection(serpent);
  int px = -1, py = -1;
  CGameMap::SerpentApproachPoint(boat, k, &px, &py);
  EXPECT_EQ(serpent->x, px);
  EXPECT_EQ(serpent->y, py);
  EXPECT_GT(swimmer->life, 0) << "never its prey";
}

// The serpent strikes bare-handed: the value of its jaws (its strike value
// above 1) makes its blows break the hull it reaches, down to the sinking.
TEST_F(SeaCrossingTest, ASeaSerpentThatReachesABoatBreaksItsHull) {
  CGameObject* boat = O(F::kLongship);
  ASSERT_TRUE(boat->passengers.empty() && boat->crew.empty()) << "every blow strikes the hull";
  CGameObject* serpent = Put(ids::kSerpent, 112, 84, F::kWildClan, 7);
  EXPECT_GT(W().GetStrikeValue(serpent), 1);
  int strikeFrame = -1, firstHarm = -1, blows = 0;
  int life = boat->life;
  const int frames = RunUntil(
      [&] {
        if (strikeFrame < 0 && PoseKind(serpent->pose) == 5) strikeFrame = W().FrameCounter();
        if (boat->life < life) {
          if (firstHarm < 0) firstHarm = W().FrameCounter();
          ++blows;
          life = boat->life;
        }
        return boat->life == 0;
      },
      6000);
  ASSERT_GT(strikeFrame, 0) << "serpent at " << serpent->x << ", " << serpent->y;
  ASSERT_GT(frames, 0) << "the longship still has " << int(boat->life) << " life after " << blows << " blows";
  EXPECT_GE(firstHarm, strikeFrame);
  EXPECT_GT(blows, 1) << "worn down blow by blow";
  EXPECT_EQ(PoseKind(boat->pose), PoseKind(89)) << "sinking";
  EXPECT_GT(serpent->life, 0);
}

// A boat docked as its hull building is boarded as the boat: the hull turns
// back into its boat, moored, and its boat type's places take the worker,
// who counts as aboard for the computer players' questions too.
TEST_F(SeaCrossingTest, BoardingADockedHullUsesItsBoatType) {
  CGameObject* boat = O(F::kLongship);
  MoveTo(boat, 92, 60);
  ASSERT_EQ(W().RestorePreviousPose(boat, 0), 1);
  ASSERT_GE(boat->type, ids::kFirstHull);
  ASSERT_LE(boat->type, ids::kLastHull);
  CGameObject* worker = O(F::kWorker);
  CGameObject* fighter = O(F::kFighters[0]);
  MoveTo(worker, 84, 58);
  MoveTo(fighter, 84, 64);
  for (CGameObject* u : {worker, fighter}) ASSERT_EQ(W().GiveOrder(kEmbark, u, boat, kNone, kNone, 0, kFromPlayer), 1);
  const int frames = RunUntil([&] { return worker->container && fighter->container; }, 400);
  ASSERT_GT(frames, 0) << "worker at " << worker->x << ", " << worker->y;
  EXPECT_EQ(boat->type, F::kLongshipType);
  EXPECT_EQ(PoseKind(boat->pose), 22) << "moored";
  EXPECT_EQ(boat->pose, kMooredPose + CGameMap::GetObjectDirection(boat));
  EXPECT_EQ(boat->CountPassengers() + boat->CountCrew(), 2);
  CWorldAccess access(&W());
  EXPECT_EQ(access.CountOccupants(boat), 2);
  for (CGameObject* u : {worker, fighter}) {
    EXPECT_EQ(u->container, boat);
    EXPECT_TRUE(u->stateFlags & kObjInContainer);
  }
}

// The shark: it finds a swimmer near it, closes in and bites once, through
// the world's hit path: the swimmer dies, counted out of its clan, and
// leaves no remains in the water; the shark lets go of it.
TEST_F(SeaCrossingTest, ASharkTakesASwimmerNearIt) {
  ASSERT_TRUE(W().IsSharkKind(Put(ids::kShark, 124, 124, F::kWildClan)));
  CGameObject* shark = Put(ids::kShark, 112, 40, F::kWildClan, 5);
  CGameObject* swimmer = Put(F::kPeasantType, 120, 40, 0);
  ASSERT_TRUE(swimmer->stateFlags & kObjWater);
  CClan* clan = W().GetClan(0);
  ASSERT_NE(clan, nullptr);
  const int people = clan->People();
  const size_t remainsBefore = CountOfTypes({ids::kDrowned, ids::kCarcass});
  bool seen = false;
  const int frames = RunUntil(
      [&] {
        seen = seen || shark->linked == swimmer;
        return swimmer->life == 0;
      },
      2000);
  ASSERT_GT(frames, 0) << "shark at " << shark->x << ", " << shark->y << ", swimmer at " << swimmer->x << ", "
                       << swimmer->y;
  EXPECT_TRUE(seen) << "the swimmer was its prey";
  EXPECT_TRUE(swimmer->stateFlags & kObjDying);
  EXPECT_EQ(shark->linked, nullptr);
  EXPECT_GT(shark->life, 0);
  EXPECT_EQ(clan->People(), people - 1);
  EXPECT_EQ(CountOfTypes({ids::kDrowned, ids::kCarcass}), remainsBefore) << "eaten whole";
}

// Two islands with a strip of sea between them, for computer clan 1 with a
// settlement on the west island, three warriors in it and a longship (its
// big transport) docked at the island's east shore.
class ExpeditionAtSeaTest : public ::testing::Test {
 protected:
  static constexpr int kCentre = 24, kShoreX = 52, kTargetX = 100, kTargetY = 60;
  void SetUp() override {
    GiveMooredFootprints();
    WriteAnimalTuning(install);
    world = std::make_unique<CGameMap>(128, 128, 0, nullptr, nullptr, 11);
    std::vector<std::string> rows(32, std::string(32, '~'));
    for (int ty = 2; ty < 30; ++ty)
      rows[size_t(ty)] = "~~s" + std::string(9, '.') + "s" + std::string(7, '~') + "s" + std::string(8, '.') + "s~~";
    ASSERT_TRUE(testsupport::PaintTerrainPicture(*world, rows));
    // The coasts that face the strait are shore, where boats land.
    int shore = -1;
    for (int t = 0; t < kTileTypeCount && shore < 0; ++t)
      if (const uint8_t* r = world->GetTileRecord(t); r && r[tilerec::kClass] == kTileClassShore) shore = t;
    ASSERT_GE(shore, 0);
    for (int ty = 2; ty < 30; ++ty)
      for (int tx : {12, 20}) ASSERT_TRUE(world->SetTileWord(tx, ty, uint32_t(shore)));
    world->BuildZones();
    ASSERT_NE(aitest::MakeClan(*world, 1, 2, F::kPeasantType, 8, 120), nullptr);
    world->CreateClanController(1);
    settlement = aitest::SettleClan(*world, 1, kCentre, kCentre);
    ASSERT_NE(settlement, nullptr);
    computer = static_cast<CComputerPlayer*>(world->GetClan(1)->controller.get());
    for (int i = 0; i < 3; ++i) {
      CGameObject* o = CWorldBuilder(*world).Place(F::kWarriorType, 44, 56 + 4 * i, 1, 1);
      ASSERT_NE(o, nullptr);
      units.push_back(o);
    }
    boat = CWorldBuilder(*world).Place(F::kLongshipType, kShoreX, 60, 2, 1);
    ASSERT_NE(boat, nullptr);
    ASSERT_EQ(world->RestorePreviousPose(boat, 0), 1) << "docked";
    transport = dynamic_cast<CAiBuilding*>(boat->mailbox->Fallback());
    ASSERT_NE(transport, nullptr);
    transport->aiType = 10;
    // A computer clan's big transport counts as built when it is moored:
    // its moored step is its working one.
    const auto* hull = TypeTable_Instance()->Object(boat->type);
    ASSERT_NE(hull, nullptr);
    const_cast<typedb::ObjectTypeDef*>(hull)->steps[0].flags |= typedb::kStepProduction;
    // And its warriors can row: they carry the longship's oars.
    const int oars = TypeTable_Instance()->GetBoatNavigation(F::kLongshipType);
    ASSERT_GT(oars, 0);
    auto* warrior = const_cast<typedb::CreatureTypeDef*>(TypeTable_Instance()->Creature(F::kWarriorType));
    ASSERT_NE(warrior, nullptr);
    warrior->inventory[size_t(oars)] = uint8_t(oars);
  }
  static CAiUnit* RecordOf(CGameObject* o) { return dynamic_cast<CAiUnit*>(o->mailbox->Fallback()); }
  // Launches the army's expedition over the sea and gathers its units:
  // they wait for the transport, then work for the goal 111 updates long.
  void Assemble() {
    // The army's target, as its plan chose it.
    computer->targetX = kTargetX, computer->targetY = kTargetY;
    computer->LaunchExpedition(settlement, kAiAllCategories, 3, 100, kTargetX, kTargetY, 1);
    ASSERT_EQ(computer->ExpeditionGoals().size(), 1u);
    CZoneExpeditionGoal* goal = computer->ExpeditionGoals().front();
    ASSERT_EQ(goal->ZoneLink(), 1) << "over the sea from " << goal->SourceX() << ", " << goal->SourceY() << " zone "
                                   << CWorldAccess(world.get()).GetZoneOfPoint(goal->SourceX(), goal->SourceY())
                                   << " to zone " << CWorldAccess(world.get()).GetZoneOfPoint(kTargetX, kTargetY);
    for (CGameObject* o : units) {
      ASSERT_NE(RecordOf(o), nullptr);
      goal->AddUnit(RecordOf(o));
    }
    for (int i = 0; i < 200 && !computer->ExpeditionGoals().empty(); ++i) computer->ExpeditionGoals().front()->Update();
    ASSERT_TRUE(computer->ExpeditionGoals().empty())
        << "assembled? transports " << goal->Transports().size() << " big sites " << goal->BigSites().size()
        << " record step " << transport->constructionStep << " goal " << (transport->goal == goal) << " transports "
        << computer->FindTransports(kCentre, kCentre, -1, 10).size();
    ASSERT_EQ(computer->EmbarkGoals().size(), 1u);
    EXPECT_EQ(computer->EmbarkGoals().front()->Transport(), transport);
  }

  F install;
  std::unique_ptr<CGameMap> world;
  CComputerPlayer* computer = nullptr;
  CAiSettlement* settlement = nullptr;
  std::vector<CGameObject*> units;
  CGameObject* boat = nullptr;
  CAiBuilding* transport = nullptr;
};

// The ferry boards the units on the docked longship, waits until they have
// all been seen aboard, sails across, lands them on the far shore and hands
// them to the army's command, which leads them on.
TEST_F(ExpeditionAtSeaTest, TheUnitsBoardSailAcrossAndGoOnToAttack) {
  Assemble();
  bool aboard = false, sailed = false;
  int frame = 0;
  for (; frame < 6000 && !computer->CommandGoal(); ++frame) {
    world->RunFrame();
    aboard = aboard || CWorldAccess(world.get()).CountOccupants(boat) == 3;
    if (!computer->EmbarkGoals().empty()) sailed = sailed || computer->EmbarkGoals().front()->Sailing();
  }
  ASSERT_NE(computer->CommandGoal(), nullptr)
      << "after " << frame << " frames: aboard " << aboard << ", sailing " << sailed << ", boat at " << boat->x << ", "
      << boat->y << " type " << boat->type << " pose " << boat->pose;
  EXPECT_TRUE(aboard);
  EXPECT_TRUE(sailed);
  EXPECT_TRUE(computer->EmbarkGoals().empty());
  EXPECT_EQ(transport->goal, computer->CommandGoal()) << "the army keeps the boat";
  EXPECT_EQ(computer->CommandGoal()->Working().size(), 3u);
  for (CGameObject* o : units) {
    EXPECT_EQ(o->container, nullptr);
    EXPECT_GT(o->x, 76) << "on the east island";
  }
}

// A unit that cannot take orders when the ferry boards (held where it
// stands, as a worker inside a building is) stays ashore and goes back to
// its settlement; the boat does not wait for it and sails with the others.
TEST_F(ExpeditionAtSeaTest, AUnitThatCannotBoardStaysAshoreAndTheBoatSailsWithoutIt) {
  Assemble();
  CGameObject* held = units[2];
  held->stateFlags |= kObjNoIdle;
  for (int frame = 0; frame < 6000 && !computer->CommandGoal(); ++frame) world->RunFrame();
  ASSERT_NE(computer->CommandGoal(), nullptr) << "the boat never sailed";
  EXPECT_EQ(computer->CommandGoal()->Working().size(), 2u);
  EXPECT_EQ(held->container, nullptr);
  EXPECT_LT(held->x, kShoreX) << "still on the west island";
  EXPECT_EQ(RecordOf(held)->Settlement(), settlement) << "back in its settlement";
  EXPECT_EQ(RecordOf(held)->Goal(), nullptr);
}

// A game saved while the longship casts off, sliding away from the shore,
// ends the slide where the running game does: the slide's end and the
// boat's place in it are kept.
TEST_F(ExpeditionAtSeaTest, ASaveWhileCastingOffEndsTheSlideWhereTheGameWould) {
  Assemble();
  int frame = 0;
  for (; frame < 4000 && !(PoseKind(boat->pose) == 21 && boat->animFrame == 10); ++frame) world->RunFrame();
  ASSERT_LT(frame, 4000) << "never cast off";
  const auto path = install.Root() / "CastingOff.ter";
  ASSERT_EQ(world->SaveMap(path.string().c_str()), kMapFileOk);
  auto loaded = std::make_unique<CGameMap>(32, 32, 0, nullptr, nullptr, 3);
  ASSERT_EQ(loaded->LoadMap(path.string().c_str()), kMapFileOk) << loaded->LoadError();
  CGameObject* again = loaded->GetObjectById(boat->id);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->fineX, boat->fineX);
  EXPECT_EQ(again->fineY, boat->fineY);
  for (int i = 0; i < 200 && PoseKind(boat->pose) == 21; ++i) {
    world->RunFrame();
    loaded->RunFrame();
  }
  ASSERT_NE(PoseKind(boat->pose), 21) << "the slide never ended";
  EXPECT_EQ(again->pose, boat->pose);
  EXPECT_EQ(std::pair(again->x, again->y), std::pair(boat->x, boat->y));
  EXPECT_EQ(std::pair(again->fineX, again->fineY), std::pair(boat->fineX, boat->fineY));
}

// A save with the longship at sea, the army aboard and a shark after a
// swimmer loads; two runs from it are alike frame by frame, and the
// expedition goes on to the far shore after loading.
TEST_F(ExpeditionAtSeaTest, ASaveAtSeaLoadsAndTwoRunsFromItAreAlike) {
  CGameObject* shark = CWorldBuilder(*world).Place(ids::kShark, 64, 100, 6, F::kWildClan);
  CGameObject* swimmer = CWorldBuilder(*world).Place(F::kPeasantType, 70, 104, 1, 0);
  ASSERT_TRUE(shark && swimmer);
  ASSERT_TRUE(world->IsSharkKind(shark));
  Assemble();
  int frame = 0;
  for (; frame < 4000; ++frame) {
    world->RunFrame();
    const CEmbarkGoal* ferry = computer->EmbarkGoals().empty() ? nullptr : computer->EmbarkGoals().front();
    if (ferry && ferry->Sailing() && !boat->path.empty() && boat->x > kShoreX + 8) break;
  }
  ASSERT_LT(frame, 4000) << "never at sea";
  ASSERT_EQ(CWorldAccess(world.get()).CountOccupants(boat), 3);
  const auto path = install.Root() / "AtSea.ter";
  ASSERT_EQ(world->SaveMap(path.string().c_str()), kMapFileOk);

  std::unique_ptr<CGameMap> runs[2];
  for (auto& r : runs) {
    r = std::make_unique<CGameMap>(32, 32, 0, nullptr, nullptr, 3);
    ASSERT_EQ(r->LoadMap(path.string().c_str()), kMapFileOk) << r->LoadError();
  }
  ASSERT_EQ(runs[0]->ComputeStateHash(), runs[1]->ComputeStateHash());
  const auto* again = static_cast<CComputerPlayer*>(runs[0]->GetClan(1)->controller.get());
  ASSERT_NE(again, nullptr);
  for (int i = 0; i < 3000 && !again->CommandGoal(); ++i) {
    for (auto& r : runs) r->RunFrame();
    ASSERT_EQ(runs[0]->ComputeStateHash(), runs[1]->ComputeStateHash()) << "frame " << i << " after loading";
  }
  EXPECT_NE(again->CommandGoal(), nullptr) << "the expedition landed after loading";
}

// A ferry of a lost settlement's people (kind 3) or of kind 4 that lands at
// a settlement: its longship's hull keeps goods (three wood, two stone).
// With a finished storehouse there, the ferry stays until the goods are
// carried in, stone (the higher slot) first, by the units whose type can
// hold them (the peasants; warriors cannot) and then settles its units
// there. Without a storehouse, or with a small transport (AI type 9), it
// settles them at once and the goods stay aboard; so does a crew of
// warriors alone, who cannot carry goods.
struct UnloadCase {
  int kind;
  bool storehouse;
  int aiType;
  bool peasants;
};

class UnloadAtSeaTest : public ExpeditionAtSeaTest, public ::testing::WithParamInterface<UnloadCase> {};

TEST_P(UnloadAtSeaTest, TheFerryUnloadsIntoTheStorehouseAtItsDestination) {
  const UnloadCase c = GetParam();
  for (int h = ids::kFirstHull; h <= ids::kLastHull; ++h) {
    auto* def = const_cast<typedb::ObjectTypeDef*>(TypeTable_Instance()->Object(h));
    def->stock.emplace();
    def->stock->stock = {int16_t(typedb::kItemIdBase + ids::kWoodItem), int16_t(typedb::kItemIdBase + ids::kStoneItem)};
  }
  CWorldAccess access(world.get());
  constexpr int kWood = 0, kStone = 1;  // their resource slots
  ASSERT_EQ(access.GetResourceStock(boat, kWood), 0);
  ASSERT_EQ(world->AddToStock(boat, typedb::kItemIdBase + ids::kWoodItem, 3, 0, 1), 3);
  ASSERT_EQ(world->AddToStock(boat, typedb::kItemIdBase + ids::kStoneItem, 2, 0, 1), 2);
  // The destination settlement: a storehouse, or a house.
  CGameObject* building =
      CWorldBuilder(*world).Place(c.storehouse ? ids::kStorehouse : ids::kHouse, kTargetX, kTargetY - 8, 1, 1);
  ASSERT_NE(building, nullptr);
  CAiSettlement* east = computer->FindSettlementAt(kTargetX, kTargetY);
  ASSERT_NE(east, nullptr);
  ASSERT_NE(east, settlement);
  ASSERT_EQ(east->FindReadyStorehouse() != nullptr, c.storehouse);
  for (int i = 0; i < (c.peasants ? 2 : 0); ++i) {
    CGameObject* o = CWorldBuilder(*world).Place(F::kPeasantType, 40, 56 + 4 * i, 1, 1);
    ASSERT_NE(o, nullptr);
    units.push_back(o);
  }
  computer->LaunchExpedition(settlement, kAiAllCategories, int(units.size()), 100, kTargetX, kTargetY, c.kind);
  CZoneExpeditionGoal* goal = computer->ExpeditionGoals().front();
  for (CGameObject* o : units) goal->AddUnit(RecordOf(o));
  for (int i = 0; i < 200 && !computer->ExpeditionGoals().empty(); ++i) computer->ExpeditionGoals().front()->Update();
  ASSERT_EQ(computer->EmbarkGoals().size(), 1u);
  transport->aiType = c.aiType;
  ASSERT_EQ(computer->EmbarkGoals().front()->ExpeditionKind(), c.kind);

  bool sailed = false, warriorCarried = false, woodBeforeStone = false;
  int arrivedAt = -1, frame = 0;
  for (; frame < 8000 && !computer->EmbarkGoals().empty(); ++frame) {
    world->RunFrame();
    if (!computer->EmbarkGoals().empty()) sailed |= computer->EmbarkGoals().front()->Sailing();
    if (arrivedAt < 0 && sailed && access.CountOccupants(boat) == 0) arrivedAt = frame;
    for (int i = 0; i < 3; ++i)
      for (const COrderNode* n = units[size_t(i)]->orders; n; n = n->next) warriorCarried |= n->code == 17;
    woodBeforeStone |= access.GetResourceStock(boat, kWood) < 3 && access.GetResourceStock(boat, kStone) > 0;
  }
  ASSERT_TRUE(computer->EmbarkGoals().empty())
      << "still ferrying after " << frame << " frames; goods aboard " << access.GetResourceStock(boat, kWood)
      << " wood, " << access.GetResourceStock(boat, kStone) << " stone";
  ASSERT_GT(arrivedAt, 0);
  const int reportedAt = frame;
  // The last load may still be on its way in when the hull is empty.
  for (int i = 0; i < 600; ++i) world->RunFrame();
  const bool unloads = c.storehouse && c.aiType == 10 && c.peasants;
  EXPECT_EQ(access.GetResourceStock(boat, kWood), unloads ? 0 : 3);
  EXPECT_EQ(access.GetResourceStock(boat, kStone), unloads ? 0 : 2);
  if (c.storehouse) {
    EXPECT_EQ(access.GetResourceStock(building, kWood), unloads ? 3 : 0);
    EXPECT_EQ(access.GetResourceStock(building, kStone), unloads ? 2 : 0);
  }
  if (unloads) {
    EXPECT_GT(reportedAt - arrivedAt, 50) << "it waited for the goods";
    EXPECT_EQ(transport->weightA, 0.0f);
  } else {
    EXPECT_LE(reportedAt - arrivedAt, 2) << "it reported on landing";
  }
  EXPECT_FALSE(warriorCarried);
  EXPECT_FALSE(woodBeforeStone);
  EXPECT_EQ(transport->goal, nullptr) << "the transport is free again";
  for (CGameObject* o : units) EXPECT_EQ(RecordOf(o)->Settlement(), east) << "settled where it landed";
}

INSTANTIATE_TEST_SUITE_P(KindsAndStores, UnloadAtSeaTest,
                         ::testing::Values(UnloadCase{3, true, 10, true}, UnloadCase{4, true, 10, true},
                                           UnloadCase{3, false, 10, true}, UnloadCase{4, false, 10, true},
                                           UnloadCase{3, true, 9, true}, UnloadCase{4, true, 10, false}),
                         [](const ::testing::TestParamInfo<UnloadCase>& i) {
                           const UnloadCase& c = i.param;
                           return "Kind" + std::to_string(c.kind) + (c.storehouse ? "Storehouse" : "NoStorehouse") +
                                  "AiType" + std::to_string(c.aiType) + (c.peasants ? "WithPeasants" : "WarriorsOnly");
                         });

}  // namespace
