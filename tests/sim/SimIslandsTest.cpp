// The computer clan's economy on the sample set's islands, run by the
// headless runner as `orlo-sim Islands.ter --seed 5 --frames 5000 --orders
// islands.ord --hash-every 10`: two runs print the same lines, and the
// world, watched each frame, shows the clan's settlement, a workshop goal
// that has a sawmill built at the site anchor, builders that carry wood to
// it and finish it, workers in it, wood gathered into the storehouse and
// fetched from there, and planks in the stock. The program itself, hashing
// every frame, prints the same lines twice.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ai/AiConstruct.h"
#include "ai/AiGather.h"
#include "ai/AiRecord.h"
#include "ai/AiSettlement.h"
#include "ai/AiWorkshop.h"
#include "ai/PlayerCtrl.h"
#include "tests/sim/SimFixture.h"
#include "tests/support/SampleSet.h"
#include "tests/support/Tool.h"
#include "tools/sample/IslandsMap.h"
#include "tools/sample/SampleCatalog.h"
#include "world/Clan.h"
#include "world/OrderNode.h"

namespace {

using namespace sample::islands;
using simtest::RunSim;

struct EconomyWatch {
  int settlements = 0;
  int centreX = -1, centreY = -1, cells = 0, storeX = -2, storeY = -2;
  int64_t proposed = -1;  // a workshop goal's construction goal exists
  int64_t sited = -1;     // the sawmill's site stands
  int siteX = -1, siteY = -1, anchorX = -1, anchorY = -1;
  int64_t built = -1;    // the site is finished
  int64_t staffed = -1;  // a unit works for the sawmill's goal
  int64_t gathering = -1;
  int64_t planks = -1;  // planks in the settlement's stock
  int maxPlanks = 0, maxWood = 0;
  int sawmillId = -1;
  int64_t siteSupplied = -1;   // a builder carries wood to the site
  int64_t storeSupplied = -1;  // a sawyer carries wood from a store or the wood

  void Step(CGameMap& w, int64_t frame) {
    const CClan* clan = w.GetClan(kComputer);
    const CPlayerCtrl* ctrl = clan ? clan->controller.get() : nullptr;
    if (!ctrl) return;
    settlements = int(ctrl->GetSettlementList().size());
    if (settlements == 0) return;
    CAiSettlement& s = *ctrl->GetSettlementList().front();
    if (frame == 1) {
      centreX = s.CentreX();
      centreY = s.CentreY();
      cells = int(s.Cells().size());
      if (const CGameObject* store = w.GetObjectById(kComputerStore)) {
        storeX = store->x;
        storeY = store->y;
      }
    }
    for (const CWorkshopGoal* g : s.WorkshopPlanner().Goals(0)) {
      if (proposed < 0 && g->Linked()) proposed = frame;
      if (g->Building() && g->Building()->constructionStep == 0 && !g->Working().empty() && staffed < 0)
        staffed = frame;
    }
    if (sited < 0) {
      for (const CAiBuilding* b : s.Buildings()) {
        const CGameObject* o = b->GetObject();
        if (!o || o->type != sample::ids::kSawmill) continue;
        sited = frame;
        sawmillId = o->id;
        siteX = o->x;
        siteY = o->y;
        anchorX = s.GetSiteX();
        anchorY = s.GetSiteY();
      }
    }
    if (sawmillId >= 0 && built < 0)
      for (const CAiBuilding* b : s.Buildings())
        if (b->ObjectId() == sawmillId && b->constructionStep == 0) built = frame;
    if (const CGatherGoal* wood = s.GatherPlanner().Goal(0); wood && wood->Assigned() > 0 && gathering < 0)
      gathering = frame;
    maxPlanks = std::max(maxPlanks, s.Stock(5));
    maxWood = std::max(maxWood, s.Stock(0));
    if (planks < 0 && s.Stock(5) > 0) planks = frame;
    WatchCarriers(*clan, frame);
  }

