// The work orders on a small working world: felling and carrying wood,
// going inside to work, supplying a site, subduing a weaker clan, and the
// creature a worked source gives birth to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>

#include "platform/File.h"
#include "tests/world/WorkSupport.h"
#include "world/MapFile.h"
#include "world/WorkSave.h"

namespace worktest {
namespace {

// Orders are given to workers of the small world and carried out, either by whole frames through
// RunUntil or by a single ExecuteOrder call when the immediate answer matters; stocks, poses,
// counters and order queues are then compared with worked numbers. RunUntil also records what the
// first worker is doing after each frame, so a test can check stages that have passed by the time
// the condition holds. MakeSite rewrites the storehouse's type, which the standing storehouse and
// the new site share, so later changes to its steps affect both. The saved-game tests write the
// map out and load it into a second map.
struct WorkOrdersTest : WorkWorld {
  // Runs whole frames until the condition holds (at most `limit`); the frames run, or -1.
  template <class Done>
  int RunUntil(Done done, int limit = 4000) {
    // The frame runs before the condition is tested, so success returns at least 1 even if the
    // condition held beforehand; callers therefore check for a result above 0.
    for (int i = 1; i <= limit; ++i) {
      W().RunFrame();
      seen.insert(Seen());
      if (done()) return i;
    }
    return -1;
  }
  // What the first worker does this frame: its head order and pose class.
  int Seen() const {
    const CGameObject* w = workers[0];
    // Packs three facts into one number: order 9 in pose kind 4 without wood gives 9040, order 1
    // in pose kind 2 showing wood gives 1021. No order counts as code 0.
    return (w->orders ? w->orders->code : 0) * 1000 + PoseKind(w->pose) * 10 + (w->shownGear == kWood ? 1 : 0);
  }
  // The storehouse's type, its cycle changed for a test (the table is this
  // fixture's own).
  typedb::ObjectTypeDef& StoreType() { return const_cast<typedb::ObjectTypeDef&>(*Types().Object(kStoreType)); }
  // Turns the storehouse's type into a site: two wood steps (work 6, then
  // 10 in all) before its working step; the storehouse keeps working.
  CGameObject* MakeSite(int x, int y) {
    typedb::ObjectTypeDef& t = StoreType();
    typedb::CycleStep foundation;
    foundation.frame = 1;
    foundation.item = kWood;
    foundation.workValue = 6;
    foundation.nextIfCivil = foundation.nextIfArmed = 1;
    typedb::CycleStep frame = foundation;
    // Work values are running totals: the foundation fills the counter to 6, so this step needs
    // only 4 more to reach 10.
    frame.workValue = 10;
    frame.nextIfCivil = frame.nextIfArmed = 2;
    // Inserting at the front moves the old working step from index 0 to index 2, which is pose 155
    // instead of 153.
    t.steps.insert(t.steps.begin(), {foundation, frame});
    t.stepCount = 3;
    static const int8_t kCells[9] = {1, 1, 1, 1, 1, 1, 1, 2, 1};
    // The fixture set a footprint for pose 153 only; the two added steps need theirs before
    // anything is placed or posed in them.
    for (int step = 153; step < 156; ++step) Footprint_Set(kStoreType, step, 3, 3, 0, 0, kCells);
    // Without this the standing storehouse, still in pose 153, would now be at the foundation
    // step.
    W().SetObjectPose(store, 155);
    CGameObject* site = Put(kStoreType, x, y, kPlayer);
    site->secondBar = 0;
    return site;
  }
  // Collects the codes from every RunUntil call of one test; it is not cleared between calls.
  std::set<int> seen;
};

TEST_F(WorkOrdersTest, GatheringFellsATreeByToolStrikesAndCarriesTheWoodToTheStorehouse) {
  CGameObject* tree = Put(kTreeType, 40, 12, CWorldBuilder::kWorldClan);
  workers[0]->x = 40, workers[0]->y = 17;
  // The tree's first step has a work value of 40, so 36 leaves four.
  tree->secondBar = 36;  // four blows from felled
  // The id is kept because the tree may be gone by the end, when its pointer can no longer be
  // followed.
  const int treeId = tree->id;
  const int slot = Types().GetRawMaterialSlot(kWood);
  CClan* clan = W().GetClan(kPlayer);
  const int before = clan->resourceTotals ? (*clan->resourceTotals)[static_cast<size_t>(slot)] : 0;
  ASSERT_EQ(W().GiveOrder(18, workers[0], tree, -1, -1, 0, 0x8002), 1);
  // The wood step's value of 44 less the 40 of the felling leaves 4 loads, and all of them must
  // arrive.
  ASSERT_GT(RunUntil([&] { return Stock(store, kWood) == 4; }), 0);
  EXPECT_TRUE(seen.count(9 * 1000 + 4 * 10)) << "a tool strike at the tree";
  EXPECT_TRUE(seen.count(1 * 1000 + 2 * 10 + 1)) << "walking with the wood";
  bool carried = false;
  // Any pose will do here: only the order code (thousands) and the wood flag (last digit) are
  // compared.
  for (int s : seen) carried |= s / 1000 == 12 && s % 10 == 1;
  EXPECT_TRUE(carried) << "the wood taken under code 12";
  const CGameObject* left = W().GetObjectById(treeId);
  // Three outcomes pass: no object under the id, another object under it, or the same one already
  // dying.
  EXPECT_TRUE(!left || left != tree || (left->stateFlags & kObjDying)) << "the stump goes";
  // The sawmill stocks wood too, so this shows that none of the loads went there.
  EXPECT_EQ(Stock(sawmill, kWood), 0);
  ASSERT_TRUE(clan->resourceTotals);
  EXPECT_EQ((*clan->resourceTotals)[static_cast<size_t>(slot)], before + 4);
  EXPECT_NE(W().ChangeCell(kPlayer, 26 + slot), 0);
}

TEST_F(WorkOrdersTest, TwoWorkersGoInsideAndTheSawmillMakesPlanks) {
  // Exactly one batch: the planks step turns 2 wood into 1 plank, which leaves no wood.
  Stock(sawmill, kWood) = 2;
  for (CGameObject* w : workers) ASSERT_EQ(W().GiveOrder(19, w, sawmill, -1, -1, 0, 0x8002), 1);
  ASSERT_GT(RunUntil([&] { return Stock(sawmill, kPlanks) == 1; }), 0);
  for (CGameObject* w : workers) {
    EXPECT_TRUE(w->stateFlags & kObjOffGrid) << "inside";
    EXPECT_EQ(PoseKind(w->pose), 13);
  }
  // Whoever came in first took slot 0.
  const std::set<CGameObject*> slots = {W().GetSlotWorker(sawmill, 0), W().GetSlotWorker(sawmill, 1)};
  // Compared as sets because the order of arrival is not fixed; equality still demands that both
  // slots are filled by different workers.
  EXPECT_EQ(slots, (std::set<CGameObject*>{workers[0], workers[1]}));
  EXPECT_EQ(Stock(sawmill, kWood), 0);
}

TEST_F(WorkOrdersTest, ABuilderFinishesASiteFromTheWoodItHolds) {
  CGameObject* site = MakeSite(36, 34);
  // More than the whole site needs, so the surplus shows: 25 - 6 = 19, then 19 - 4 = 15.
  Stock(site, kWood) = 25;
  ASSERT_EQ(W().GiveOrder(3, workers[1], site, -1, -1, 0, 0x8002), 1);
  // Each step takes only what it still needs: 6, then 4 more.
  EXPECT_EQ(W().ExecuteOrder(workers[1]), 0);
  // Filling the counter to 6 completes the foundation within the same call, so the pose has
  // already moved on.
  EXPECT_EQ(site->pose, 154);
  EXPECT_EQ(site->secondBar, 6);
  EXPECT_EQ(Stock(site, kWood), 19);
  ASSERT_GT(RunUntil([&] { return site->pose == 155; }, 50), 0);
  EXPECT_EQ(site->secondBar, 10);
  EXPECT_EQ(Stock(site, kWood), 15);
}

TEST_F(WorkOrdersTest, TheSiteCounterTakesOnlyWhatTheStepNeedsAndStaysWithinABytes) {
  CGameObject* site = MakeSite(36, 34);
  typedb::ObjectTypeDef& t = StoreType();
  // The amount taken is the smaller of work - counter and the stock. With work 6, counter 2 and
  // stock 3, 4 are needed but 3 are taken, giving 5 and 0. With 255, 250 and 400, 5 are taken, and
  // the counter stops at the top of its byte. An empty stock changes nothing.
  struct Case {
    int work, counter, stock, counterAfter, stockAfter;
  } cases[] = {{6, 0, 25, 6, 19}, {6, 2, 3, 5, 0}, {255, 250, 400, 255, 395}, {200, 100, 0, 100, 0}};
  for (const Case& c : cases) {
    t.steps[0].workValue = static_cast<uint8_t>(c.work);
    // A case that fills the step moves the site on, so the pose is put back to the foundation
    // before the next one.
    W().SetObjectPose(site, 153);
    site->secondBar = static_cast<uint8_t>(c.counter);
    Stock(site, kWood) = static_cast<int16_t>(c.stock);
    W().ClearOrders(workers[1]);
    W().GiveOrder(3, workers[1], site, -1, -1, 0, 0x8002);
    W().ExecuteOrder(workers[1]);
    EXPECT_EQ(site->secondBar, c.counterAfter) << c.work << " " << c.counter << " " << c.stock;
    EXPECT_EQ(Stock(site, kWood), c.stockAfter) << c.work << " " << c.counter << " " << c.stock;
  }
}

// The frame of a site raised by axe strikes (order 9): the builder ends
// its orders once the site works; a frame step asking for the supply
// order itself is taken as no order, not stacked each frame.
TEST_F(WorkOrdersTest, ABuilderRaisingAFrameWithItsAxeIsFreeOnceTheSiteWorks) {
  CGameObject* site = MakeSite(36, 34);
  // A reference into the step vector, valid because MakeSite has already done its insertion and
  // the vector does not grow afterwards.
  typedb::CycleStep& frame = StoreType().steps[1];
  frame.item = kAxe;
  frame.workValue = 12;
  for (int order : {3, 9}) {
    SCOPED_TRACE(order);
    frame.order = static_cast<uint8_t>(order);
    // Just enough for the foundation's 6; the frame's remaining 12 - 6 = 6 has to come from the
    // axe.
    Stock(site, kWood) = 6;
    W().SetObjectPose(site, 153);
    site->secondBar = 0;
    W().ClearOrders(workers[1]);
    ASSERT_EQ(W().GiveOrder(3, workers[1], site, -1, -1, 0, 0x8002), 1);
    size_t longest = 0;
    const int frames = RunUntil(
        [&] {
          // The queue is measured after each frame, so a pile-up is caught even if it has cleared
          // by the end.
          size_t n = 0;
          for (const COrderNode* q = workers[1]->orders; q; q = q->next) ++n;
          longest = std::max(longest, n);
          return workers[1]->orders == nullptr;
        },
        600);
    ASSERT_GT(frames, 0) << "the builder kept its orders";
    EXPECT_LE(longest, 3u);
    // Order 9 lets the strikes finish the frame and reach the working step; with order 3 the site
    // stays at the frame, yet the builder is still freed.
    EXPECT_EQ(site->pose, order == 9 ? 155 : 154);
  }
}

TEST_F(WorkOrdersTest, ABuilderOnAnEmptyOrForeignSquareDropsTheOrder) {
  CGameObject* site = MakeSite(36, 34);
  CGameObject* foreign = Put(kStoreType, 44, 44, kWeaker);
  site->life = foreign->life = 10;  // sites, not yet whole
  struct Case {
    int x, y;
  } cases[] = {{2, 40}, {44, 44}, {-20, -20}, {70, 70}};
  ASSERT_NE(foreign, nullptr);
  for (const Case& c : cases) {
    W().GiveOrder(3, workers[0], nullptr, c.x, c.y, 0, 0x8002);
    EXPECT_EQ(W().ExecuteOrder(workers[0]), 1) << c.x;
    EXPECT_EQ(workers[0]->orders, nullptr) << c.x;
  }
  // A whole building is passed over; the clan's own site becomes the target.
  for (CGameObject* o : {store, site}) {
    W().GiveOrder(3, workers[0], nullptr, o->x, o->y, 0, 0x8002);
    EXPECT_EQ(W().ExecuteOrder(workers[0]), 1);
    // For the whole storehouse, both an empty queue and an order without a target pass; for the
    // site, the order must remain and point at it.
    EXPECT_EQ(workers[0]->orders ? workers[0]->orders->target : nullptr, o == site ? site : nullptr);
  }
}

TEST_F(WorkOrdersTest, SubduingMergesOnlyAWeakerClan) {
  CClan* own = W().GetClan(kPlayer);
  CClan* weaker = W().GetClan(kWeaker);
  ASSERT_TRUE(own && weaker);
  // A step from the worker.
  W().MarkObjectRemoved(stranger);
  stranger->x = workers[1]->x + 1, stranger->y = workers[1]->y;
  stranger->fineX = 16 * stranger->x, stranger->fineY = 16 * stranger->y;
  W().PlaceObjectInCell(stranger);
  own->renown = weaker->renown = 5;
  W().GiveOrder(33, workers[1], stranger, -1, -1, 0, 0x8002);
  EXPECT_EQ(W().ExecuteOrder(workers[1]), 0);
  EXPECT_EQ(workers[1]->orders, nullptr) << "equal renown: dropped";
  // Now 9 against 5: the same order that equal renown defeated must go through.
  own->renown = 9;
  W().GiveOrder(33, workers[1], stranger, -1, -1, 0, 0x8002);
  ASSERT_GT(RunUntil([&] { return stranger->clan == kPlayer; }, 300), 0);
  EXPECT_EQ(workers[1]->orders, nullptr);
}

TEST_F(WorkOrdersTest, ACreatureBornOfAWorkedSourceAppearsBesideIt) {
  // The tree's first step gives birth to a goat when it is felled.
  const_cast<typedb::ObjectTypeDef&>(*Types().Object(kTreeType)).steps[0].creature = kGoatType;
  CGameObject* tree = Put(kTreeType, 44, 40, CWorldBuilder::kWorldClan);
  CGameObject* w = workers[0];
  w->x = 44, w->y = 42;
  // One short of the step's 40, so a single unit of work fells the tree.
  tree->secondBar = 39;
  W().GiveOrder(9, w, tree, -1, -1, 0, 0x8002);
  CGameObject* goat = nullptr;
  RunUntil(
      [&] {
        // The birth hands back no pointer, so the goat is looked for by type among the first 200
        // ids.
        for (int id = 0; id < 200 && !goat; ++id)
          if (CGameObject* o = W().GetObjectById(id); o && o->type == kGoatType) goat = o;
        return goat != nullptr;
      },
      400);
  ASSERT_NE(goat, nullptr);
  // The goat belongs to the worker's clan, not to the world clan that owns the tree.
  EXPECT_EQ(goat->clan, kPlayer);
  EXPECT_LE(std::abs(goat->x - tree->x) + std::abs(goat->y - tree->y), 8) << "beside the tree, not at the map's corner";
  // The birth does not replace the normal course: the tree still goes on to its wood step.
  EXPECT_EQ(tree->pose, 154);
}

TEST_F(WorkOrdersTest, PillagingABuildingCountsEveryItemTaken) {
  Stock(store, kWood) = 3;
  CClan* clan = W().GetClan(kPlayer);
  ASSERT_EQ(W().GiveGroupOrder(14, workers[1], store, sawmill, -1, 255, 0, 0x8002), 1);
  std::vector<int> counts;
  ASSERT_GT(RunUntil(
                [&] {
                  // Only changes are recorded, starting with the first frame's value; a jump of
                  // two would leave a gap in the expected 0, 1, 2, 3.
                  if (counts.empty() || counts.back() != ClanPillage(*clan)) counts.push_back(ClanPillage(*clan));
                  // Waiting for the queue to empty as well lets the last load reach the sawmill,
                  // not just leave the store.
                  return Stock(store, kWood) == 0 && !workers[1]->orders;
                },
                3000),
            0);
  EXPECT_EQ(counts, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(Stock(sawmill, kWood), 3);
}

TEST_F(WorkOrdersTest, AUnitGoingIntoAStoreLeavesPlayAndRaisesItsCount) {
  const int before = store->store.creatures[kWorkerType];
  ASSERT_EQ(W().GiveOrder(32, workers[1], store, -1, -1, 0, 0x8002), 1);
  // Read while the worker is still in play; afterwards only the id can be used to ask for it.
  const int id = workers[1]->id;
  ASSERT_GT(RunUntil([&] { return store->store.creatures[kWorkerType] == before + 1; }, 2000), 0);
  // The count rises before the unit is looked up, so two more frames are allowed for it to leave.
  W().RunFrame();
  W().RunFrame();
  EXPECT_EQ(W().GetObjectById(id), nullptr);
}

TEST_F(WorkOrdersTest, JobFlagsAndPillageComeBackFromASavedGame) {
  workers[0]->motionByte = CGameMap::kJobSiteAsked | CGameMap::kJobSiteTry1 | CGameMap::kJobHunting;
  ClanPillage(*W().GetClan(kPlayer)) = 7;
  const auto path = dir.path() / "Work.ter";
  ASSERT_EQ(W().SaveMap(path.string().c_str()), 0);
  CGameMap loaded(64, 64, 0, nullptr, nullptr, 3);
  ASSERT_EQ(loaded.LoadMap(path.string().c_str()), 0) << loaded.LoadError();
  ASSERT_NE(loaded.GetObjectById(workers[0]->id), nullptr);
  EXPECT_EQ(loaded.GetObjectById(workers[0]->id)->motionByte, workers[0]->motionByte);
  // The other worker had no flags set, so a value stored for the wrong unit would show here.
  EXPECT_EQ(loaded.GetObjectById(workers[1]->id)->motionByte, 0);
  EXPECT_EQ(ClanPillage(*loaded.GetClan(kPlayer)), 7);
}

// A subdued clan: the receiver's goods totals and joins come back, the
// emptied clan keeps its place and name; a damaged totals record is refused.
TEST_F(WorkOrdersTest, ClanTotalsJoinsAndASubduedClanComeBackFromASavedGame) {
  W().GetClan(kWeaker)->name = "Hares";
  W().MergeClanInto(kPlayer, kWeaker, 1);
  CClan* own = W().GetClan(kPlayer);
  const size_t slot = static_cast<size_t>(Types().GetRawMaterialSlot(kWood));
  ASSERT_TRUE(own->resourceTotals);
  (*own->resourceTotals)[slot] = 9;
  ASSERT_EQ(own->byte4, 1);
  const auto path = dir.path() / "Subdued.sav";
  ASSERT_EQ(W().SaveMap(path.string().c_str()), 0);
  CGameMap loaded(64, 64, 0, nullptr, nullptr, 3);
  ASSERT_EQ(loaded.LoadMap(path.string().c_str()), 0) << loaded.LoadError();
  ASSERT_TRUE(loaded.GetClan(kPlayer)->resourceTotals);
  EXPECT_EQ((*loaded.GetClan(kPlayer)->resourceTotals)[slot], 9);
  EXPECT_EQ(loaded.GetClan(kPlayer)->byte4, 1);
  ASSERT_NE(loaded.GetClan(kWeaker), nullptr);
  EXPECT_EQ(loaded.GetClan(kWeaker)->name, "Hares");
  EXPECT_EQ(loaded.GetClan(kWeaker)->allMembers.Count(), 0);
  EXPECT_EQ(loaded.ClanCount(), W().ClanCount());

  // The totals record (tag 22) one byte short.
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(platform::ReadWholeFile(path, bytes));
  // Reads four bytes as a little-endian number, lowest byte first.
  auto u32 = [&](size_t at) {
    return uint32_t(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24);
  };
  // The file holds the block's offset at byte 352 and its length at byte 356.
  const size_t start = u32(352), end = start + u32(356);
  bool found = false;
  // Records follow the block's first 4 bytes, each with a 4-byte tag, a 4-byte size and then its
  // data, so the next one lies 8 + size further on.
  for (size_t at = start + 4; at + 8 <= end && !found; at += 8 + u32(at + 4))
    if (u32(at) == 22) {
      found = true;
      // Only the stated size changes; the data stays in place. Lowering the low byte takes one off
      // the size as long as that byte is not 0.
      bytes[at + 4] = uint8_t(bytes[at + 4] - 1);
    }
  ASSERT_TRUE(found);
  MapFileData d;
  std::string error;
  EXPECT_NE(ParseMapFile(bytes, "Subdued.sav", &d, &error), kMapFileOk);
  EXPECT_NE(error.find("saved-game record 22 size"), std::string::npos) << error;
}

struct NetworkWorkOrdersTest : WorkOrdersTest {
  void SetUp() override {
    // Must come before the base SetUp, which passes the session to the map's constructor.
    session = &peers;
    WorkOrdersTest::SetUp();
  }
  // The map is given a pointer to this member; TearDown destroys the map while the fixture still
  // exists.
  Peers peers;
};

TEST_F(NetworkWorkOrdersTest, PickingSucceedsTwentyOneTimesInAHundredAfterTheEleventhFrame) {
  CGameObject* bush = trees[0];
  CGameObject* w = workers[0];
  W().MarkObjectRemoved(w);
  w->x = bush->x + 1, w->y = bush->y;
  w->fineX = 16 * w->x, w->fineY = 16 * w->y;
  W().PlaceObjectInCell(w);
  W().SetObjectPose(bush, 154);  // its wood step
  int picked = 0;
  for (int r = 0; r < 100; ++r) {
    // Frame 10 must answer 2 whatever the shared value is; only from frame 11 does that value
    // decide.
    for (int frame : {10, 11}) {
      W().ClearOrders(w);
      ASSERT_EQ(W().GiveGroupOrder(13, w, bush, store, kWood, 255, 0, 0x8002), 1);
      W().SetShownGear(w, 45);
      W().SetObjectPose(w, 1 + 4);
      // The animation frame is set by hand, so the answer can be tested without running the world
      // up to it.
      w->animFrame = static_cast<uint16_t>(frame);
      // The shared value, read alike on every machine: R mod 100 is r.
      W().Random().Seed(static_cast<uint32_t>(100 + r));
      const int answer = W().ExecuteOrder(w);
      EXPECT_EQ(W().Random().State(), static_cast<uint32_t>(100 + r)) << "read, not drawn";
      if (frame == 10) EXPECT_EQ(answer, 2) << r;
      if (frame == 11 && answer == 1) ++picked;
      // The limit is inclusive: 0 to 20 makes 21 successes, which the total below confirms.
      if (frame == 11) EXPECT_EQ(answer == 1, r <= 20) << r;
    }
  }
  EXPECT_EQ(picked, 21);
}

}  // namespace
}  // namespace worktest
