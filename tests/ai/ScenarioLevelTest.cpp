// The sample set's scripted level: its scenario binds with the map, a
// worker sent into the ford's zone after two timer reports brings the
// Gulls' logs, 1000 wood wins and names Level2, and the Gulls join later.
#include <gtest/gtest.h>

#include "ai/Scenario.h"
#include "tests/world/SampleInstall.h"
#include "world/GameMap.h"

namespace {

class ScenarioLevel : public SampleInstall {};

int32_t Wood(const CGameMap& w) { return (*w.GetClan(0)->resourceTotals)[0]; }

TEST_F(ScenarioLevel, Level1IsWonAtTheFordAndNamesLevel2) {
  const auto path = set_ / "Custom" / "Level1.ter";
  CGameMap world(path.string().c_str(), 0, nullptr, nullptr);
  ASSERT_TRUE(world.CanStart()) << world.LoadError();
  ASSERT_EQ(world.WorldMessage(), "");
  ASSERT_TRUE(world.Scenario().IsBound());
  EXPECT_NE(world.ObjectivesText().find("The Ravens need wood"), std::string::npos);
  world.FindLocalPlayerClan();
  ASSERT_EQ(world.LocalPlayerClan(), 0);
  EXPECT_EQ(world.Scenario().Variable(240), 1);
  EXPECT_EQ(Wood(world), 600);
  ASSERT_NE(world.GetClan(2), nullptr);

  CGameObject* worker = nullptr;
  for (ClanListNode* n = world.GetClan(0)->creatures.Head(); n && !worker; n = n->next)
    if (n->object && n->object->type == 1) worker = n->object;
  ASSERT_NE(worker, nullptr);
  // Into zone 1 (cells 40-46, 20-26) once the timer has reported twice.
  int frame = 0;
  for (; frame < 40 && world.Scenario().Timer() < 2; ++frame) world.RunFrame();
  EXPECT_EQ(world.ChangeCell(0, 46), 58);  // not yet
  world.GiveOrder(1, worker, nullptr, 43 * 4 + 2, 23 * 4 + 2, 0, 0);
  for (; frame < 3000 && world.ChangeCell(0, 46) != 46; ++frame) world.RunFrame();
  ASSERT_EQ(world.ChangeCell(0, 46), 46) << "no victory after " << frame << " frames";
  EXPECT_EQ(Wood(world), 1100);
  EXPECT_EQ(world.ScenarioMessageText(), "The Gulls unload 500 logs at the ford.");
  EXPECT_EQ(world.NextMapName(), "Level2.ter");
  // Variable 240 set variable 3, whose trigger showed the ford.
  EXPECT_EQ(world.Scenario().Variable(3), 1);
  // The Gulls join at the fifth timer report.
  for (; frame < 6000 && world.Scenario().Timer() < 5; ++frame) world.RunFrame();
  EXPECT_EQ(world.GetClan(2)->allMembers.Count(), 0);
  EXPECT_EQ(world.GetClan(0)->byte4, 1);
}

}  // namespace