  // Who carries what to the sawmill: builders while it is a site, sawyers
  // once it works.
  void WatchCarriers(const CClan& clan, int64_t frame) {
    for (const ClanListNode* n = clan.creatures.Head(); n && sawmillId >= 0; n = n->next) {
      const CGameObject* u = n->object;
      const COrderNode* head = u ? u->orders : nullptr;
      if (!head || head->code != 12 || !head->group || !head->group->destination ||
          head->group->destination->id != sawmillId)
        continue;
      if (built < 0 && siteSupplied < 0) siteSupplied = frame;
      // The trader may have sold the storehouse's wood: any source will do.
      if (built >= 0 && storeSupplied < 0 && head->group->source) storeSupplied = frame;
    }
  }
};

class SimIslands : public testing::Test {
 protected:
  void SetUp() override {
    sample_ = testsupport::SampleSet();
    ASSERT_FALSE(sample_.empty());
  }
  sim::Options Options(const char* map, int64_t frames) const {
    sim::Options o;
    o.map = sample_ / "Custom" / map;
    o.orders = sample_ / "Custom" / kOrders;
    o.install = sample_;
    o.seed = kSeed;
    o.seedGiven = true;
    o.frames = frames;
    // Hashing every frame triples a run; two runs that part still differ
    // within ten frames.
    o.hashEvery = 10;
    return o;
  }
  std::filesystem::path sample_;
};

TEST_F(SimIslands, TheComputerClanRaisesAndStaffsASawmillAndRunsAlikeTwice) {
  auto o = Options(kMap, 5000);
  const auto plain = RunSim(o);
  EconomyWatch watch;
  o.onFrame = [&](CGameMap& world, int64_t frame) { watch.Step(world, frame); };
  const auto watched = RunSim(o);
  ASSERT_EQ(plain.status, sim::kExitOk) << plain.err;
  const auto a = simtest::Lines(plain.out), b = simtest::Lines(watched.out);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "the watch changed the run, or two runs differ";

  EXPECT_EQ(watch.settlements, 1);
  // Hall and storehouse lie equally far from their mean: the first filed,
  // the storehouse, is the centre.
  EXPECT_EQ(watch.centreX, watch.storeX);
  EXPECT_EQ(watch.centreY, watch.storeY);
  EXPECT_GT(watch.cells, 0);
  EXPECT_GE(watch.proposed, 0) << "no workshop goal proposed a construction";
  ASSERT_GE(watch.sited, 0) << "no sawmill site";
  EXPECT_LT(std::abs(watch.siteX - watch.anchorX) + std::abs(watch.siteY - watch.anchorY), 64);
  ASSERT_GE(watch.built, 0) << "the sawmill was not finished";
  EXPECT_GE(watch.staffed, watch.built) << "nobody works in the sawmill";
  EXPECT_GE(watch.gathering, 0) << "no wood gather goal took a worker";
  EXPECT_GT(watch.maxWood, 0) << "the settlement's stock never showed the wood gathered";
}

// The sawyers, sent out to fetch the wood the sawmill lacks, bring it from
// the storehouse or the wood, and the sawmill saws planks.
TEST_F(SimIslands, PlanksReachTheComputerClansStock) {
  auto o = Options(kMap, 5000);
  EconomyWatch watch;
  o.onFrame = [&](CGameMap& world, int64_t frame) { watch.Step(world, frame); };
  ASSERT_EQ(RunSim(o).status, sim::kExitOk);
  EXPECT_GE(watch.siteSupplied, 0) << "no builder carried wood to the site";
  EXPECT_GE(watch.gathering, 0) << "no wood gather goal took a worker";
  EXPECT_GE(watch.storeSupplied, 0) << "no sawyer fetched the sawmill's wood";
  EXPECT_GT(watch.maxPlanks, 0) << "no planks reached the stock";
  EXPECT_GT(watch.planks, watch.built);
}

// The program as the issue runs it, hashing every frame: 5000 frames take
// minutes under the sanitizers, so the stretch that raises the sawmill,
// staffs it and saws the first planks. Both runs go side by side.
TEST_F(SimIslands, TheProgramHashingEveryFramePrintsTheSameLinesTwice) {
  const std::string custom = (sample_ / "Custom").string();
  const std::vector<std::string> args = {
      custom + "/" + kMap,    "--seed",    std::to_string(kSeed), "--frames",     "2000", "--orders",
      custom + "/" + kOrders, "--install", sample_.string(),      "--hash-every", "1"};
  testsupport::ToolRun runs[2];
  std::thread other([&] { runs[1] = testsupport::RunTool("orlo-sim", args); });
  runs[0] = testsupport::RunTool("orlo-sim", args);
  other.join();
  for (const auto& r : runs) ASSERT_EQ(r.status, 0) << r.err;
  const auto a = simtest::Lines(runs[0].out), b = simtest::Lines(runs[1].out);
  ASSERT_EQ(a.size(), 2002u) << "a hash for frames 0 to 2000 and the final line";
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "the runs part at line " << i;
}

}  // namespace
