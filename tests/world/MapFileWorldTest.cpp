// A world saved into map-file records, written, read and applied to a fresh
// world: saving that world again gives the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "platform/File.h"
#include "tests/world/DemoWorld.h"
#include "tests/world/MapFileSample.h"
#include "world/GameMapFile.h"
#include "world/MapFile.h"
#include "world/TileFrameLayout.h"
#include "world/TileTypeTable.h"

namespace {

std::vector<uint8_t> Save(CGameMap& world) {
  MapFileData d;
  EXPECT_EQ(FillMapFileData(world, std::vector<uint8_t>(768, 1), {16, 6}, &d), kMapFileOk);
  std::vector<uint8_t> bytes;
  std::string error;
  EXPECT_TRUE(BuildMapFileBytes(d, &bytes, &error)) << error;
  return bytes;
}

// The first line where two state dumps differ, for the failure message.
std::string FirstDifference(CGameMap& a, CGameMap& b) {
  std::ostringstream da, db;
  a.DumpState(da);
  b.DumpState(db);
  std::istringstream la(da.str()), lb(db.str());
  std::string x, y;
  for (int n = 1; std::getline(la, x) && std::getline(lb, y); ++n)
    if (x != y)
      return "line " + std::to_string(n) + ": " + x + " | " + y + "\n" +
             da.str().substr(da.str().find("\n", size_t(std::max(0, int(la.tellg()) - 900))), 900);
  return "";
}

TEST(MapFileWorld, SavedWorldLoadsBackAndSavesAlike) {
  testsupport::WorldInstall install;
  // The load takes the season's tile table from the install, as a map start does.
  ASSERT_TRUE(TileTypeTable_Write(TileTypeTable_DefaultPath(), TileFrame_StandardTable(0), TileFrame_StandardTable(1)));
  auto world = demo::Build();
  ASSERT_NE(world, nullptr);
  const std::vector<uint8_t> first = Save(*world);
  MapFileData read;
  std::string error;
  ASSERT_EQ(ParseMapFile(first, "demo.ter", &read, &error), kMapFileOk) << error;
  EXPECT_FALSE(read.objects.empty());
  // Another seed: the market total and the generator come from the saved-game block.
  CGameMap loaded(32, 32, 0, nullptr, nullptr, 3);
  ASSERT_EQ(ApplyMapFileData(loaded, read, &error), kMapFileOk) << error;
  const std::vector<uint8_t> second = Save(loaded);
  ASSERT_EQ(second.size(), first.size());
  const auto diff = std::mismatch(first.begin(), first.end(), second.begin());
  EXPECT_TRUE(diff.first == first.end()) << "first different byte at " << (diff.first - first.begin());
  world->ReloadControllers();  // loading makes every clan its controller from its section
  EXPECT_EQ(loaded.ComputeStateHash(), world->ComputeStateHash()) << FirstDifference(*world, loaded);
}

// The demo world with more of what a saved game holds: a second player clan
// of kind 3, names, relations (at war: the floats, and a kill count), gold, store counts, goods, a creature's
// order queue and a frame counter that has moved on.
TEST(MapFileWorld, RicherWorldKeepsItsHash) {
  testsupport::WorldInstall install;
  auto world = demo::Build();
  ASSERT_NE(world, nullptr);
  CWorldBuilder b(*world);
  CGameObject* enemy = b.Place(testsupport::WorldInstall::kSmallCreature, 44, 40, 4, 1);
  ASSERT_NE(b.Place(testsupport::WorldInstall::kGoods, 46, 46, 153, 0), nullptr);
  ASSERT_NE(enemy, nullptr);
  CClan* red = world->GetClan(0);
  CClan* blue = world->GetClan(1);
  ASSERT_TRUE(red && blue);
  red->name = "Rouges";
  blue->name = "Bleus";
  blue->kind = 3;
  red->gold = 1234;
  blue->renown = 2.5f;
  red->relations->At(1)->flags = 0x81;
  red->relations->At(1)->word = 17;
  red->relations->At(1)->hostility = 3.5f;
  blue->relations->At(0)->hostility = -3.5f;
  CGameObject* building = world->GetObjectById(3);
  ASSERT_NE(building, nullptr);
  ASSERT_TRUE(building->HasStore());
  if (!building->store.counts[0].empty()) building->store.counts[0][0] = 40;
  building->store.creatures[1] = 2;
  CGameObject* walker = world->GetObjectById(0);
  auto order = [](uint8_t code, CGameObject* target) {
    auto* n = new COrderNode;
    n->code = code;
    n->target = target;
    n->x = 5;
    n->y = 6;
    return n;
  };
  COrderNode* first = order(3, enemy);
  COrderNode* second = order(4, nullptr);
  first->next = second;
  second->previous = first;
  walker->orders = first;
  for (int i = 0; i < 25; ++i) world->StepFrame();

  const std::vector<uint8_t> saved = Save(*world);
  MapFileData read;
  std::string error;
  ASSERT_EQ(ParseMapFile(saved, "rich.ter", &read, &error), kMapFileOk) << error;
  CGameMap loaded(32, 32, 0, nullptr, nullptr, 7);
  ASSERT_EQ(ApplyMapFileData(loaded, read, &error), kMapFileOk) << error;
  world->ReloadControllers();  // loading makes every clan its controller from its section
  EXPECT_EQ(loaded.ComputeStateHash(), world->ComputeStateHash()) << FirstDifference(*world, loaded);
  EXPECT_EQ(Save(loaded), saved);
  EXPECT_EQ(loaded.GetObjectById(0)->orders->code, 3);
  EXPECT_EQ(loaded.GetClan(1)->name, "Bleus");
  EXPECT_EQ(loaded.GetClanRelation(0, 1), 3);
  EXPECT_EQ(loaded.GetClanRelation(1, 0), 3);
  EXPECT_EQ(loaded.GetClan(0)->relations->At(1)->word, 17);
}

TEST(MapFileWorld, NoPictureWritesNothing) {
  testsupport::WorldInstall install;
  auto world = demo::Build();
  MapFileData d;
  EXPECT_EQ(FillMapFileData(*world, {}, {}, &d), kMapFileNoPicture);
  EXPECT_TRUE(d.tiles.empty());
}

TEST(MapFileWorld, AWorldThatHoldsObjectsIsNotLoadedInto) {
  testsupport::WorldInstall install;
  auto world = demo::Build();
  MapFileData d;
  ASSERT_EQ(FillMapFileData(*world, {}, {16, 6}, &d), kMapFileOk);
  auto other = demo::Build();
  const uint32_t before = other->ComputeStateHash();
  std::string error;
  EXPECT_EQ(ApplyMapFileData(*other, d, &error), kMapFileCorrupted);
  EXPECT_EQ(other->ComputeStateHash(), before);
}

}  // namespace

