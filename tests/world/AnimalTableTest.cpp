// The species table a world makes: rows by kind, the tuning file read at the
// start (and its refusal), the species tests and the terrain tests.
#include <gtest/gtest.h>

#include "tests/data/BoxRecorder.h"
#include "tests/world/AnimalWorld.h"
#include "world/MapFile.h"

using namespace animalcfg;
using testsupport::AnimalTypes;

namespace {

// Each test edits `types` first and makes its world afterwards: a CGameMap reads the tuning file
// while it is constructed, so later edits to `rows` would not reach it.
class AnimalTableTest : public ::testing::Test {
 protected:
  AnimalTypes types;
};

TEST_F(AnimalTableTest, RowsComeByKindThenTypeAndTakeTheFile) {
  // The 9 can reach the world's table only through the file MakeWorld writes, so finding it on the
  // wolf's row below shows that the file was read.
  types.RowOf(AnimalTypes::kWolf)[kMoveLength] = 9;
  auto world = types.MakeWorld(64, 64, 8);
  const CAnimalTable& t = world->Animals();
  // Wild (2, 7), fighting wild (3, 4, 5), sea (6).
  EXPECT_EQ(t.types, (std::vector<int32_t>{2, 7, 3, 4, 5, 6}));
  EXPECT_EQ(t.groupCounts, (std::array<int32_t, 3>{2, 3, 1}));
  // Each start is the sum of the counts before it: 0, then 2, then 2 + 3 = 5, the place of type 6
  // in the list.
  EXPECT_EQ(t.groupFirst, (std::array<int32_t, 3>{0, 2, 5}));
  // The walker is of kind kComplexe, which belongs to none of the three groups, so the lookup
  // gives null.
  EXPECT_EQ(t.RowOf(AnimalTypes::kWalker), nullptr);
  EXPECT_EQ((*t.RowOf(AnimalTypes::kWolf))[kMoveLength], 9);
}

TEST_F(AnimalTableTest, RefusedSpeciesShowsTheBoxOnceAndKeepsDefaults) {
  BoxRecorder boxes;
  types.WriteConfig();
  // Goes to the same path as the line before. The text has two species entries, yet the refusal
  // must show a single box.
  types.WriteConfigText("NUMERO: 1 FREQUENCE_DES_DEPLACEMENTS: 3 NUMERO: 2 FREQUENCE_DES_DEPLACEMENTS: 3");
  CGameMap world(64, 64, 0, nullptr, nullptr);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, "Invalid File: Animaux.Cfg");
  for (const Row& r : world.Animals().rows) EXPECT_EQ(r, DefaultRow(r[kType]));
}

TEST_F(AnimalTableTest, MissingFileKeepsDefaultsSilently) {
  BoxRecorder boxes;
  // The fixture has written Creature.cfg but no Animaux.cfg, and MakeWorld, which would write one,
  // is not used here.
  CGameMap world(64, 64, 0, nullptr, nullptr);
  EXPECT_TRUE(boxes.boxes.empty());
  for (const Row& r : world.Animals().rows) EXPECT_EQ(r, DefaultRow(r[kType]));
}

TEST_F(AnimalTableTest, WrittenFileReadsBackAndNoTerrainBecomesDefaultGround) {
  auto world = types.MakeWorld(64, 64, 8);
  // A reference into the world's own table, where row 0 is type 2. It lets the test see that
  // writing turns terrain 0 into 1 in memory too.
  Row& deer = world->Animals().rows[0];
  deer[kTerrain] = 0;
  deer[kMealDuration] = 77;
  ASSERT_EQ(world->WriteAnimalConfig(), 1);
  EXPECT_EQ(deer[kTerrain], 1);
  // Copied after the write, so it holds the 1 and not the 0. The second world reads the same file
  // and must match row for row.
  const auto written = world->Animals().rows;
  CGameMap again(64, 64, 0, nullptr, nullptr);
  EXPECT_EQ(again.Animals().rows, written);
}

