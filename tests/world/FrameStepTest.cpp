// One world frame: the order of its calls, the frame bookkeeping, every
// clan's members and the timed objects, none of it steered by the view.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "ai/PlayerCtrl.h"
#include "ai/Scenario.h"
#include "data/Pose.h"
#include "tests/world/MoveSupport.h"

using testsupport::WorldInstall;
using namespace walk;

namespace {

// A network session with one player, which sends nothing.
class QuietSession : public IWorldSession {
 public:
  uint32_t PlayerFlags(int) const override { return 0; }
  int PlayerId(int) const override { return 0; }
  bool IsHost() const override { return true; }
  // Drops the order and returns 1, so nothing a test does through this session comes back as a
  // command.
  int SendOrder(int, CGameObject*, CGameObject*, CGameObject*, int, int, int, int, int, int, int, int) override {
    return 1;
  }
};

// A network session that seeds each frame with the frame counter it sees.
class SeedingSession : public QuietSession {
 public:
  // The product is taken in unsigned arithmetic, where overflow wraps. Frame 3, for instance, gets
  // seed 21.
  uint32_t FrameSeed(int32_t frame) const override { return static_cast<uint32_t>(frame) * 7u; }
};

class FrameStepTest : public WalkTest {};

// Keeps the calls whose names are in the set, in their original order and with repeats.
std::vector<std::string> Only(const std::vector<std::string>& calls, const std::set<std::string>& names) {
  std::vector<std::string> kept;
  for (const std::string& c : calls)
    if (names.count(c)) kept.push_back(c);
  return kept;
}

}  // namespace

TEST_F(FrameStepTest, RunFrameMakesOneFramesWorldCallsInOrder) {
  Build(OpenMap());
  CGameObject* o = PlaceWalker(*world, WorldInstall::kWalker[0][3], 8, 8, 1);
  ASSERT_NE(o, nullptr);
  // Asked for, not yet searched: the frame serves the request before its
  // members move, so the walker takes its first step in the same frame.
  o->destX = 12;
  o->destY = 8;
  world->ReserveTarget(o, 0, 0);
  // The request must still be pending here, or the frame below would not be the one that serves
  // it.
  ASSERT_NE(o->pathRequest, nullptr);
  // The season changes in this frame: its controller rebuild comes first.
  world->SeasonClock() = {10, 10, 1};
  // Clears what building the map and placing the walker recorded, so the sequence holds this
  // frame's calls only.
  CGameMap::ResetStubCalls();
  const int32_t before = world->FrameCounter();
  world->RunFrame();
  EXPECT_EQ(world->FrameCounter(), before + 1);
  EXPECT_EQ(o->pathRequest, nullptr);
  // One cell on from 8 towards 12: search and first step both fell within the single frame.
  EXPECT_EQ(o->x, 9);
  // The walker's sea-animal test and the wild animals' frame are real now:
  // neither is a counted stand-in any more.
  const std::vector<std::string> animals = {"IsSeaAnimal", "UpdateAnimals"};
  EXPECT_TRUE(Only(CGameMap::StubSequence(), {animals.begin(), animals.end()}).empty());
}

// The event comes with the step that brings the counter to 15 past a multiple of 16: 72015, 72031
// and 72047. The cases on either side show that it neither comes early nor repeats.
TEST_F(FrameStepTest, TheScenarioHearsTheTimerEverySixteenthFrame) {
  Build(OpenMap());
  struct Case {
    int32_t counter;
    int events;
  } cases[] = {{72014, 0}, {72015, 1}, {72016, 1}, {72030, 1}, {72031, 2}, {72047, 3}};
  // Reset once, ahead of all the cases, so the expected event counts add up from one case to the
  // next.
  Scenario_ResetStubCalls();
  for (const Case& c : cases) {
    while (world->FrameCounter() < c.counter) world->StepFrame();
    EXPECT_EQ(Scenario_StubCalls("Scenario_NotifyEvent"), c.events) << c.counter;
  }
}