namespace {

// The sample's records applied to a world: crew and passengers come back in
// their saved order, orders in queue order, references by id.
TEST(MapFileWorld, RecordsComeBackInTheirSavedOrder) {
  testsupport::WorldInstall install;
  MapFileData d = mapfiletest::SampleMap();
  for (MapCommonRecord& o : d.objects)
    if (o.type == 3) o.type = testsupport::WorldInstall::kSmallCreature;
  d.extension.reset();  // the records alone keep the order
  d.states[5].boat.crew = {2, 3, 0};
  d.states[5].boat.passengers = {};
  d.objects[2].flags = kObjOffGrid | kObjInContainer;  // crew member 2 sits in the boat
  CGameMap world(32, 32, 0, nullptr, nullptr, 7);
  std::string error;
  ASSERT_EQ(ApplyMapFileData(world, d, &error), kMapFileOk) << error;
  CGameObject* boat = world.GetObjectById(1);
  ASSERT_NE(boat, nullptr);
  ASSERT_EQ(boat->crew.size(), 3u);
  EXPECT_EQ(boat->crew[0]->id, 2);
  EXPECT_EQ(boat->crew[1]->id, 3);
  EXPECT_EQ(boat->crew[2]->id, 0);
  const CGameObject* inside = world.GetObjectById(2);
  EXPECT_EQ(inside->stateFlags, kObjOffGrid | kObjInContainer);
  for (CMapObject* e = world.CellHead(inside->x >> world.GetShiftX(), inside->y >> world.GetShiftY()); e; e = e->next)
    EXPECT_NE(e, inside) << "an object saved off the grid is in its cell";
  CGameObject* creature = world.GetObjectById(0);
  ASSERT_NE(creature, nullptr);
  ASSERT_NE(creature->orders, nullptr);
  // Written from the order that runs last: the last record is the current order.
  EXPECT_EQ(creature->orders->code, 12);
  ASSERT_NE(creature->orders->group, nullptr);
  EXPECT_EQ(creature->orders->group->source, world.GetObjectById(5));
  ASSERT_NE(creature->orders->next, nullptr);
  EXPECT_EQ(creature->orders->next->code, 3);
  EXPECT_EQ(creature->orders->next->target, world.GetObjectById(4));
  EXPECT_EQ(creature->linked, world.GetObjectById(4));
  EXPECT_EQ(world.GetObjectById(0xF000)->type, 701);
  EXPECT_EQ(world.GetClan(0)->name, "Rouges");
  EXPECT_EQ(world.GetClan(1)->gold, 1001);
  EXPECT_EQ(world.GetClan(90)->kind, 4);
}

}  // namespace

