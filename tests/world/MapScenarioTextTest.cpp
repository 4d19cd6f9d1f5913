// A map's briefing for the file chooser: from the scenario block the map
// holds or the scenario file it names, the first player with texts.
#include <gtest/gtest.h>

#include "platform/File.h"
#include "tests/support/WorldInstall.h"
#include "tests/world/MapFileSample.h"
#include "world/GameMapFile.h"
#include "world/MapFile.h"

namespace {

// Texts by the block's first byte: block 1 gives player 2 two lines, block 7
// gives player 0 one; any other block has none.
std::string FakeTexts(const std::vector<uint8_t>& block, int player) {
  if (block.empty()) return "";
  if (block[0] == 1 && player == 2) return "Take the hall|Hold it";
  if (block[0] == 7 && player == 0) return "From the file";
  return "";
}

struct Case {
  const char* what;
  std::optional<std::vector<uint8_t>> triggers;
  std::string name, folder;
  std::string expected;
};

TEST(MapScenarioText, FirstPlayerWithTextsOrABlank) {
  testsupport::WorldInstall install;
  std::filesystem::create_directories(install.Root() / "Scenario");
  ASSERT_TRUE(platform::WriteWholeFile(install.Root() / "Scenario" / "Quest.scn", std::vector<uint8_t>{7, 7}));
  ASSERT_TRUE(platform::WriteWholeFile(install.Root() / "Secret.scn", std::vector<uint8_t>{7}));
  SetScenarioTextCollector(FakeTexts);
  const std::vector<Case> cases = {
      {"block in the map", std::vector<uint8_t>{1, 2, 3}, "Quest.scn", "", "Take the hall\nHold it"},
      {"block without texts", std::vector<uint8_t>{2}, "", "", " "},
      {"scenario named by the map", std::nullopt, "Quest.scn", "", "From the file"},
      {"named file missing", std::nullopt, "Missing.scn", "", " "},
      {"name leaving its folder", std::nullopt, "..\\Secret.scn", "", " "},
      {"name with a folder string", std::nullopt, "Quest.scn", "Iles", " "},
      {"no scenario", std::nullopt, "", "", " "},
  };
  for (const Case& c : cases) {
    MapFileData d = mapfiletest::SampleMap();
    d.triggers = c.triggers;
    d.scenarioName = c.name;
    d.scenarioFolder = c.folder;
    const auto path = install.Root() / "Map.ter";
    std::string error;
    ASSERT_EQ(WriteMapFile(path, d, &error), kMapFileOk) << c.what << ": " << error;
    EXPECT_EQ(LoadMapScenario(path), c.expected) << c.what;
  }
  ASSERT_TRUE(platform::WriteWholeFile(install.Root() / "Bad.ter", std::string("QOLT and no more")));
  EXPECT_EQ(LoadMapScenario(install.Root() / "Bad.ter"), " ");
  EXPECT_EQ(LoadMapScenario(install.Root() / "None.ter"), " ");
  // Without the scenario code's collector a map with texts reads as a blank.
  MapFileData d = mapfiletest::SampleMap();
  d.triggers = std::vector<uint8_t>{1};
  std::string error;
  ASSERT_EQ(WriteMapFile(install.Root() / "Map.ter", d, &error), kMapFileOk) << error;
  SetScenarioTextCollector(nullptr);
  EXPECT_EQ(LoadMapScenario(install.Root() / "Map.ter"), " ");
}

}  // namespace