TEST_F(FrameStepTest, SpecialClansAdvanceTheirTimedPosesInEveryGame) {
  // Single player once advanced only what the screen had drawn.
  for (bool network : {false, true}) {
    QuietSession session;
    world = testsupport::BuildTextWorld(OpenMap(), 1, network ? &session : nullptr);
    ASSERT_NE(world, nullptr);
    CGameObject* tree = CWorldBuilder(*world).Place(WorldInstall::kTimedTree, 20, 20, 153, 0);
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->clan, CWorldBuilder::kWorldClan);
    const int32_t born = tree->frameStamp;
    // Starts at 1 and so makes one step fewer than the delay. The stamp must hold through all of
    // these, and the single step after the loop completes the delay.
    for (int i = 1; i < WorldInstall::kTimedTreeDelay; ++i) world->StepFrame();
    EXPECT_EQ(tree->frameStamp, born) << network;
    world->StepFrame();
    // Its step came round: the timer starts again from this frame.
    EXPECT_EQ(tree->frameStamp, born + WorldInstall::kTimedTreeDelay) << network;
  }
}

TEST_F(FrameStepTest, TheHomeViewBitNeedsALocalClan) {
  struct Case {
    const char* name;
    int localClan;
    bool bitAfter;
    // Whether ChangeCell reports cell value 48 for clan 1 after the update.
    bool marked;
  } cases[] = {{"no local clan: no table is read", -1, true, false}, {"clan 1 has no home: cleared", 0, false, true}};
  for (const Case& c : cases) {
    Build(OpenMap());
    PlaceWalker(*world, WorldInstall::kWalker[0][0], 8, 8, 1);
    // The last argument puts this walker in clan 1, which gives clan 0 another clan to hold a
    // relation to.
    CWorldBuilder(*world).Place(WorldInstall::kWalker[0][0], 20, 20, 1, 1);
    CClan* own = world->GetClan(0);
    ASSERT_TRUE(own && own->relations);
    // Set by hand so that clearing it can be seen. With local clan -1 it must survive the update,
    // and with local clan 0 it must go.
    own->relations->At(1)->flags |= 0x80;
    world->SetLocalPlayerClan(c.localClan);
    world->UpdateClanMembers();
    EXPECT_EQ((own->relations->At(1)->flags & 0x80) != 0, c.bitAfter) << c.name;
    EXPECT_EQ(world->ChangeCell(1, 48) == 48, c.marked) << c.name;
  }
}

TEST_F(FrameStepTest, EachClanWithMembersRunsItsControllerOnce) {
  Build(OpenMap());
  PlaceWalker(*world, WorldInstall::kWalker[0][0], 8, 8, 1);
  // The kind is set before the controller is created, so that the cast below finds a computer
  // player.
  world->GetClan(0)->kind = 3;  // a computer player counts its updates
  world->CreateClanController(0, 0);
  world->UpdateClanMembers();
  auto* player = dynamic_cast<CComputerPlayer*>(world->GetClan(0)->controller.get());
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->tickCounter, 1);
}

