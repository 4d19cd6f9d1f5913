// The sample wolf, a land predator, fights with the fangs it always holds:
// attacking a peasant it wears the peasant's life down (a creature without
// a weapon never strikes).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "data/AnimalCfg.h"
#include "platform/File.h"
#include "tests/support/OrdersFixture.h"
#include "tools/sample/SampleCatalog.h"
#include "world/GameMap.h"
#include "world/WorldBuilder.h"

namespace {

using F = testsupport::OrdersFixture;
namespace ids = sample::ids;

TEST(WolfBite, TheSampleWolfBitesWithItsFangs) {
  F f;
  ASSERT_TRUE(
      platform::WriteWholeFile(f.Root() / "System" / "Animaux.cfg",
                               animalcfg::Write(sample::SampleAnimalRows(), [](int) { return std::string("Beast"); })));
  CGameMap& w = *f.World();
  w.InitAnimals();
  CGameObject* wolf = CWorldBuilder(w).Place(ids::kWolf, 40, 40, 3, F::kWildClan);
  CGameObject* peasant = CWorldBuilder(w).Place(F::kPeasantType, 44, 40, 7, 0);
  ASSERT_TRUE(wolf && peasant);
  int lowest = peasant->life;
  for (int i = 0; i < 1500 && peasant->life; ++i) {
    if (!wolf->orders) w.GiveOrder(5, wolf, peasant, -1, -1, 0, 0x8000);
    w.RunFrame();
    lowest = std::min<int>(lowest, peasant->life);
  }
  EXPECT_LT(lowest, 255) << "the wolf never harmed the peasant";
  EXPECT_EQ(wolf->shownGear, ids::kFangsItem);
}

}  // namespace
