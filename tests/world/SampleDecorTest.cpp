// What the sample set gives the ambience and the interface: the magic layer
// of its maps (sea, forest, marsh, mountain), the waves along their shores,
// and a cursor picture for every cursor name of the message table.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "data/ArchiveSet.h"
#include "data/DataFolders.h"
#include "data/Footprint.h"
#include "data/GeneticTable.h"
#include "data/InterfaceMsgTable.h"
#include "data/Pose.h"
#include "data/TypeTable.h"
#include "gfx/WskImage.h"
#include "platform/Log.h"
#include "tests/world/SampleInstall.h"
#include "tools/sample/SampleCatalog.h"
#include "world/GameMap.h"

namespace {

class SampleMagic : public SampleInstall {};

TEST_F(SampleMagic, MapsCountTheirSeaForestMarshAndMountain) {
  enum Channel { kSea = 0, kForest = 1, kMarsh = 2, kMountain = 3 };
  struct Case {
    const char* map;
    int tileX, tileY, channel;
    bool some;
  };
  const Case cases[] = {
      {"Islands.ter", 2, 2, kSea, true},        // deep sea
      {"Islands.ter", 19, 21, kSea, false},     // the first island's heart
      {"Coast.ter", 60, 30, kSea, true},        // open sea in the east
      {"Coast.ter", 10, 30, kSea, false},       // heath in the west
      {"Forest.ter", 8, 32, kForest, true},     // the western forest
      {"Forest.ter", 24, 20, kForest, false},   // open heath
      {"Forest.ter", 32, 10, kMountain, true},  // the rock line
      {"Forest.ter", 8, 32, kSea, false},       // no water at all
      {"Coast.ter", 12, 44, kMarsh, true},      // the marsh
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.map << " tile " << c.tileX << "," << c.tileY << " channel " << c.channel);
    const auto path = set_ / "Custom" / c.map;
    CGameMap world(path.string().c_str(), 0, nullptr, nullptr);
    ASSERT_TRUE(world.CanStart()) << world.LoadError();
    uint16_t sums[4] = {};
    world.SumLayerAround(4 * c.tileX + 2, 4 * c.tileY + 2, sums);
    if (c.some)
      EXPECT_GT(sums[c.channel], 0);
    else
      EXPECT_EQ(sums[c.channel], 0);
    // A channel counts sub-cells of a block: never past 255.
    for (uint16_t s : sums) EXPECT_LE(s, 255);
  }
}

TEST_F(SampleMagic, ShoresOfTheFirstViewCarryWaves) {
  for (const char* map : {"Islands.ter", "Coast.ter"}) {
    SCOPED_TRACE(map);
    const auto path = set_ / "Custom" / map;
    CGameMap world(path.string().c_str(), 0, nullptr, nullptr);
    ASSERT_TRUE(world.CanStart()) << world.LoadError();
    int waves = 0;
    world.RefreshWaves();
    for (const auto& row : world.Waves().Rows())
      for (const auto& node : row) waves += node.wave != nullptr;
    EXPECT_GT(waves, 0);
  }
}

class SampleCursors : public SampleInstall {};

TEST_F(SampleCursors, EveryCursorNameOfTheMessageTableHasItsPicture) {
  data::CInterfaceMsgTable table;
  {
    // The build entries need the type database's names: not wanted here.
    const platform::LogSink old = platform::SetLogSink([](platform::LogLevel, std::string_view) {});
    table.Load(set_, data::MsgTableNames{});
    platform::SetLogSink(old);
  }
  std::set<std::string> names;
  auto add = [&](std::string_view words) {
    while (!words.empty()) {
      const size_t end = words.find(' ');
      if (end != 0) names.emplace(words.substr(0, end));
      if (end == std::string_view::npos) break;
      words.remove_prefix(end + 1);
    }
  };
  for (int i = 0; i < data::CInterfaceMsgTable::kNoSelectionCount; ++i) add(table.GetNoSelectionName(i));
  int orders = 0;
  for (int order = 0; order < data::CInterfaceMsgTable::kOrderCount; ++order) {
    if (data::CInterfaceMsgTable::OrderName(order) == "???" || order == 0) continue;
    ++orders;
    // Every named order has its default text and shape, and both steps of
    // both validities.
    EXPECT_FALSE(table.GetDefaultOrderText(order).empty()) << order;
    EXPECT_FALSE(table.GetDefaultOrderName(order).empty()) << order;
    add(table.GetDefaultOrderName(order));
    for (int variant = 0; variant < data::CInterfaceMsgTable::kVariantCount; ++variant)
      for (int which = 0; which < 2; ++which) {
        EXPECT_FALSE(table.GetInterfaceOrderWord(order, variant, which).empty()) << order << "/" << variant;
        add(table.GetInterfaceOrderWord(order, variant, which));
      }
  }
  EXPECT_GT(orders, 10);
  ASSERT_FALSE(table.GetNoSelectionName(0).empty());
  // The panel's cursor: image folder + name, 32 x 32.
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    CWskImage image;
    image.Load("Interface\\" + name + ".wsk", 0);
    WskFrameInfo info;
    image.GetFrameInfo(&info);
    EXPECT_NE(info.pixelSize, 0);
    EXPECT_EQ(info.width, 32);
    EXPECT_EQ(info.height, 32);
  }
}

class SampleWork : public SampleInstall {};

// The nursery's parents, a worker and a fighter, have a fighter whatever the
// draw; the message of an attack off screen sounds the horn.
TEST_F(SampleWork, NurseryParentsHaveAFighterAndTheAttackMessageSoundsTheHorn) {
  data::CGeneticTable crossings;
  ASSERT_TRUE(data::Genetic_ReadFile(set_ / "System" / "OrloGenetic.gen", crossings));
  for (uint32_t draw : {0u, 1u, 4u, 9u, 77u, 123457u})
    EXPECT_EQ(data::Genetic_PickChild(crossings, sample::ids::kWorker, sample::ids::kFighter, draw),
              sample::ids::kFighter)
        << draw;
  data::CInterfaceMsgTable table;
  {
    const platform::LogSink old = platform::SetLogSink([](platform::LogLevel, std::string_view) {});
    table.Load(set_, data::MsgTableNames{});
    platform::SetLogSink(old);
  }
  EXPECT_EQ(table.GetGeneralValue(0), sample::ids::kHornVoice);  // its sound: the sample voices test
}

}  // namespace
