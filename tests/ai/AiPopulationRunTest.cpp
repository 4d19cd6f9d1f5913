// A short run of a computer clan's settlement growing its people and its
// herd: the world's side is played by hand, turn by turn. A house whose
// father and mother have been at work for a few turns gives a young of the
// chosen category and reports (the notice of its mailbox); a staffed pen
// gives a young animal.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ai/AiBreeding.h"
#include "ai/AiLivestock.h"
#include "ai/AiParams.h"
#include "ai/AiTables.h"
#include "behaviour/AgentMessages.h"
#include "tests/ai/AiWorldFixture.h"
#include "world/StateWalk.h"

using aitest::WorldSettlementFixture;

namespace {

constexpr int kWorkTurns = 3;  // turns of work before a young is born

struct PopulationRun {
  int creatures = 0, livestock = 0, reports = 0;
  std::vector<uint32_t> young;  // category bits of the newborn people
  uint32_t hash = 0;
};

// A fresh settlement each time, so object ids match from run to run.
class Population : public WorldSettlementFixture {
 public:
  PopulationRun Play(int turns) {
    S().Params().creatureTarget = 20;
    S().Params().livestockTarget = 8;
    CAiBuilding* house = Building(0, 0, 10, 10);
    CAiBuilding* pen = Building(0, 8, 14, 10);
    S().AddBuilding(house);
    S().AddBuilding(pen);
    for (int k : {1, 1, 3, 3}) S().AddUnit(Unit(k, 8, 8));
    for (int i = 0; i < 2; ++i) S().AddUnit(Unit(0, 12, 12));
    PopulationRun run;
    int houseWork = 0, penWork = 0;
    for (int t = 1; t <= turns; ++t) {
      S().Params().tick = 10 * t;
      S().Plan();
      const CAiGoal* inHouse = house->goal;
      if (inHouse && inHouse->Kind() == CAiGoal::kBreed && inHouse->Working().size() == 2) {
        if (++houseWork == kWorkTurns) {
          const auto* goal = static_cast<const CBreedGoal*>(inHouse);
          const uint32_t bit = goal->Offspring() ? goal->Offspring() : inHouse->Working().front()->categoryBit;
          S().AddUnit(Unit(AiTable_LowestBit(bit), 10, 10));
          run.young.push_back(bit);
          house->Mailbox()->PostMessage(std::make_unique<CMsgType39>());
          ++run.reports;
          houseWork = 0;
        }
      } else {
        houseWork = 0;
      }
      const CAiGoal* inPen = pen->goal;
      if (inPen && inPen->Kind() == CAiGoal::kPen && inPen->Working().size() == 1) {
        if (++penWork == kWorkTurns) {
          S().AddUnit(Unit(0, 14, 10));
          penWork = 0;
        }
      }
    }
    S().UpdateUnitStats();
    run.creatures = S().CreatureCount();
    run.livestock = S().LivestockCount();
    CStateHasher hasher;
    S().WalkState(hasher);
    run.hash = hasher.Result();
    return run;
  }
};

TEST(AiPopulationRunTest, TheHouseAndThePenProduceYoungAndTwoRunsAgree) {
  const PopulationRun first = Population().Play(60);
  EXPECT_GE(first.reports, 3);
  EXPECT_EQ(first.creatures, 4 + int(first.young.size()));
  EXPECT_GT(first.livestock, 2);
  // Every young has a parent pair its house chose: a creature category.
  for (uint32_t bit : first.young) {
    EXPECT_NE(bit & 0x1FFFFE, 0u) << std::hex << bit;
  }
  const PopulationRun second = Population().Play(60);
  EXPECT_EQ(second.hash, first.hash);
  EXPECT_EQ(second.young, first.young);
  EXPECT_EQ(second.livestock, first.livestock);
}

}  // namespace
