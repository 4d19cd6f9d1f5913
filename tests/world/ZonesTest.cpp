// Connectivity zones: the build over terrains drawn as text, the queries on
// the built tables, damaged tables and a map that would have overflowed the
// stack of a recursive fill.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/TerrainPicture.h"
#include "world/SyncRandom.h"
#include "world/TerrainMap.h"
#include "world/Zones.h"

namespace {

using testsupport::MakeTerrainFromPicture;

// A blank 64 x 64-unit world with two islands in one sea.
const std::vector<std::string> kTwoIslands = {
    "~~~~~~~~~~~~~~~~",  //
    "~~~~~~~~~~~~~~~~",  //
    "~~~....~~~~~~~~~",  //
    "~~~....~~~~~~~~~",  //
    "~~~....~~~~~~~~~",  //
    "~~~~~~~~~~~~~~~~",  //
    "~~~~~~~~~~~~~~~~",  //
    "~~~~~~~~~~~~~~~~",  //
    "~~~~~~~~~~~~~~~~",  //
    "~~~~~~~~~.ss.~~~",  //
    "~~~~~~~~~.mm.~~~",  //
    "~~~~~~~~~....~~~",  //
    "~~~~~~~~~~~~~~~~",  //
    "~~~~~~~~~~~~~~~~",  //
    "~~~~~~~~~~~~~~~~",  //
    "~~~~~~~~~~~~~~~~",  //
};

// The list ends with a 0, which is no zone number. A zone without neighbours therefore gives {0},
// not an empty list.
std::vector<int32_t> Neighbours(const CZoneTables& z, int zone) {
  std::vector<int32_t> out;
  Zone_GetNeighbours(z, zone, &out);
  return out;
}

// Each picture tile covers 4 x 4 cells, so the 16 x 16 picture makes 64 x 64 cells. The land zones
// are numbered first and the sea follows them: islands 1 and 2, sea 3.
TEST(Zones, TwoIslandsInOneSeaShareTheirSea) {
  auto map = MakeTerrainFromPicture(kTwoIslands);
  ASSERT_TRUE(map);
  ASSERT_TRUE(map->BuildZones());
  const CZoneTables& z = map->Zones();
  // Island A (x-first order meets it first), island B, then the sea.
  EXPECT_EQ(Zone_GetZoneCount(z), 3);
  EXPECT_EQ(Zone_GetLandZoneCount(z), 2);
  // Cell 14, 10 lies in tile 3, 2, the top left tile of the first island.
  EXPECT_EQ(Zone_GetZoneOfCell(z, 14, 10), 1);
  // Cell 44, 40 lies in tile 11, 10, an 'm' tile, which counts as land of the same island as the
  // '.' around it.
  EXPECT_EQ(Zone_GetZoneOfCell(z, 44, 40), 2);
  EXPECT_EQ(Zone_GetZoneOfCell(z, 2, 2), 3);
  EXPECT_EQ(Zone_GetZoneOfCell(z, 63, 63), 3);
  std::vector<int32_t> shared;
  // The link answers 1 for two land zones with a sea in common, 2 for land and sea that touch, 0
  // for a land zone with itself and -1 for no link. For answer 1 the shared seas are listed,
  // closed by a 0.
  EXPECT_EQ(Zone_GetZoneLink(z, 1, 2, &shared), 1);
  EXPECT_EQ(shared, (std::vector<int32_t>{3, 0}));
  EXPECT_EQ(Zone_GetZoneLink(z, 1, 3, &shared), 2);
  EXPECT_EQ(Zone_GetZoneLink(z, 3, 2, &shared), 2);
  EXPECT_EQ(Zone_GetZoneLink(z, 1, 1, &shared), 0);
  EXPECT_EQ(Zone_GetZoneLink(z, 3, 3, &shared), -1);  // two sea zones are never linked
  EXPECT_EQ(Zone_GetZoneLink(z, 1, 4, &shared), -1);
  EXPECT_EQ(Neighbours(z, 1), (std::vector<int32_t>{3, 0}));
  EXPECT_EQ(Neighbours(z, 3), (std::vector<int32_t>{1, 2, 0}));
  int32_t x = 0, y = 0;
  // A zone's position is its first cell in x-first order: the island starts at tile 3, 2, so at
  // cell 12, 8.
  Zone_GetZoneInfo(z, 1, &x, &y);
  EXPECT_EQ(x, 12);
  EXPECT_EQ(y, 8);
  Zone_GetZoneInfo(z, 3, &x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  // The terrain's zone queries read the same tables.
  EXPECT_EQ(map->GetLandZoneOfTile(4, 3), 1);
  // These queries take tiles, not cells: 16 is already the first column off the map. A tile of the
  // wrong kind and a tile off the map both answer -1.
  EXPECT_EQ(map->GetWaterZoneOfTile(0, 0), 3);
  EXPECT_EQ(map->GetLandZoneOfTile(0, 0), -1);
  EXPECT_EQ(map->GetLandZoneOfTile(-1, 3), -1);
  EXPECT_EQ(map->GetWaterZoneOfTile(16, 3), -1);
}

TEST(Zones, KindsAndOutOfRangeZones) {
  auto map = MakeTerrainFromPicture(kTwoIslands);
  ASSERT_TRUE(map->BuildZones());
  const CZoneTables& z = map->Zones();
  // Kind 0 is land, 1 is sea and -1 is no zone. Valid zones run from 1 to 3, so 0 and 4 are the
  // nearest misses, and 70000 does not fit into 16 bits.
  struct Case {
    int zone, kind;
  } cases[] = {{-1, -1}, {0, -1}, {1, 0}, {2, 0}, {3, 1}, {4, -1}, {70000, -1}};
  for (const Case& c : cases) EXPECT_EQ(Zone_GetZoneKind(z, c.zone), c.kind) << c.zone;
  int32_t x = 0, y = 0;
  // An unknown zone overwrites both coordinates with -1; the zeros set before the call must not
  // survive.
  Zone_GetZoneInfo(z, 4, &x, &y);
  EXPECT_EQ(x, -1);
  EXPECT_EQ(y, -1);
  Zone_GetZoneInfo(z, 0, &x, &y);
  EXPECT_EQ(x, -1);
  EXPECT_EQ(Neighbours(z, 0), (std::vector<int32_t>{0}));
  EXPECT_EQ(Neighbours(z, 9), (std::vector<int32_t>{0}));
  // The first four pairs lie one cell outside each edge of the 64 x 64 map, the last far beyond
  // it.
  for (auto [px, py] : {std::pair{-1, 0}, {64, 0}, {0, -1}, {0, 64}, {1000000, 5}})
    EXPECT_EQ(Zone_GetZoneOfCell(z, px, py), -1) << px << "," << py;
}

TEST(Zones, QueriesWithoutTablesAnswerNothing) {
  CZoneTables none;
  EXPECT_EQ(Zone_GetZoneOfCell(none, 0, 0), -1);
  EXPECT_EQ(Zone_GetZoneCount(none), 0);
  EXPECT_EQ(Zone_GetZoneKind(none, 1), -1);
  std::vector<int32_t> out;
  EXPECT_EQ(Zone_GetZoneLink(none, 1, 2, &out), -1);
  // Even a refused query writes the closing 0, so a caller can walk the list without looking at
  // the answer first.
  EXPECT_EQ(out, (std::vector<int32_t>{0}));
}

TEST(Zones, AllHeathIsOneLandZoneWithOneRunPerRow) {
  auto map = MakeTerrainFromPicture({"....", "....", "....", "...."});
  ASSERT_TRUE(map->BuildZones());
  const CZoneTables& z = map->Zones();
  EXPECT_EQ(Zone_GetZoneCount(z), 1);
  EXPECT_EQ(Zone_GetZoneKind(z, 1), 0);
  // The start values differ from the expected 0, 0, so the call must really write them.
  int32_t x = -1, y = -1;
  Zone_GetZoneInfo(z, 1, &x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  // Four tiles make 16 lines of cells. Each takes a four-byte offset and, being all heath, a
  // single four-byte run: 64 + 64 = 128 bytes.
  EXPECT_EQ(z.Record().runSize, 16 * 4 + 16 * 4);  // 16 offsets, 16 runs
  EXPECT_EQ(Neighbours(z, 1), (std::vector<int32_t>{0}));
  ZoneTableRecord record;
  Zone_GetTables(z, &record);
  // The pointers are compared, not the bytes: the record handed out shares the buffer with the
  // tables.
  EXPECT_EQ(record.runTable, z.Record().runTable);
}

TEST(Zones, IslandInASeaListEachOther) {
  auto map = MakeTerrainFromPicture(
      {"~~~~~~~~", "~~~~~~~~", "~~~~~~~~", "~~~..~~~", "~~~..~~~", "~~~~~~~~", "~~~~~~~~", "~~~~~~~~"});
  ASSERT_TRUE(map->BuildZones());
  const CZoneTables& z = map->Zones();
  EXPECT_EQ(Zone_GetZoneCount(z), 2);
  // The island's tiles 3 and 4 cover cells 12 to 19, so 13, 13 is inside it. Row 31 below is the
  // last one of the 8-tile map.
  EXPECT_EQ(Zone_GetZoneOfCell(z, 13, 13), 1);
  EXPECT_EQ(Zone_GetZoneOfCell(z, 0, 31), 2);
  EXPECT_EQ(Neighbours(z, 1), (std::vector<int32_t>{2, 0}));
  EXPECT_EQ(Neighbours(z, 2), (std::vector<int32_t>{1, 0}));
  std::vector<int32_t> out;
  EXPECT_EQ(Zone_GetZoneLink(z, 1, 2, &out), 2);
  // A land tile next to the water answers the water's zone; a water tile next to land no land zone.
  EXPECT_EQ(map->GetWaterZoneOfTile(3, 3), 2);
  EXPECT_EQ(map->GetLandZoneOfTile(2, 3), -1);
}

TEST(Zones, NarrowChannelHasNoSeaZoneOfItsOwn) {
  // A one-tile channel between two heath halves: no 8 x 8 water block lies in it.
  auto map = MakeTerrainFromPicture(
      {"...~....", "...~....", "...~....", "...~....", "...~....", "...~....", "...~....", "...~...."});
  ASSERT_TRUE(map->BuildZones());
  const CZoneTables& z = map->Zones();
  // Both zones are land, so the channel added none.
  EXPECT_EQ(Zone_GetZoneCount(z), 2);
  EXPECT_EQ(Zone_GetLandZoneCount(z), 2);
  // The channel is tile column 3, cells 12 to 15, and is only four cells wide.
  const int channel = Zone_GetZoneOfCell(z, 13, 5);
  // Either code marks a cell on the map that belongs to no zone. They are not the -1 given for a
  // cell off the map.
  EXPECT_TRUE(channel == 0x7FFF || channel == 0xFFFF) << channel;
  std::vector<int32_t> out;
  // Two land zones are linked through a sea zone, and here there is none between them.
  EXPECT_EQ(Zone_GetZoneLink(z, 1, 2, &out), -1);
}

// Each case shortens one of the two tables and then runs the queries over it. The answers may be
// poor, but they must stay in range and the reads inside the buffer.
TEST(Zones, DamagedTablesAnswerNoZoneWithoutReadingPastThem) {
  auto map = MakeTerrainFromPicture(kTwoIslands);
  ASSERT_TRUE(map->BuildZones());
  const ZoneTableRecord good = map->Zones().Record();
  struct Case {
    const char* what;
    // A value of -1 leaves that table whole. The run table begins with 64 four-byte offsets, so 64
    // * 4 + 2 ends in the middle of the first run. The adjacency table has a four-byte header and
    // one offset for each of the 3 zones, so 4 + 12 + 3 ends inside a record.
    int runCut, adjacencyCut;  // bytes kept
  } cases[] = {{"no runs", 0, -1},     {"offsets only", 64 * 4, -1}, {"half a run", 64 * 4 + 2, -1},
               {"header only", -1, 4}, {"offsets cut", -1, 8},       {"record cut", -1, 4 + 12 + 3}};
  for (const Case& c : cases) {
    // Each case starts from the good record and gets a new shortened buffer, so the shared good
    // one stays intact for the next case.
    ZoneTableRecord bad = good;
    if (c.runCut >= 0)
      bad.runTable = std::make_shared<std::vector<uint8_t>>(good.runTable->begin(), good.runTable->begin() + c.runCut),
      bad.runSize = c.runCut;
    if (c.adjacencyCut >= 0)
      bad.adjacencyTable = std::make_shared<std::vector<uint8_t>>(good.adjacencyTable->begin(),
                                                                  good.adjacencyTable->begin() + c.adjacencyCut),
      bad.adjacencySize = c.adjacencyCut;
    CZoneTables z;
    Zone_SetTables(z, bad);
    // Steps of 7 from 0 end exactly at 63, so the last row and column are asked too.
    for (int y = 0; y < 64; y += 7)
      for (int x = 0; x < 64; x += 7) {
        const int zone = Zone_GetZoneOfCell(z, x, y);
        EXPECT_TRUE(zone >= -1 && zone <= 3) << c.what;
      }
    std::vector<int32_t> out;
    // Zones 0 and 4 lie just outside the valid 1 to 3. The answers are not compared; the calls
    // only have to return.
    for (int a = 0; a < 5; ++a)
      for (int b = 0; b < 5; ++b) Zone_GetZoneLink(z, a, b, &out);
    int32_t x = 0, y = 0;
    Zone_GetZoneInfo(z, 3, &x, &y);
  }
  // A stated size larger than the buffer reads only the buffer.
  ZoneTableRecord lying = good;
  // Both sizes claim a gigabyte. The tables are whole, so the answers must be the same as with the
  // true sizes.
  lying.runSize = 1 << 30;
  lying.adjacencySize = 1 << 30;
  CZoneTables z;
  Zone_SetTables(z, lying);
  EXPECT_EQ(Zone_GetZoneOfCell(z, 2, 2), 3);
  EXPECT_EQ(Zone_GetZoneCount(z), 3);
}

TEST(Zones, SeasonRecordsOutliveTheTablesInUse) {
  ZoneTableRecord record;
  {
    // The map and its own tables end with this block. The record keeps the buffers alive by
    // sharing their ownership.
    auto map = MakeTerrainFromPicture(kTwoIslands);
    ASSERT_TRUE(map->BuildZones());
    Zone_GetTables(map->Zones(), &record);
  }
  CZoneTables z;
  Zone_SetTables(z, record);
  EXPECT_EQ(Zone_GetZoneOfCell(z, 44, 40), 2);
}

TEST(Zones, LongSerpentineBuildsWithoutDeepRecursion) {
  // A winding one-tile heath path: a recursive span fill would go as deep as
  // the path is long.
  const int n = 128;
  std::vector<std::string> rows(size_t(n), std::string(size_t(n), '~'));
  // Even rows are all heath. The odd row below has one heath tile, at the right end after row 0,
  // at the left after row 2, and so on, which joins the rows into one path.
  for (int y = 0; y < n; y += 2) {
    for (int x = 0; x < n; ++x) rows[size_t(y)][size_t(x)] = '.';
    if (y + 1 < n) rows[size_t(y + 1)][size_t((y / 2) % 2 ? 0 : n - 1)] = '.';
  }
  auto map = MakeTerrainFromPicture(rows);
  ASSERT_TRUE(map->BuildZones());
  EXPECT_EQ(Zone_GetZoneOfCell(map->Zones(), 0, 0), 1);
  // Cell 511, 504 is tile 127, 126, the right end of the last full row. Zone 1 there means that
  // the fill followed every turn from the first tile.
  EXPECT_EQ(Zone_GetZoneOfCell(map->Zones(), 4 * n - 1, 4 * n - 8), 1);
  EXPECT_EQ(Zone_GetLandZoneCount(map->Zones()), 1);
}

}  // namespace

namespace {

// The island covers tiles 2 to 13 and the lake tiles 5 to 10 within it, so the water falls into
// two areas that do not touch.
TEST(Zones, LakeInsideAnIslandIsASeaZoneOfItsOwn) {
  std::vector<std::string> rows(16, std::string(16, '~'));
  for (int y = 2; y < 14; ++y)
    for (int x = 2; x < 14; ++x) rows[size_t(y)][size_t(x)] = '.';
  for (int y = 5; y < 11; ++y)
    for (int x = 5; x < 11; ++x) rows[size_t(y)][size_t(x)] = '~';
  auto map = MakeTerrainFromPicture(rows);
  ASSERT_TRUE(map->BuildZones());
  const CZoneTables& z = map->Zones();
  EXPECT_EQ(Zone_GetLandZoneCount(z), 1);
  EXPECT_EQ(Zone_GetZoneCount(z), 3);
  // The numbers of the two seas are read from the tables, as the test does not rely on their
  // order. Cell 32, 32 is tile 8, 8, inside the lake.
  const int outer = Zone_GetZoneOfCell(z, 1, 1), lake = Zone_GetZoneOfCell(z, 32, 32);
  EXPECT_EQ(Zone_GetZoneKind(z, outer), 1);
  EXPECT_EQ(Zone_GetZoneKind(z, lake), 1);
  EXPECT_NE(outer, lake);
  std::vector<int32_t> out;
  EXPECT_EQ(Zone_GetZoneLink(z, 1, outer, &out), 2);
  EXPECT_EQ(Zone_GetZoneLink(z, 1, lake, &out), 2);
  // Both seas touch the same island, yet sea zones are not linked through land.
  EXPECT_EQ(Zone_GetZoneLink(z, outer, lake, &out), -1);
  auto n = Neighbours(z, 1);
  // The closing 0 stays out of the sort, otherwise it would move to the front.
  std::sort(n.begin(), n.end() - 1);
  EXPECT_EQ(n, (std::vector<int32_t>{std::min(outer, lake), std::max(outer, lake), 0}));
}

}  // namespace

namespace {

// Land zones are the 4-connected areas of land cells, numbered in x-then-y
// order of their first cell; every cell of a random terrain says so.
TEST(Zones, LandZonesAreTheConnectedLandAreasOfRandomTerrains) {
  CSyncRandom random(11);
  const char kinds[4] = {'~', '.', 's', 'm'};
  for (int round = 0; round < 6; ++round) {
    const int n = 8 + 4 * round;
    std::vector<std::string> rows(size_t(n), std::string(size_t(n), '~'));
    // Odd rounds draw from sea and heath only, even rounds from all four kinds. Sea is thus one
    // kind of two or one of four, which gives scattered and larger land areas.
    for (auto& row : rows)
      for (char& c : row) c = kinds[random.Draw() % (round % 2 ? 2 : 4)];
    auto map = MakeTerrainFromPicture(rows);
    ASSERT_TRUE(map->BuildZones());
    const CZoneTables& z = map->Zones();
    // Reference labelling: tiles are uniform, so tile connectivity is cell connectivity.
    std::vector<int> ref(size_t(n) * n, 0);
    int next = 0;
    // The column loop is the outer one because the numbering under test follows x first. Swapped
    // loops would find the same areas but number them differently.
    for (int x = 0; x < n; ++x)
      for (int y = 0; y < n; ++y) {
        if (rows[size_t(y)][size_t(x)] == '~' || ref[size_t(x) * n + y]) continue;
        ref[size_t(x) * n + y] = ++next;
        std::vector<std::pair<int, int>> work{{x, y}};
        while (!work.empty()) {
          auto [cx, cy] = work.back();
          work.pop_back();
          // Only the four sides join tiles; land that touches at a corner stays separate.
          for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const int nx = cx + dx, ny = cy + dy;
            if (nx < 0 || ny < 0 || nx >= n || ny >= n || rows[size_t(ny)][size_t(nx)] == '~' ||
                ref[size_t(nx) * n + ny])
              continue;
            // A tile is labelled when it is pushed, not when it is taken off, so it cannot enter
            // the work list twice.
            ref[size_t(nx) * n + ny] = next;
            work.push_back({nx, ny});
          }
        }
      }
    ASSERT_EQ(Zone_GetLandZoneCount(z), next) << "round " << round;
    for (int x = 0; x < 4 * n; ++x)
      for (int y = 0; y < 4 * n; ++y) {
        const int zone = Zone_GetZoneOfCell(z, x, y);
        if (rows[size_t(y / 4)][size_t(x / 4)] == '~') {
          // Water cells belong to a sea zone or, where the water is too narrow, carry one of the
          // two no-zone codes.
          ASSERT_TRUE(zone == 0x7FFF || zone == 0xFFFF || Zone_GetZoneKind(z, zone) == 1) << zone;
        } else {
          // The number itself must match, not just the grouping. Dividing by 4 turns the cell into
          // its tile.
          ASSERT_EQ(zone, ref[size_t(x / 4) * n + y / 4]) << "round " << round << " at " << x << "," << y;
        }
      }
    // Every listed neighbour is of the other kind, listed once.
    for (int a = 1; a <= Zone_GetZoneCount(z); ++a) {
      auto list = Neighbours(z, a);
      // The closing 0 has to go first, since it is not a zone and would spoil the checks on kinds
      // and duplicates.
      list.pop_back();
      for (int32_t b : list) EXPECT_NE(Zone_GetZoneKind(z, a), Zone_GetZoneKind(z, b));
      // Sorting brings equal entries side by side, where adjacent_find can see them.
      std::sort(list.begin(), list.end());
      EXPECT_EQ(std::adjacent_find(list.begin(), list.end()), list.end());
    }
  }
}

}  // namespace

namespace {

TEST(Zones, BuildRefusesATileBlockSmallerThanTheMap) {
  const TileTypeTableBytes table{};
  // A map of 16 x 16 cells has 4 x 4 = 16 tiles, so 15 is one short; the resize below supplies the
  // last one.
  std::vector<uint32_t> tiles(15, 0);
  CZoneTables z;
  EXPECT_FALSE(Zone_Build(z, ZoneBuildInput{tiles.data(), tiles.size(), table.data(), 16, 16}));
  EXPECT_EQ(Zone_GetZoneCount(z), 0);
  EXPECT_FALSE(Zone_Build(z, ZoneBuildInput{nullptr, 0, table.data(), 16, 16}));
  // A width of zero is refused as well, not built as an empty map.
  EXPECT_FALSE(Zone_Build(z, ZoneBuildInput{tiles.data(), tiles.size(), table.data(), 0, 16}));
  tiles.resize(16);
  EXPECT_TRUE(Zone_Build(z, ZoneBuildInput{tiles.data(), tiles.size(), table.data(), 16, 16}));
  // Type 0 of an empty table has sub-cell code 0: all blocked, no zone.
  EXPECT_EQ(Zone_GetZoneCount(z), 0);
  EXPECT_EQ(Zone_GetZoneOfCell(z, 3, 3), 0xFFFF);
}

}  // namespace
