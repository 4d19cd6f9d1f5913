// Objects stepping along their action cycle (by work and by timer), showing
// them to the local player, and resetting a unit's behaviour.
#include <gtest/gtest.h>

#include <memory>

#include "data/CreatureCfgWriter.h"
#include "data/Footprint.h"
#include "data/TypeTable.h"
#include "tests/support/TempDir.h"
#include "tests/world/WorldFixture.h"
#include "world/GameMap.h"

using namespace typedb;
using testsupport::WorldInstall;

namespace {

CycleStep Step(int frame, int nextCivil, int nextArmed, int32_t delay, int nextOnTimer, int work, uint8_t flags = 0) {
  CycleStep s;
  s.frame = static_cast<uint8_t>(frame);
  s.nextIfCivil = static_cast<uint8_t>(nextCivil);
  s.nextIfArmed = static_cast<uint8_t>(nextArmed);
  s.delay = delay;
  s.nextOnTimer = static_cast<uint8_t>(nextOnTimer);
  s.workValue = static_cast<uint8_t>(work);
  s.flags = static_cast<uint8_t>(s.flags | flags);
  return s;
}

// The workshop (106) with a cycle:
//   153 picture 1: work -> 154, a blow -> 155
//   154 picture 1: work -> 156; after 10 frames -> 155 (work value 50)
//   155 picture 2: dead
//   156 picture 2: after 5 frames -> 154 (work value 77), keeps its timer
// and a resource (349) whose picture never changes with its step. The table
// is the only one read (a second reader would share the first one's bands).
class PoseStepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CGameMap::ResetStubCalls();
    CCreatureCfgWriter w;
    w.Line("CREATION_DES_CREATURES");
    ObjectTypeDef shop;
    shop.name = "BATIS\\ATELIER.WSK";
    shop.root = "AT";
    shop.size = 2;
    shop.steps = {Step(1, 1, 2, -1, 0, 0), Step(1, 3, 3, 10, 2, 50), Step(2, 2, 2, -1, 0, 0, kStepDead),
                  Step(2, 3, 3, 5, 1, 77, kStepKeepTimer)};
    shop.stepCount = 4;
    w.Object("VATELIER", shop);
    ObjectTypeDef rock;
    rock.name = "RESSOURCES\\ROCHE.WSK";
    rock.root = "RO";
    rock.size = 1;
    rock.steps = {Step(1, 1, 1, -1, 0, 0), Step(2, 0, 0, -1, 0, 0)};
    rock.stepCount = 2;
    w.Object("RESSOURCE_030", rock);
    ItemKindDef tool, weapon;
    tool.category = kOutil;
    weapon.category = kArmeNormal;
    w.ItemTypes({{2, weapon}, {60, tool}});
    const auto path = dir.path() / "Creature.cfg";
    ASSERT_TRUE(w.Save(path));
    types = std::make_unique<CTypeTable>(path);
    types->Parse();
    previous = TypeTable_Instance();
    TypeTable_SetInstance(types.get());
    Footprint_Init(types.get());
    world = std::make_unique<CGameMap>(64, 64, 0, nullptr, nullptr);
    shopObject = CWorldBuilder(*world).Place(kShop, 20, 20, 153, 0);
    ASSERT_NE(shopObject, nullptr);
  }
  void TearDown() override {
    world.reset();
    Footprint_Free();
    TypeTable_SetInstance(previous);
  }

  static constexpr int kShop = 106, kRock = 349;
  testsupport::TempDir dir;
  std::unique_ptr<CTypeTable> types;
  CTypeTable* previous = nullptr;
  std::unique_ptr<CGameMap> world;
  CGameObject* shopObject = nullptr;
};

}  // namespace

TEST_F(PoseStepTest, WorkAndBlowsPickTheirNextStep) {
  struct Case {
    int from;
    int constructive;
    int to;
    bool dying;
  } cases[] = {{153, 1, 154, false}, {153, 0, 155, true}, {154, 1, 156, false}};
  for (const Case& c : cases) {
    CGameObject* o = CWorldBuilder(*world).Place(kShop, 40, 40, c.from, 0);
    world->StepFrame();
    world->StepPoseAnimation(o, c.constructive);
    EXPECT_EQ(o->pose, c.to) << c.from << " " << c.constructive;
    EXPECT_EQ((o->stateFlags & kObjDying) != 0, c.dying) << c.from;
    // Stamped with this frame, or with the frame it is deleted at.
    EXPECT_EQ(o->frameStamp, world->FrameCounter() + (c.dying ? 2 : 0)) << c.from;
  }
}

TEST_F(PoseStepTest, OnlyPlacedObjectsStep) {
  CGameObject* unit = world->CreateObject(8, 8, WorldInstall::kSmallCreature, 3, 1);
  world->StepPoseAnimation(unit, 1);
  EXPECT_EQ(unit->pose, 3);
  EXPECT_EQ(world->AdvanceTimedPose(unit), -1);
  EXPECT_EQ(unit->pose, 3);
}

TEST_F(PoseStepTest, AStillResourceStepsToo) {
  CGameObject* rock = CWorldBuilder(*world).Place(kRock, 30, 30, 153, 90);
  ASSERT_NE(rock, nullptr);
  world->StepPoseAnimation(rock, 1);
  EXPECT_EQ(rock->pose, 154);
  EXPECT_EQ(CGameMap::StubCalls("SetViewRect"), 0);  // never redrawn
}