TEST_F(FrameStepTest, AnimateObjectStepsThePoseFrame) {
  Build(OpenMap());
  CGameObject* o = PlaceWalker(*world, WorldInstall::kWalker[0][0], 8, 8, 1);
  ASSERT_NE(o, nullptr);
  // Looks up a falling pose by its kind instead of fixing a code. Zero stands for not found, which
  // the assertion after the loop rejects.
  int fallingPose = 0;
  for (int p = 0; p < kPoseCodes && !fallingPose; ++p)
    if (PoseKind(p) == 16) fallingPose = p;
  ASSERT_NE(fallingPose, 0);
  // The frame counts are asked of the map for this creature type, so the wrapping cases below
  // follow the installed data and not fixed numbers.
  const int walkN = CGameMap::GetPoseFrameCount(o->type, 9 + 1);
  const int turnN = CGameMap::GetPoseFrameCount(o->type, 17);
  const int fallN = CGameMap::GetPoseFrameCount(o->type, fallingPose);
  // Even and odd in the names are not the parity of the pose code: 17 is the even turn and 18 the
  // odd one. Swimming ignores the pose's own count and runs to 15, so 14 gives 15 and 15 gives 1.
  // With 0x4000 set, a fall goes past its last frame instead of returning to 1.
  struct Case {
    const char* name;
    int pose, frame;
    uint16_t flags;
    int expected;
  } cases[] = {
      {"forward", 9 + 1, 1, 0, 2},
      {"forward wraps to 1", 9 + 1, walkN, 0, 1},
      {"even turn runs backward", 17, 2, 0, 1},
      {"even turn wraps to its count", 17, 1, 0, turnN},
      {"odd turn runs forward", 18, 0, 0, 1},
      {"swimming counts to 15", 9 + 1, 14, 0x1000, 15},
      {"swimming wraps past 15", 9 + 1, 15, 0x1000, 1},
      {"a fall kept down counts on", fallingPose, fallN, 0x4000, fallN + 1},
      {"a fall wraps otherwise", fallingPose, fallN, 0, 1},
  };
  for (const Case& c : cases) {
    o->pose = static_cast<uint16_t>(c.pose);
    o->animFrame = static_cast<uint16_t>(c.frame);
    // One object serves all the cases, so the state bits of the case before are taken off first.
    // Otherwise a flag from one row would decide the result of the next.
    o->stateFlags = static_cast<uint16_t>((o->stateFlags & ~(kObjWater | 0x4000)) | c.flags);
    world->AnimateObject(o);
    EXPECT_EQ(o->animFrame, c.expected) << c.name;
  }
}

TEST_F(FrameStepTest, ATimedObjectTurnsIntoAnEffectThatEndsWhateverTheView) {
  Build(OpenMap());
  CGameObject* o = CWorldBuilder(*world).Place(551, 20, 20, 1, 64);
  ASSERT_NE(o, nullptr);
  ASSERT_EQ(o->clan, 64);
  // Kept because the object is gone by the end of the test, when only a lookup by id is still
  // valid.
  const int id = o->id;
  world->RunFrame();
  EXPECT_EQ(o->pose, 89);  // its time (none set: at once) has come
  // The stamp of -1 replaces the start time once the object has become an effect.
  EXPECT_EQ(o->frameStamp, -1);
  EXPECT_EQ(o->animFrame, 2);  // the effect's first step, no view needed
  // Six frames take the effect from 2 to 8, one animation frame each. The next frame marks it
  // dying, and two more remove it from the map.
  for (int frame = 0; frame < 6; ++frame) world->RunFrame();
  EXPECT_EQ(o->animFrame, 8);
  EXPECT_FALSE(o->stateFlags & kObjDying);
  world->RunFrame();
  EXPECT_TRUE(o->stateFlags & kObjDying);
  world->RunFrame();
  world->RunFrame();
  EXPECT_EQ(world->GetObjectById(id), nullptr);
}

TEST_F(FrameStepTest, ASwimmingUnitLosesItsAgentAndGearWhateverTheView) {
  Build(OpenMap());
  CGameObject* o = PlaceWalker(*world, WorldInstall::kWalker[0][0], 8, 8, 1);
  // The control: it gets the same gear and group mark but stays out of the water, so it must keep
  // both.
  CGameObject* dry = PlaceWalker(*world, WorldInstall::kWalker[0][0], 20, 8, 1);
  ASSERT_TRUE(o && dry);
  for (CGameObject* u : {o, dry}) {
    u->shownGear = 3;
    u->selection |= kSelGroup;
  }
  o->stateFlags |= 0x1000;
  CGameMap::ResetStubCalls();
  // Called directly, without a whole frame, so that nothing else in RunFrame can account for the
  // change.
  world->StepDrawnState();
  EXPECT_EQ(o->shownGear, 0);
  EXPECT_FALSE(o->selection & kSelGroup);
  EXPECT_EQ(dry->shownGear, 3);
  EXPECT_TRUE(dry->selection & kSelGroup);
}

