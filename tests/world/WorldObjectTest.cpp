/*
 * Checks a CGameMap through its public calls: its starting values, queries beyond its edges, the
 * undoing of orders, the sound and grid place of a building, and whether it may start. The tests
 * use the 64 x 64 heath world that the fixture builds afresh, and make further maps where the
 * size, the file or a missing table matters. Orders are linked by hand at the head of a creature's
 * list, then taken off one by one. Views and sounds are small local objects that count their
 * calls, so they must be detached before the test returns, while the world still exists.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>

#include "tests/world/WorldFixture.h"
#include "world/TileTypes.h"

using testsupport::WorldInstall;

TEST_F(WorldTest, BlankWorldStartsAsTheRecordSays) {
  EXPECT_EQ(world->FrameCounter(), 72000);
  EXPECT_EQ(world->ClanCount(), 0);
  EXPECT_EQ(world->ChangeCell(0, 5), 58);
  EXPECT_EQ(world->ChangedRows(), 0u);
  EXPECT_EQ(world->LocalPlayerClan(), 0);
  // Four units make one cell: 64 / 4 = 16 columns here and 512 / 4 = 128 below. The shifts grow
  // with the size, and 16 >> 1 and 128 >> 4 both give 8.
  EXPECT_EQ(world->GetCellColumns(), 16);
  EXPECT_EQ(world->CoarseGridShift(), 1);
  EXPECT_GE(world->MarketTotal(), 700000);
  EXPECT_EQ(CGameMap::StubCalls("LoadMap"), 0);
  CGameMap big(512, 512, 0, nullptr, nullptr);
  EXPECT_EQ(big.GetCellColumns(), 128);
  EXPECT_EQ(big.GetCellRows(), 128);
  EXPECT_EQ(big.CoarseGridShift(), 4);
}

// A world made from a file starts with local player -1, where the blank world above starts with 0.
TEST_F(WorldTest, FileWorldWithoutComputerFreeClansHasNoLocalPlayer) {
  CGameMap fromFile(nullptr, 0, nullptr, nullptr);
  EXPECT_EQ(fromFile.LocalPlayerClan(), -1);
  EXPECT_EQ(CGameMap::StubCalls("LoadMap"), 0);
  CGameMap named("Maps\\none.map", 0, nullptr, nullptr);
  // A file that cannot be read leaves the world as constructed, and unfit to start.
  EXPECT_NE(named.LoadError().find("none.map"), std::string::npos) << named.LoadError();
  EXPECT_FALSE(named.CanStart());
  // No object grid was read: nothing can be created, nothing breaks.
  EXPECT_EQ(named.CreateObject(4, 4, 1, 1, 1), nullptr);
}

TEST_F(WorldTest, TileQueriesAtTheEdges) {
  // The width of 64 gives w = 16, so -1 and 16 are the first tiles outside on either side.
  // Sub-cell codes are asked in units, hence the factor of 4.
  const int w = world->GetMapWidth() / 4;
  for (int x : {-1, w}) {
    EXPECT_EQ(world->GetTileType(x, 0), static_cast<int>(kTileOffMap)) << x;
    EXPECT_EQ(world->GetSubCellCode(4 * x, 0), 0) << x;
    EXPECT_EQ(world->GetTileClass(x, 0), 0) << x;
  }
  EXPECT_EQ(world->CellHead(-1, 0), nullptr);
  EXPECT_EQ(world->CellHead(world->GetCellColumns(), 0), nullptr);
  EXPECT_EQ(world->GetUnitCountAt(-1, 0, 0), 0);
  EXPECT_EQ(world->GetUnitCountAt(64, 0, 0), 0);
  world->AddUnitAt(64, 0, 0);  // outside: nothing
  world->AddUnitAt(0, 0, 65);  // clan above 64: nothing
  // Neither rejected call may have left a count at the origin.
  EXPECT_EQ(world->GetUnitCountAt(0, 0, 0), 0);
}

// Three pops take the list apart from the head, and a fourth meets an empty list.
TEST_F(WorldTest, PopOrderUndoesWhatTheHeadStarted) {
  CGameObject* c = world->CreateObject(8, 8, WorldInstall::kSmallCreature, 1, 1);
  CGameObject* b = world->CreateObject(16, 16, WorldInstall::kBuilding, 153, 1);
  auto push = [&](int code, CGameObject* target) {
    auto* n = new COrderNode;
    n->code = static_cast<uint8_t>(code);
    n->target = target;
    // Group codes carry a separate data block, which goes away with the node.
    if (IsGroupCode(code)) n->group = new CGroupOrderData;
    n->next = c->orders;
    if (c->orders) c->orders->previous = n;
    c->orders = n;
  };
  // Each push goes in front, so the list reads 3, 19, 12 from the head.
  push(12, nullptr);
  push(19, b);
  push(3, nullptr);
  // These values stand for what the head order had begun; the pop has to clear both.
  c->motionByte = 5;
  c->stateFlags |= 0x18;
  world->PopOrder(c);
  EXPECT_EQ(c->motionByte, 0);
  EXPECT_EQ(c->stateFlags & 0x18, 0);
  ASSERT_NE(c->orders, nullptr);
  EXPECT_EQ(c->orders->code, 19);
  // The former head is gone, so the new head must not point back to it.
  EXPECT_EQ(c->orders->previous, nullptr);
  const int pose = c->pose;
  world->PopOrder(c);
  // It was on the grid: it leaves no building, and the building's panel is
  // refreshed.
  EXPECT_EQ(std::make_tuple(int(c->x), int(c->y), int(c->pose)), std::make_tuple(8, 8, pose));
  ASSERT_NE(world->PanelList(), nullptr);
  world->PopOrder(c);  // a group order frees its data with it
  EXPECT_EQ(c->orders, nullptr);
  world->PopOrder(c);  // nothing left: nothing happens
  struct View : IWorldView {
    int refreshed = 0;
    void DrawCross(int, int, int) override {}
    void DrawObject(CGameObject*, int) override {}
    void RestoreTerrain() override {}
    void InvalidateMinimap() override {}
    void RefreshPanel(CGameObject*) override { ++refreshed; }
  } view;
  world->SetView(&view);
  world->FlushPanelRefresh();
  // The two later pops add no second refresh, and the flush leaves the list empty.
  EXPECT_EQ(view.refreshed, 1);
  EXPECT_EQ(world->PanelList(), nullptr);
  // The view is a local object and the fixture's world outlives it.
  world->SetView(nullptr);
}

TEST_F(WorldTest, SettingABuildingsPoseTwicePlaysItsSoundOnce) {
  struct Sound : IWorldSound {
    int played = 0;
    bool SoundOn() const override { return true; }
    void PlayAt(int, int, int, uint8_t* guard, int) override {
      ++played;
      *guard = 1;
    }
    int PickRandom(const int16_t* list, int) override { return list[0]; }
  } sound;
  world->SetSound(&sound);
  CGameObject* b = world->CreateObject(16, 16, WorldInstall::kBuilding, 153, 1);
  world->SetObjectPose(b, 154);
  // How many sounds the first call plays is left open; the second must add none.
  const int afterFirst = sound.played;
  world->SetObjectPose(b, 154);
  EXPECT_EQ(sound.played, afterFirst);
  EXPECT_EQ(b->pose, 154);
  // Units 16, 16 are cell 4, 4, since a cell is four units wide.
  EXPECT_EQ(world->CellHead(4, 4), b);  // back on the grid
  world->SetSound(nullptr);
}

TEST_F(WorldTest, TheInstallsTileTableLetsTheWorldStart) {
  EXPECT_TRUE(world->CanStart()) << world->TileTypesError();
  // The fixture's world was built while the table existed. The file has to go before the second
  // map is constructed, and the error must name it.
  std::filesystem::remove(install.Root() / "System" / "IndexTable.bin");
  CGameMap without(64, 64, 0, nullptr, nullptr);
  EXPECT_FALSE(without.CanStart());
  EXPECT_NE(without.TileTypesError().find("IndexTable.bin"), std::string::npos);
}
