// "IndexTable.bin": written and read back, damaged files refused with an
// error naming the file, and the terrain's use of it (season toggle,
// missing file).
#include <gtest/gtest.h>

#include <cstring>

#include "data/DataFolders.h"
#include "platform/File.h"
#include "tests/support/TempDir.h"
#include "world/TerrainMap.h"
#include "world/TileFrameLayout.h"
#include "world/TileTypeTable.h"

namespace {

// Follows the two-season tile table file from encoding through reading to its use by CTerrainMap.
// The fixture points the install folder at a temporary directory, so the default path and the
// terrain's constructor both look there. Filled gives tables whose content is easy to tell apart,
// PutLe32 overwrites single header fields, and Write stores the bytes where the reader will look.
// A test must put the file in place before it builds a map or toggles the season.
TileTypeTableBytes Filled(uint8_t seed) {
  TileTypeTableBytes t{};
  // The cast keeps the low byte, so seed 1 starts 1, 8, 15 and seed 2 starts 2, 9, 16. Tables with
  // these seeds differ in every byte, which exposes a mix-up of the seasons.
  for (size_t i = 0; i < t.size(); ++i) t[i] = uint8_t(i * 7 + seed);
  return t;
}

void PutLe32(std::vector<uint8_t>& b, size_t at, int32_t v) {
  // The shift works on the unsigned value, so negative numbers are written byte by byte too: -1
  // becomes four 0xFF bytes.
  for (int k = 0; k < 4; ++k) b[at + size_t(k)] = uint8_t(uint32_t(v) >> (8 * k));
}

class TileTypeFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir_.path() / "System");
    SetInstallFolder(dir_.path().string() + "/");
  }
  void TearDown() override { SetInstallFolder(""); }
  std::string Write(const std::vector<uint8_t>& bytes) {
    // EXPECT rather than ASSERT, because a fatal gtest assertion needs a function that returns
    // void and this one returns the path.
    EXPECT_TRUE(platform::WriteWholeFile(dir_.path() / "System" / "IndexTable.bin", bytes));
    return TileTypeTable_DefaultPath();
  }
  testsupport::TempDir dir_;
};

TEST_F(TileTypeFile, WrittenTablesReadBackBySeason) {
  const auto summer = Filled(1), winter = Filled(2);
  ASSERT_TRUE(TileTypeTable_Write(TileTypeTable_DefaultPath(), summer, winter));
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(platform::ReadWholeFile(dir_.path() / "System" / "IndexTable.bin", bytes));
  // 16 header bytes plus two tables of 13248 make 26512. The header holds the length at byte 4 and
  // the offsets of summer and winter at 8 and 12; winter starts at 16 + 13248 = 13264.
  ASSERT_EQ(bytes.size(), 26512u);
  EXPECT_EQ(bytes[0], 4);
  EXPECT_EQ(bytes[4] | bytes[5] << 8, 13248);
  EXPECT_EQ(bytes[8], 16);
  EXPECT_EQ(bytes[12] | bytes[13] << 8, 13264);
  TileTypeTableBytes out{};
  std::string error;
  ASSERT_TRUE(TileTypeTable_Read(TileTypeTable_DefaultPath(), 0, &out, &error)) << error;
  EXPECT_EQ(out, summer);
  ASSERT_TRUE(TileTypeTable_Read(TileTypeTable_DefaultPath(), 1, &out, &error)) << error;
  EXPECT_EQ(out, winter);
}

