// Map-file peeks against hand-made headers.
#include <gtest/gtest.h>

#include <vector>

#include "data/MapFilePeek.h"
#include "platform/ByteSpan.h"
#include "platform/File.h"
#include "tests/support/TempDir.h"

namespace {

// A 64 x 32 map header with one object record per owner, mark field `mark`.
std::vector<uint8_t> MapFile(const std::vector<uint8_t>& owners, uint32_t sizeField = 0, uint16_t mark = 0) {
  // The header is first grown to full size and its fields are then written in place, so the zero
  // fill has to come before the U16At and U32At calls.
  std::vector<uint8_t> bytes;
  platform::ByteWriter w(bytes);
  w.Text("QOLT");
  w.Zeros(data::kMapHeaderSize - 4);
  w.U16At(6, 64);
  w.U16At(8, 32);
  // A sizeField of 0 means "work it out": two owners give twice the record size. A test can
  // therefore not ask for a literal size of 0.
  w.U32At(60, sizeField ? sizeField : static_cast<uint32_t>(owners.size() * data::kMapObjectRecordSize));
  w.U32At(64, data::kMapHeaderSize);
  w.U16At(198, mark);
  for (uint8_t o : owners) {
    // The owner is byte 30 of a record: 30 zeros, the owner, then zeros up to the record size.
    w.Zeros(30);
    w.U8(o);
    w.Zeros(data::kMapObjectRecordSize - 31);
  }
  return bytes;
}

class MapFilePeekTest : public ::testing::Test {
 protected:
  std::filesystem::path Write(const char* name, const std::vector<uint8_t>& bytes) {
    const auto path = dir_.path() / name;
    EXPECT_TRUE(platform::WriteWholeFile(path, bytes));
    return path;
  }
  testsupport::TempDir dir_;
};

TEST_F(MapFilePeekTest, PlayersAreTheDistinctOwnersBelowSixteen) {
  data::MapPlayersPeek peek;
  ASSERT_TRUE(data::MapFile_PeekPlayers(Write("a.ter", MapFile({0, 3, 3, 16, 200})), peek));
  // Owner 3 counts once, and 16 and 200 are out of range, which leaves 0 and 3. The same peek is
  // used again below, so a map without objects must set the count back to 0.
  EXPECT_EQ(peek.playerCount, 2);
  EXPECT_EQ(peek.width, 64);
  EXPECT_EQ(peek.height, 32);
  ASSERT_TRUE(data::MapFile_PeekPlayers(Write("empty.ter", MapFile({})), peek));
  EXPECT_EQ(peek.playerCount, 0);
}

TEST_F(MapFilePeekTest, DamagedFilesAreRefusedAndLeaveTheResult) {
  std::vector<uint8_t> notMap = MapFile({1});
  notMap[0] = 'X';
  std::vector<uint8_t> shortHeader = MapFile({});
  shortHeader.resize(data::kMapHeaderSize - 1);
  std::vector<uint8_t> farOffset = MapFile({1});
  // This offset plus one record passes 2^32, so a bounds check added up in 32 bits would wrap to a
  // small number and accept it.
  platform::ByteWriter(farOffset).U32At(64, 0xFFFFFFF0u);
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"not a map", notMap},
      {"header cut short", shortHeader},
      {"records past the end", MapFile({1}, 52 * 1000)},
      {"record offset past the end", farOffset},
  };
  for (const auto& c : cases) {
    data::MapPlayersPeek peek;
    // The 7 is a marker: a refused file must leave it standing rather than store a partial count.
    peek.playerCount = 7;
    EXPECT_FALSE(data::MapFile_PeekPlayers(Write("x.ter", c.bytes), peek)) << c.name;
    EXPECT_EQ(peek.playerCount, 7) << c.name;
  }
  data::MapPlayersPeek peek;
  EXPECT_FALSE(data::MapFile_PeekPlayers(dir_.path() / "none.ter", peek));
}

TEST_F(MapFilePeekTest, HeaderMarkIsTheFieldAt198OfAMap) {
  EXPECT_EQ(data::MapFile_PeekHeader(Write("a.ter", MapFile({}, 0, 0xBEEF))), 0xBEEF);
  std::vector<uint8_t> notMap = MapFile({}, 0, 0xBEEF);
  // The last letter of the mark is changed here and the first one in the test above, so a check of
  // just part of it would fail.
  notMap[3] = 'X';
  EXPECT_EQ(data::MapFile_PeekHeader(Write("b.ter", notMap)), 0);
  std::vector<uint8_t> cut = MapFile({}, 0, 0xBEEF);
  cut.resize(200);  // holds the field but not the whole header
  EXPECT_EQ(data::MapFile_PeekHeader(Write("c.ter", cut)), 0);
  // Failure is 0, the same as a map whose field holds 0, which is why the refused files carry
  // 0xBEEF.
  EXPECT_EQ(data::MapFile_PeekHeader(dir_.path() / "none.ter"), 0);
}

}  // namespace
