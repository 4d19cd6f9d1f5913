// The map file's reader and writer: the header against hand-made bytes,
// byte-identical round trips, maps without objects or market, and saving
// through a temporary file.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/ByteSpan.h"
#include "platform/File.h"
#include "tests/support/TempDir.h"
#include "tests/support/TerrainPicture.h"
#include "tests/world/MapFileSample.h"
#include "world/MapFile.h"
#include "world/TerrainMap.h"

namespace {

using mapfiletest::SampleMap;

// A failed build is reported but does not stop the test, so the caller may go on with incomplete
// bytes.
std::vector<uint8_t> Bytes(const MapFileData& d) {
  std::vector<uint8_t> out;
  std::string error;
  EXPECT_TRUE(BuildMapFileBytes(d, &out, &error)) << error;
  return out;
}

// The name passed in serves for error messages; the data comes from the bytes alone.
MapFileData Parse(const std::vector<uint8_t>& bytes) {
  MapFileData d;
  std::string error;
  EXPECT_EQ(ParseMapFile(bytes, "test.ter", &d, &error), kMapFileOk) << error;
  return d;
}

// A 16 x 16-unit map laid out by hand: header, a 2-byte picture, the three
// grids, one tree with a state record and one order, one clan record, a
// scenario name before its folder string and the clan names.
std::vector<uint8_t> HandMadeFile() {
  // The fixed header takes 940 bytes. The At calls patch fields inside it, while the plain calls
  // append after it, so the blocks below must stay in this order for the written offsets to hold.
  std::vector<uint8_t> f(940);
  platform::ByteWriter w(f);
  std::memcpy(f.data(), "QOLT", 4);
  w.U16At(4, 4);
  w.U16At(6, 16);
  w.U16At(8, 16);
  w.U16At(10, 2);
  w.U16At(12, 3);
  w.U32At(104, 2);
  w.U32At(108, 11);
  // The six view values are consecutive 32-bit fields from 108, so the last one is at 108 + 5 * 4
  // = 128.
  w.U32At(128, 16);
  w.U32At(140, 1);
  w.U32At(144, 500);
  w.U32At(164, 600);
  w.U32At(168, 70);
  w.U8At(196, 1);
  w.U8At(198, 3);
  // Picture block at 940: palette and one (count, value) pair.
  w.U32At(52, 770);
  // The size is 768 palette bytes plus one 2-byte pair. The next block therefore starts at 940 +
  // 770 = 1710.
  w.U32At(56, 940);
  w.Zeros(768);
  w.U8(16);
  w.U8(6);
  // Magic layer (1 block), corner layer and tile grid (4 x 4 tiles).
  w.U32At(24, 8);
  w.U32At(28, 1710);
  for (uint32_t v : {1, 2, 3, 4}) w.U16(v);
  w.U32At(32, 32);
  w.U32At(36, 1718);
  for (uint32_t i = 0; i < 16; ++i) w.U16(i);
  // For the tile grid the size field follows the offset field (20 after 16), the reverse of the
  // magic and corner layers. The grid ends at 1750 + 64 = 1814.
  w.U32At(20, 64);
  w.U32At(16, 1750);
  for (uint32_t i = 0; i < 16; ++i) w.U32(0x8000 + i);
  // Object area at 1814: state record (tag + 40), one order (tag + 44), end.
  w.U32At(68, 1814);
  // A tag is two 32-bit words, 8 and then the record kind: 4 for the state, 8 for the order and 12
  // for the end.
  w.U32(8), w.U32(4);
  // The value 1814 + 48 is the file offset of the order's tag: 8 tag bytes and 40 body bytes after
  // the start of the area. Hit points are the 9, and the pose is 153.
  w.U16(0), w.U8(20), w.U8(3), w.U8(9), w.U8(0), w.U16(44), w.U32(0), w.U32(1814 + 48), w.U16(153), w.U8(0);
  w.Zeros(21);
  w.U32(8), w.U32(8);
  // The body adds up to 44 bytes, with code 3 at its start and parameter 5 after the twelve zeros.
  w.U8(3), w.U8(0), w.U16(0xFFFF), w.U16(1), w.U16(2), w.Zeros(12), w.U16(5), w.Zeros(22);
  w.U32(8), w.U32(12);
  // The area is 48 + 52 + 8 = 108 bytes long, end tag included.
  w.U32At(72, 1922 - 1814);
  // One common record at 1922.
  w.U32At(64, 1922);
  w.U32At(60, 52);
  w.Zeros(8);
  // Position 5, 6 is followed by its fine form, 80 and 96, at 16 steps to the unit. This line, the
  // zeros before it and the next line make one 52-byte record.
  w.U16(0), w.U16(320), w.U16(153), w.U16(5), w.U16(6), w.U16(80), w.U16(96), w.U16(0), w.U16(0), w.U16(0);
  w.U8(0), w.U8(0), w.U8(90), w.U8(0), w.U32(12), w.Zeros(16);
  // No field holds the estimate by itself. The reader has to recover it from this sum: 2002 - 1750
  // - 52 = 200.
  w.U32At(44, 1750 + 52 + 200);  // tile grid offset + common records + estimate
  // One clan record at 1974.
  w.U32At(76, 1);
  w.U32At(80, 1756);
  w.U32At(84, 1974);
  // Kept so that single fields can be patched inside the zeroed record, at offsets counted from
  // its start.
  const size_t clan = w.Pos();
  w.Zeros(1756);
  w.U8At(clan, 3);
  w.U32At(clan + 1676, 250);
  w.U32At(clan + 1664, 0xFFFF);
  // Scenario name "Nom" then folder "Dos" at 3730 and 3733.
  w.U32At(172, 3);
  w.U32At(188, 3);
  // This field gives the folder's offset, not the name's. The name is found by going back its own
  // length: 3733 - 3 = 3730.
  w.U32At(176, 3733);
  w.Text("NomDos");
  // Clan names at 3736: "Abc".
  w.U32At(208, 7);
  // The block's 7 bytes are a 4-byte length and three letters, which brings the file to 3743
  // bytes.
  w.U32At(212, 3736);
  w.U32(3);
  w.Text("Abc");
  return f;
}

TEST(MapFile, ReadsTheHeaderAndBlocksAtTheirOffsets) {
  const std::vector<uint8_t> file = HandMadeFile();
  // Checks the hand layout first: a block of the wrong length would shift all that follows and
  // make the later failures hard to read.
  ASSERT_EQ(file.size(), 3743u);
  const MapFileData d = Parse(file);
  const MapHeaderData& h = d.header;
  EXPECT_EQ(h.width, 16);
  EXPECT_EQ(h.shiftY, 3);
  EXPECT_EQ(h.zoom, 2);
  EXPECT_EQ(h.view[0], 11);
  EXPECT_EQ(h.view[5], 16);
  EXPECT_EQ(h.season, 1);
  EXPECT_EQ(h.seasonLength[1], 600);
  EXPECT_EQ(h.seasonCountdown, 70);
  EXPECT_EQ(h.nextMapFolderFlag, 1);
  EXPECT_EQ(h.mapListFlag, 3);
  EXPECT_EQ(h.stateEstimate, 200);
  EXPECT_EQ(d.picture, (std::vector<uint8_t>{16, 6}));
  EXPECT_EQ(d.magic, (std::vector<uint16_t>{1, 2, 3, 4}));
  EXPECT_EQ(d.corners[15], 15);
  EXPECT_EQ(d.tiles[15], 0x800Fu);
  ASSERT_EQ(d.objects.size(), 1u);
  EXPECT_EQ(d.objects[0].type, 320);
  EXPECT_EQ(d.objects[0].x, 5);
  EXPECT_EQ(d.objects[0].y, 6);
  EXPECT_EQ(d.objects[0].clan, 90);
  EXPECT_EQ(d.objects[0].age, 12);
  ASSERT_EQ(d.states.size(), 2u);
  EXPECT_EQ(d.states[0].kind, kMapObjectState);
  EXPECT_EQ(d.states[0].state.hitPoints, 9);
  EXPECT_EQ(d.states[0].state.pose, 153);
  EXPECT_EQ(d.states[1].order.code, 3);
  EXPECT_EQ(d.states[1].order.parameter, 5);
  EXPECT_EQ(d.clanCount, 1);
  ASSERT_EQ(d.clans.size(), 1u);
  EXPECT_EQ(d.clans[0].kind, 3);
  EXPECT_EQ(d.clans[0].gold, 250);
  EXPECT_EQ(d.scenarioName, "Nom");  // found before the folder string
  EXPECT_EQ(d.scenarioFolder, "Dos");
  EXPECT_FALSE(d.market);
  EXPECT_FALSE(d.triggers);
  EXPECT_EQ(d.clanNames, (std::vector<std::string>{"Abc"}));
  EXPECT_FALSE(d.extension);
  // The writer lays the same records out byte for byte.
  EXPECT_EQ(Bytes(d), file);
}

// Equal bytes alone cannot show that a record was dropped by the first write, since the second
// write would lack it too. The parsed records are therefore also compared with the sample.
TEST(MapFile, RoundTripIsByteIdentical) {
  const MapFileData sample = SampleMap();
  const std::vector<uint8_t> first = Bytes(sample);
  const MapFileData back = Parse(first);
  EXPECT_EQ(Bytes(back), first);
  // A few records that are easy to lose.
  ASSERT_EQ(back.states.size(), sample.states.size());
  EXPECT_EQ(back.states[5].boat.crew, (std::vector<uint16_t>{2}));
  EXPECT_EQ(back.states[5].boat.passengers, (std::vector<uint16_t>{3, 0}));
  EXPECT_EQ(back.states[2].order.code, 12);
  EXPECT_EQ(back.states[9].store.slotIds[0], 0);
  EXPECT_EQ(back.states[9].store.resources1[11], 9);
  EXPECT_EQ(back.objects[6].id, 0xF000);
  EXPECT_EQ(back.clans[1].capitalId, 4);
  EXPECT_EQ(back.clans[0].relations1[0].flags, 0x80);
  EXPECT_EQ(back.scenarioName, "Deux iles");
  EXPECT_EQ(back.scenarioFolder, "Iles");
  EXPECT_EQ(back.clanNames[1], "Bleus");
  EXPECT_EQ(*back.triggers, (std::vector<uint8_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(*back.controllers[1], (std::vector<uint8_t>{9, 8, 7, 0, 0, 0, 0, 0}));
  EXPECT_FALSE(back.controllers[0]);
  // Entry 79 was filled with a stock of 200 + 79.
  EXPECT_EQ((*back.market)[79].stock, 279);
  ASSERT_TRUE(back.zones[1]);
  EXPECT_EQ(back.zones[1]->runs, sample.zones[1]->runs);
  ASSERT_TRUE(back.extension);
  EXPECT_EQ(back.extension->frameCounter, 72500);
  EXPECT_EQ(back.extension->generator, 0x12345678u);
  EXPECT_EQ(back.extension->memberOrder[0].passengers, (std::vector<uint16_t>{3, 0}));
  EXPECT_EQ(back.extension->storeTails[0].counts2[3], 5);
  EXPECT_EQ(back.extension->highClanKinds[1].clan, 90);
}

TEST(MapFile, ControllerSectionSizesAreNegative) {
  const std::vector<uint8_t> f = Bytes(SampleMap());
  platform::ByteReader r(f.data(), f.size());
  // The sizes form a table of 32-bit values from 216, one per clan. Clan 1 has an 8-byte section,
  // stored as -8, and clan 0 has none, stored as 0.
  EXPECT_EQ(r.I32At(216 + 4), -8);
  EXPECT_EQ(r.I32At(216), 0);
  EXPECT_EQ(r.I32At(56), 940);
}

TEST(MapFile, MapWithoutObjectsOrMarket) {
  MapFileData d = SampleMap();
  d.objects.clear();
  d.states.clear();
  // The estimate is a separate header value and would stay at 786 after the lists are cleared.
  d.header.stateEstimate = 0;
  d.market.reset();
  d.extension.reset();
  const std::vector<uint8_t> f = Bytes(d);
  platform::ByteReader r(f.data(), f.size());
  // An absent block is marked by a zero size, not by a zero offset: 60 and 72 hold the sizes of
  // the common records and of the state area.
  EXPECT_EQ(r.I32At(60), 0);
  EXPECT_EQ(r.I32At(72), 0);
  EXPECT_EQ(r.I32At(64), r.I32At(16));  // both keep the tile grid's offset
  EXPECT_EQ(r.I32At(68), r.I32At(16));
  // The fields at 200 and 352 belong to the market and the saved-game block, both reset above.
  EXPECT_EQ(r.I32At(200), 0);
  EXPECT_EQ(r.I32At(352), 0);
  const MapFileData back = Parse(f);
  EXPECT_TRUE(back.objects.empty());
  EXPECT_TRUE(back.states.empty());
  EXPECT_FALSE(back.market);
  EXPECT_FALSE(back.extension);
  EXPECT_EQ(Bytes(back), f);
}

TEST(MapFile, NameWithoutFolderKeepsItsOwnOffset) {
  MapFileData d = SampleMap();
  d.scenarioFolder.clear();
  const std::vector<uint8_t> f = Bytes(d);
  platform::ByteReader r(f.data(), f.size());
  EXPECT_EQ(r.I32At(188), 0);
  // Without a folder the field at 176 points straight at the name, so nothing is subtracted. The 9
  // is the length of the expected text.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(f.data()) + r.I32At(176), 9), "Deux iles");
  EXPECT_EQ(Parse(f).scenarioName, "Deux iles");
}

TEST(MapFile, AcceptsZoneTablesTheBuilderMakes) {
  auto terrain = testsupport::MakeTerrainFromPicture(
      {"~~~~~~~~", "~..~~~~~", "~..~~.s~", "~~~~~mm~", "~~~~~~~~", "~~~~~~~~", "~~~~~~~~", "~~~~~~~~"});
  ASSERT_TRUE(terrain);
  ASSERT_TRUE(terrain->BuildZones());
  ZoneTableRecord built;
  Zone_GetTables(terrain->Zones(), &built);
  MapFileData d = SampleMap();
  // The picture is 8 x 8 tiles of four units, so the map must be 32 x 32 and the three grids must
  // be resized with it: 64 tiles, 64 corners and 4 magic blocks of four words.
  d.header.width = d.header.height = 32;
  d.tiles.assign(64, 0);
  d.corners.assign(64, 0);
  d.magic.assign(16, 0);
  // The sample's boat at 40, 40 would lie outside the smaller map.
  d.objects.clear();
  d.states.clear();
  // Copies both tables out of the terrain's zones, so the record owns its data. The other season
  // is left without tables.
  d.zones[0] = MapZoneTables{*built.runTable, *built.adjacencyTable};
  d.zones[1].reset();
  const MapFileData back = Parse(Bytes(d));
  ASSERT_TRUE(back.zones[0]);
  EXPECT_EQ(back.zones[0]->adjacency, *built.adjacencyTable);
}

TEST(MapFile, WritesThroughATemporaryFileAndKeepsTheOldOneOnFailure) {
  testsupport::TempDir dir;
  const auto path = dir.path() / "Save.ter";
  std::string error;
  // This first save provides the old file that the refused saves below must leave untouched.
  ASSERT_EQ(WriteMapFile(path, SampleMap(), &error), kMapFileOk) << error;
  std::vector<uint8_t> before;
  ASSERT_TRUE(platform::ReadWholeFile(path, before));
  MapFileData read;
  ASSERT_EQ(ReadMapFile(path, &read, &error), kMapFileOk) << error;
  // Records the format has no room for are refused before anything is written.
  struct Case {
    // Text that the error must contain. It matters because the refusals share one result code with
    // a failed write, and only the message tells them apart.
    const char* what;
    void (*change)(MapFileData&);
  };
  const Case cases[] = {
      {"more than 64 clans", [](MapFileData& d) { d.clanCount = 65; }},
      {"200 characters", [](MapFileData& d) { d.scenarioName.assign(200, 'a'); }},
      {"200 characters", [](MapFileData& d) { d.clanNames[0].assign(500, 'a'); }},
      {"grids", [](MapFileData& d) { d.tiles.pop_back(); }},
  };
  for (const Case& c : cases) {
    // Starts from a new sample each time, so that one case's change cannot cause the next case's
    // refusal.
    MapFileData bad = SampleMap();
    c.change(bad);
    EXPECT_EQ(WriteMapFile(path, bad, &error), kMapFileCannotSave) << c.what;
    EXPECT_NE(error.find(c.what), std::string::npos) << error;
    std::vector<uint8_t> after;
    ASSERT_TRUE(platform::ReadWholeFile(path, after));
    EXPECT_EQ(after, before) << c.what;
  }
  // The folder does not exist, so this save fails on the file system although the records are
  // valid.
  EXPECT_EQ(WriteMapFile(dir.path() / "missing" / "Save.ter", SampleMap(), &error), kMapFileCannotSave);
  EXPECT_NE(error.find("Sauvegarde impossible"), std::string::npos);
  // Nothing but the saved file is left in the folder.
  int files = 0;
  // Each regular file adds one, so a temporary file left behind by a save would raise the count to
  // 2.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) files += entry.is_regular_file();
  EXPECT_EQ(files, 1);
}

TEST(MapFile, OpenFailureAndWrongType) {
  MapFileData d;
  std::string error;
  EXPECT_EQ(ReadMapFile("/nonexistent/Map.ter", &d, &error), kMapFileCannotOpen);
  std::vector<uint8_t> f = Bytes(SampleMap());
  // Breaks the first letter of the QOLT signature and leaves the rest of the file intact, so the
  // type check has to be what refuses it.
  f[0] = 'X';
  EXPECT_EQ(ParseMapFile(f, "x.ter", &d, &error), kMapFileWrongType);
  EXPECT_EQ(error, "x.ter : Mauvais type");
}

}  // namespace