TEST_F(TileTypeFile, DamagedFilesAreRefusedNamingTheFile) {
  const std::vector<uint8_t> good = TileTypeTable_Encode(Filled(1), Filled(2));
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
    int season;
  } cases[] = {
      {"empty", [](auto& b) { b.clear(); }, 0},
      {"short header", [](auto& b) { b.resize(10); }, 0},
      {"header only", [](auto& b) { b.resize(16); }, 0},
      {"summer table cut", [](auto& b) { b.resize(16 + 13000); }, 0},
      {"winter table cut", [](auto& b) { b.resize(26511); }, 1},
      {"length too small", [](auto& b) { PutLe32(b, 4, 100); }, 0},
      {"negative length", [](auto& b) { PutLe32(b, 4, -1); }, 0},
      {"offset into the header", [](auto& b) { PutLe32(b, 8, 4); }, 0},
      {"negative offset", [](auto& b) { PutLe32(b, 12, -16); }, 1},
      {"offset past the end", [](auto& b) { PutLe32(b, 12, 0x7FFFFFF0); }, 1},
      {"offset leaves a short table", [](auto& b) { PutLe32(b, 8, 13265); }, 0},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = good;
    // The rows sit close to the limits. Winter needs 13264 + 13248 = 26512 bytes, so 26511 is one
    // short, and a summer offset of 13265 would end at 26513. Adding 13248 to 0x7FFFFFF0 leaves
    // the signed 32-bit range, so a wrapped sum must not pass as a valid end.
    c.damage(bytes);
    const std::string path = Write(bytes);
    // A known pattern instead of zeros, so that a partial copy or a cleared output would both show
    // in the comparison below.
    TileTypeTableBytes out = Filled(9);
    std::string error;
    EXPECT_FALSE(TileTypeTable_Read(path, c.season, &out, &error)) << c.what;
    EXPECT_NE(error.find("IndexTable.bin"), std::string::npos) << c.what << ": " << error;
    EXPECT_EQ(out, Filled(9)) << c.what << ": the output must stay as it was";
    // The same bytes are refused when parsed from memory, where the caller supplies the name used
    // in errors.
    EXPECT_FALSE(TileTypeTable_Parse(bytes, c.season, &out, "IndexTable.bin", &error)) << c.what;
  }
}

TEST_F(TileTypeFile, LargerLengthReadsOnlyOneTable) {
  std::vector<uint8_t> bytes = TileTypeTable_Encode(Filled(1), Filled(2));
  PutLe32(bytes, 4, 1 << 30);  // the old reader copied this many bytes into a 13248-byte table
  const std::string path = Write(bytes);
  TileTypeTableBytes out{};
  std::string error;
  // A length above the table size is accepted, unlike the 100 and -1 refused above: the table
  // still lies wholly inside the file, and its fixed size limits the copy.
  ASSERT_TRUE(TileTypeTable_Read(path, 0, &out, &error)) << error;
  EXPECT_EQ(out, Filled(1));
}

TEST_F(TileTypeFile, MissingFileLeavesAnEmptyTableAndAnError) {
  // Nothing was written in this test, so the load fails, yet the map still gets built. Callers
  // learn of the failure from TileTypesError, not from a null table.
  CTerrainMap map(32, 32, 0, nullptr);
  EXPECT_NE(map.TileTypesError().find("IndexTable.bin"), std::string::npos) << map.TileTypesError();
  ASSERT_NE(map.GetTileTypeTable(), nullptr);
  for (uint8_t b : *map.GetTileTypeTable()) ASSERT_EQ(b, 0);
  EXPECT_EQ(map.GetTileClass(0, 0), 0);
}

TEST_F(TileTypeFile, ToggleSeasonTwiceRestoresTheSummerTable) {
  const auto summer = TileFrame_StandardTable(0), winter = TileFrame_StandardTable(1);
  ASSERT_TRUE(TileTypeTable_Write(TileTypeTable_DefaultPath(), summer, winter));
  CTerrainMap map(32, 32, 0, nullptr);
  EXPECT_TRUE(map.TileTypesError().empty()) << map.TileTypesError();
  EXPECT_EQ(*map.GetTileTypeTable(), summer);
  map.ToggleSeason();
  EXPECT_EQ(map.GetSeason(), 1);
  EXPECT_EQ(*map.GetTileTypeTable(), winter);
  map.ToggleSeason();
  EXPECT_EQ(map.GetSeason(), 0);
  EXPECT_EQ(*map.GetTileTypeTable(), summer);
  // A file damaged between two seasons leaves an empty table, never half of the old one.
  Write({1, 2, 3});
  // The toggle has to read the file again for the three bytes just written to matter; the tables
  // loaded earlier do not stand in for it.
  map.ToggleSeason();
  EXPECT_FALSE(map.TileTypesError().empty());
  for (uint8_t b : *map.GetTileTypeTable()) ASSERT_EQ(b, 0);
}

}  // namespace
