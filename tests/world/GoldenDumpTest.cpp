/*
 * Builds the demonstration world, checks a few facts about its zones, objects and clans, and then
 * compares a dump of its whole state with a stored file, character for character. In update mode
 * the file is first rewritten from the current dump and then goes through the same comparison. On
 * a mismatch the current dump is left in the temporary directory.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/Golden.h"
#include "tests/world/DemoWorld.h"
#include "world/Zones.h"

namespace {
std::filesystem::path GoldenPath() { return testsupport::SourcePath("tests/world/golden/demo-world.json"); }
}  // namespace

// The reviewed dump of the demonstration world. ORLO_UPDATE_GOLDEN=1
// rewrites it after a deliberate change; review the diff before committing.
TEST(GoldenDump, DemoWorldMatchesTheReviewedDump) {
  // Declared before the world, so it is destroyed after it.
  testsupport::WorldInstall install;
  auto world = demo::Build();
  ASSERT_NE(world, nullptr);

  // What the review checks, in words.
  const CZoneTables& z = world->Zones();
  EXPECT_EQ(Zone_GetZoneOfCell(z, 12, 12), 1);  // island A
  EXPECT_EQ(Zone_GetZoneOfCell(z, 44, 44), 2);  // island B
  EXPECT_EQ(Zone_GetZoneOfCell(z, 40, 8), 3);   // the sea
  std::vector<int32_t> seas;
  EXPECT_EQ(Zone_GetZoneLink(z, 1, 2, &seas), 1);
  EXPECT_EQ(seas, (std::vector<int32_t>{3, 0}));
  for (int id = 0; id < 6; ++id) ASSERT_NE(world->GetObjectById(id), nullptr) << id;
  EXPECT_EQ(world->GetObjectById(6), nullptr);
  EXPECT_EQ(world->GetObjectById(0)->zone, 1);
  EXPECT_EQ(world->GetObjectById(3)->zone, 1);
  EXPECT_EQ(world->GetObjectById(4)->zone, 2);
  EXPECT_EQ(world->GetClan(0)->People(), 3);
  EXPECT_EQ(world->ChangeCell(0, 24), 24);
  EXPECT_EQ(world->GetBuildingCountAt(16, 8, 0), 1);

  std::ostringstream dump;
  world->DumpState(dump);
  const auto path = GoldenPath();
  // Only the presence of the variable counts: even a value of 0 rewrites the file.
  if (std::getenv("ORLO_UPDATE_GOLDEN")) {
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the read below sees the
    // complete file.
    std::ofstream(path) << dump.str();
  }
  std::ifstream in(path);
  ASSERT_TRUE(in) << "no golden dump at " << path;
  std::stringstream expected;
  expected << in.rdbuf();
  if (expected.str() != dump.str()) {
    const auto actual = std::filesystem::temp_directory_path() / "demo-world.actual.json";
    std::ofstream(actual) << dump.str();
    FAIL() << "dump differs from " << path << "; this run's dump is " << actual;
  }
}