TEST_F(AnimalTableTest, SpeciesTests) {
  auto world = types.MakeWorld(64, 64, 8);
  struct Case {
    int type;
    bool sea, monster, shark, serpent;
  } const cases[] = {
      {AnimalTypes::kWalker, false, false, false, false}, {AnimalTypes::kDeer, false, false, false, false},
      {AnimalTypes::kWolf, false, false, false, false},   {AnimalTypes::kShark, true, true, true, false},
      {AnimalTypes::kSerpent, true, true, false, true},   {AnimalTypes::kFish, true, false, false, false},
  };
  // The wolf fights but lives on land, and the fish lives in the sea but does not fight: neither
  // counts as a sea monster.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    CGameObject* o = AnimalTypes::Place(*world, c.type, 40, 10);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(world->IsSeaAnimal(o), c.sea);
    EXPECT_EQ(world->IsSeaMonster(o), c.monster);
    EXPECT_EQ(world->IsSharkKind(o) != 0, c.shark);
    EXPECT_EQ(world->IsSerpentKind(o) != 0, c.serpent);
  }
}

TEST_F(AnimalTableTest, TerrainMaskAndMatch) {
  types.RowOf(AnimalTypes::kDeer)[kTerrain] = 2 | 64;
  types.RowOf(AnimalTypes::kWolf)[kTerrain] = 0;
  auto world = types.MakeWorld(64, 64, 8);  // sea from x = 32
  CGameObject* deer = AnimalTypes::Place(*world, AnimalTypes::kDeer, 10, 10);
  CGameObject* wolf = AnimalTypes::Place(*world, AnimalTypes::kWolf, 12, 10);
  CGameObject* fish = AnimalTypes::Place(*world, AnimalTypes::kFish, 40, 10);
  EXPECT_EQ(world->TerrainMaskAt(10, 10, 2), 2);
  // A span of 2 from x = 31 reaches x = 32, where tile column 8 and the sea begin, so both bits
  // are set.
  EXPECT_EQ(world->TerrainMaskAt(31, 10, 2), 2 | 64);
  EXPECT_EQ(world->TerrainMaskAt(40, 10, 1), 64);
  EXPECT_EQ(world->TerrainMaskAt(-5, -5, 2), 0);  // off the map: no ground at all
  // A match is 2 when the species accepts every bit of the mask, 1 when it accepts some and 0 when
  // none. The deer accepts 2 | 64, so mask 2 | 4 gives 1. An empty mask gives 0, and so does a
  // species with terrain 0, even for 255.
  struct Case {
    CGameObject* animal;
    int mask, match;
  } const cases[] = {
      {deer, 2, 2},  {deer, 2 | 64, 2}, {deer, 2 | 4, 1}, {deer, 8, 0}, {deer, 0, 0},
      {fish, 64, 2}, {fish, 2 | 64, 1}, {fish, 2, 0},     {wolf, 2, 0}, {wolf, 255, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    EXPECT_EQ(world->TerrainMatch(c.animal, c.mask), c.match);
  }
}

TEST_F(AnimalTableTest, DiveStartsSurviveASaveAndLoad) {
  auto world = types.MakeWorld(64, 64, 8);
  CGameObject* shark = AnimalTypes::Place(*world, AnimalTypes::kShark, 40, 20);
  CGameObject* fish = AnimalTypes::Place(*world, AnimalTypes::kFish, 44, 20);
  // Too large for 16 bits: a save that kept only the low half would bring back 72010 - 65536 =
  // 6474.
  world->SetDiveStart(shark, 72010);
  const auto path = types.Root() / "Dive.ter";
  ASSERT_EQ(world->SaveMap(path.string().c_str()), kMapFileOk);
  CGameMap loaded(64, 64, 0, nullptr, nullptr, 3);
  ASSERT_EQ(loaded.LoadMap(path.string().c_str()), kMapFileOk) << loaded.LoadError();
  // The animals are looked up by id, as the old pointers belong to the saved world.
  EXPECT_EQ(loaded.DiveStart(loaded.GetObjectById(shark->id)), 72010);
  EXPECT_EQ(loaded.DiveStart(loaded.GetObjectById(fish->id)), 0);
}

}  // namespace