namespace {

TEST(MapFileWorld, LoadAndSaveByPath) {
  testsupport::WorldInstall install;
  ASSERT_TRUE(TileTypeTable_Write(TileTypeTable_DefaultPath(), TileFrame_StandardTable(0), TileFrame_StandardTable(1)));
  auto world = demo::Build();
  const auto path = install.Root() / "Demo.ter";
  std::string error;
  EXPECT_EQ(SaveMapFile(*world, path, {}, {}, &error), kMapFileNoPicture);
  EXPECT_FALSE(std::filesystem::exists(path));  // checked before anything is made
  ASSERT_EQ(SaveMapFile(*world, path, std::vector<uint8_t>(768), {16, 6}, &error), kMapFileOk) << error;
  CGameMap loaded(32, 32, 0, nullptr, nullptr, 7);
  ASSERT_EQ(LoadMapFile(loaded, path, &error), kMapFileOk) << error;
  world->ReloadControllers();  // loading makes every clan its controller from its section
  EXPECT_EQ(loaded.ComputeStateHash(), world->ComputeStateHash());
  // The file constructor loads through LoadMap.
  CGameMap opened(path.string().c_str(), 0, nullptr, nullptr);
  EXPECT_TRUE(opened.LoadError().empty()) << opened.LoadError();
  EXPECT_TRUE(opened.CanStart());
  // A damaged file leaves a fresh world as it was constructed.
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(platform::ReadWholeFile(path, bytes));
  bytes.resize(bytes.size() - 1);
  ASSERT_TRUE(platform::WriteWholeFile(path, bytes));
  CGameMap fresh(32, 32, 0, nullptr, nullptr, 7);
  const uint32_t before = fresh.ComputeStateHash();
  EXPECT_EQ(LoadMapFile(fresh, path, &error), kMapFileCorrupted);
  EXPECT_NE(error.find("Demo.ter : Fichier corrompu ("), std::string::npos) << error;
  EXPECT_EQ(fresh.ComputeStateHash(), before);
  EXPECT_EQ(LoadMapFile(fresh, install.Root() / "Missing.ter", &error), kMapFileCannotOpen);
}

}  // namespace