TEST_F(FrameStepTest, ADeadMemberLiesDownAndIsRemovedOnlyPastFrame200) {
  Build(OpenMap());
  CGameObject* o = PlaceWalker(*world, WorldInstall::kWalker[0][0], 8, 8, 2);
  ASSERT_NE(o, nullptr);
  o->life = 0;
  world->UpdateClanMembers();
  // The 2 the walker was placed with is carried into the lying pose: 2 + 89 = 91.
  EXPECT_EQ(o->pose, 2 + 89);
  // The mailbox goes as soon as the member is found dead, long before the object itself does. Code
  // that runs in between must expect null here.
  EXPECT_EQ(o->mailbox, nullptr);
  ASSERT_EQ(PoseKind(o->pose), 11);
  // One update from 199 reaches 200 at most, which is not yet past the limit. Starting from 200,
  // the next update can reach 201.
  o->animFrame = 199;
  world->UpdateClanMembers();
  EXPECT_FALSE(o->stateFlags & kObjDying);
  o->animFrame = 200;
  world->UpdateClanMembers();
  // A pose of 200 frames or fewer wraps before it gets past 200, so removal is expected only of a
  // longer one.
  if (CGameMap::GetPoseFrameCount(o->type, o->pose) > 200) EXPECT_TRUE(o->stateFlags & kObjDying);
}

TEST_F(FrameStepTest, AHitResourceFlashesThreeFramesWhateverTheView) {
  Build(OpenMap());
  CGameObject* tree = CWorldBuilder(*world).Place(WorldInstall::kTree, 20, 20, 153, 0);
  ASSERT_NE(tree, nullptr);
  tree->selection |= kSelSelected | kSelSeveral;
  // Two steps leave the marks in place, and the third clears both together.
  world->StepDrawnState();
  world->StepDrawnState();
  EXPECT_TRUE(tree->selection & kSelSelected);
  world->StepDrawnState();
  EXPECT_FALSE(tree->selection & (kSelSelected | kSelSeveral));
}

TEST_F(FrameStepTest, AFreedClanDoesNotStopTheClansAfterIt) {
  Build(OpenMap());
  CGameObject* first = CWorldBuilder(*world).Place(WorldInstall::kWalker[0][3], 8, 8, 1 + 1, 0);
  // The only member of clan 1, so removing it empties the clan and gets it freed.
  CGameObject* gone = CWorldBuilder(*world).Place(WorldInstall::kWalker[0][3], 8, 20, 1 + 1, 1);
  CGameObject* last = CWorldBuilder(*world).Place(WorldInstall::kWalker[0][3], 8, 32, 1 + 1, 2);
  ASSERT_TRUE(first && gone && last);
  world->BeginObjectRemoval(gone);
  // Gives the removal the frames it needs to run to its end, before the clan table is checked.
  for (int frame = 0; frame < 3; ++frame) world->RunFrame();
  ASSERT_EQ(world->GetClan(1), nullptr);
  // Two clans are left, but they sit at indexes 0 and 2. A loop that stopped at the clan count
  // would visit 0 and 1 and never reach the last walker.
  ASSERT_EQ(world->ClanCount(), 2);
  // The paths are given only after the removal, so both walkers still stand at x 8 and one frame
  // takes them to 9.
  GivePath(first, {1, 1});
  GivePath(last, {1, 1});
  world->RunFrame();
  EXPECT_EQ(first->x, 9);
  EXPECT_EQ(last->x, 9);  // clan 2, now past the clan count
}

TEST_F(FrameStepTest, ANetworkFrameRunsOnTheSessionsSeed) {
  SeedingSession session;
  world = testsupport::BuildTextWorld(OpenMap(), 1, &session);
  ASSERT_NE(world, nullptr);
  for (int frame = 0; frame < 3; ++frame) {
    // Read before the frame runs, because RunFrame moves the counter on while the seed belongs to
    // the value it started from.
    const int32_t before = world->FrameCounter();
    world->RunFrame();
    EXPECT_EQ(world->Random().State(), static_cast<uint32_t>(before) * 7u);
  }
}