TEST_F(PoseStepTest, TimedStepsFollowTheClock) {
  shopObject->pose = 154;
  shopObject->frameStamp = world->FrameCounter() - 5;
  EXPECT_EQ(world->AdvanceTimedPose(shopObject), -1);  // not yet
  EXPECT_EQ(shopObject->pose, 154);
  shopObject->frameStamp = world->FrameCounter() - 10;
  EXPECT_EQ(world->AdvanceTimedPose(shopObject), 155);
  EXPECT_EQ(shopObject->secondBar, 50);  // the work value of the step reached
  EXPECT_NE(shopObject->stateFlags & kObjDying, 0);
  // The dead step starts a removal two frames ahead; the stamp must not
  // bring the deletion forward to this very frame.
  EXPECT_EQ(shopObject->frameStamp, world->FrameCounter() + 2);
  const int id = shopObject->id;
  world->DeleteExpiredObjects();
  EXPECT_EQ(world->GetObjectById(id), shopObject);
}

TEST_F(PoseStepTest, AStepThatKeepsItsTimerKeepsTheWorkCounter) {
  shopObject->pose = 156;
  shopObject->secondBar = 9;
  shopObject->frameStamp = world->FrameCounter() - 5;
  EXPECT_EQ(world->AdvanceTimedPose(shopObject), 154);
  EXPECT_EQ(shopObject->secondBar, 9);
  EXPECT_EQ(shopObject->frameStamp, world->FrameCounter());
}

TEST_F(PoseStepTest, TimedStepsCountTheBuildingOnce) {
  const int before = world->GetBuildingCountAt(20, 20, 0);
  shopObject->pose = 156;
  for (int i = 0; i < 3; ++i) {
    shopObject->frameStamp = world->FrameCounter() - 5;
    shopObject->pose = 156;
    world->AdvanceTimedPose(shopObject);
  }
  EXPECT_EQ(world->GetBuildingCountAt(20, 20, 0), before);
}

TEST_F(PoseStepTest, APendingPoseIsRecordedAsShown) {
  shopObject->lastSeenPose = 153;
  shopObject->pose = 154;
  world->ApplyPendingPose(shopObject);
  EXPECT_EQ(shopObject->lastSeenPose, 154);
  CGameObject* unit = world->CreateObject(8, 8, WorldInstall::kSmallCreature, 3, 1);
  world->ApplyPendingPose(unit);
  EXPECT_EQ(unit->lastSeenPose, 0);
}

namespace {
struct MarkSession : IWorldSession {
  bool mine = true;
  uint32_t PlayerFlags(int) const override { return 0; }
  int PlayerId(int) const override { return mine ? 0 : 4; }
  bool IsHost() const override { return false; }
  int SendOrder(int, CGameObject*, CGameObject*, CGameObject*, int, int, int, int, int, int, int, int) override {
    return 1;
  }
};
}  // namespace

TEST_F(WorldTest, MarkingForAPlayer) {
  struct Case {
    bool network;
    bool mine;
    int routing;
    int player;
    bool spellId;
    uint8_t seenBy;
    int sent;
  } cases[] = {
      {false, true, 0x8000, 3, false, 0x08, 0},  // single player: at once
      {false, true, 0x8000, 3, true, 0, 0},      // spell objects are never marked
      {false, true, 0x8000, 9, false, 0, 0},     // no such player
      {true, true, 0x8000, 3, false, 0, 1},      // network: sent, set when it comes back
      {true, false, 0x8000, 3, false, 0, 0},     // another machine sends it
      {true, false, 0x8002, 3, false, 0x08, 0},  // coming back
  };
  for (const Case& c : cases) {
    CGameMap::ResetStubCalls();
    MarkSession s;
    s.mine = c.mine;
    CGameMap w(64, 64, 0, nullptr, c.network ? &s : nullptr);
    CGameObject* o = CWorldBuilder(w).Place(WorldInstall::kSmallCreature, 8, 8, 1, 0);
    if (c.spellId) o->id = CGameMap::kFirstSpellId;
    w.MarkForPlayer(o, c.player, c.routing);
    EXPECT_EQ(o->seenBy, c.seenBy) << c.network << c.mine << c.routing << c.player;
    EXPECT_EQ(CGameMap::StubCalls("SendMarkCommand"), c.sent) << c.network << c.mine << c.routing;
  }
}

TEST_F(WorldTest, ResettingBehaviourTakesAUnitOutOfItsGroup) {
  world->GetOrCreateClan(nullptr, 0);
  CGameObject* o = CWorldBuilder(*world).Place(WorldInstall::kSmallCreature, 8, 8, 1, 0);
  world->GetClan(0)->kind = 0;
  world->SetLocalPlayerClan(0);
  o->selection = kSelGroup;
  o->shownGear = 7;
  world->ResetBehaviour(o);
  EXPECT_EQ(o->selection & kSelGroup, 0);
  EXPECT_EQ(o->shownGear, 0);
  EXPECT_NE(world->Selection().Find(o), nullptr);  // selected on its own
}
