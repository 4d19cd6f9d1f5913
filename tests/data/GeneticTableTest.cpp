/*
 * Checks a table of child types and weights in its byte form, as a file and as rows in a save
 * stream, and the weighted pick made from it. Resize gives the table its shape; rows count from 1
 * and the entries in a row from 0. The byte form is two 32-bit sizes followed by four bytes for
 * each entry. Damaged data must fail, name the file in a warning and leave the table as it was.
 * Genetic_PickChild adds the weights of two rows and lets a draw choose the entry.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "data/GeneticTable.h"
#include "data/GeneticTableWriter.h"
#include "platform/File.h"
#include "tests/data/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

using data::CGeneticTable;

// Type and weight follow from the position, so a misplaced entry is noticed: row 2, entry 2 is
// type 22 with weight 4. Entry 1 always weighs 0, so that zero weights are written and read too.
CGeneticTable Sample(int n, int m) {
  CGeneticTable t;
  t.Resize(n, m);
  for (int r = 1; r <= n; ++r)
    for (int e = 0; e < m; ++e)
      t.Row(r)[e] = {static_cast<uint16_t>(r * 10 + e), static_cast<uint16_t>(e == 1 ? 0 : r + e)};
  return t;
}

// The cast to unsigned comes before the shift, so a negative size is written as its two's
// complement bytes; -1 becomes four times 0xFF.
std::vector<uint8_t> Header(int32_t n, int32_t m) {
  std::vector<uint8_t> b;
  for (int32_t v : {n, m})
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
  return b;
}

TEST(GeneticTable, ReadsTheByteLayout) {
  // 2 rows of 3 entries, written by hand: child type then weight, little-endian.
  std::vector<uint8_t> bytes = Header(2, 3);
  // 0x1234 shows a swapped byte order, and 0xFFFF a weight read as a signed number.
  const uint16_t words[] = {1, 10, 2, 0, 3, 30, 4, 40, 0x1234, 0xFFFF, 6, 60};
  for (uint16_t w : words) {
    bytes.push_back(static_cast<uint8_t>(w));
    bytes.push_back(static_cast<uint8_t>(w >> 8));
  }
  CGeneticTable t;
  ASSERT_TRUE(data::Genetic_ReadBytes(bytes, "OrloGenetic.gen", t));
  EXPECT_EQ(t.RowCount(), 2);
  EXPECT_EQ(t.RowSize(), 3);
  EXPECT_EQ(t.Row(0), nullptr);  // rows count from 1
  EXPECT_EQ(t.Row(3), nullptr);
  EXPECT_EQ(t.Row(1)[1].childType, 2);
  EXPECT_EQ(t.Row(1)[1].weight, 0);  // a zero weight stays in its row
  EXPECT_EQ(t.Row(2)[1].childType, 0x1234);
  EXPECT_EQ(t.Row(2)[1].weight, 0xFFFF);
  EXPECT_EQ(data::Genetic_Encode(t), bytes);
}

TEST(GeneticTable, WriterAndReaderAgree) {
  testsupport::TempDir dir;
  testsupport::LogCapture log;
  // Covers tables with no rows, with rows of no entries, and with a row size but no rows; none of
  // them may cause a warning.
  for (auto [n, m] : {std::pair{0, 0}, {1, 0}, {0, 5}, {4, 4}, {59, 8}}) {
    CGeneticTable written = Sample(n, m);
    ASSERT_TRUE(data::Genetic_WriteFile(dir / "OrloGenetic.gen", written));
    CGeneticTable read;
    ASSERT_TRUE(data::Genetic_ReadFile(dir / "OrloGenetic.gen", read));
    EXPECT_EQ(read.RowCount(), n);
    EXPECT_EQ(read.RowSize(), m);
    EXPECT_EQ(data::Genetic_Encode(read), data::Genetic_Encode(written));
  }
  EXPECT_TRUE(log.Quiet());
}

TEST(GeneticTable, DamagedFilesAreErrorsAndLeaveTheTable) {
  std::vector<uint8_t> good = data::Genetic_Encode(Sample(2, 3));
  std::vector<uint8_t> shortRows(good.begin(), good.end() - 1);
  std::vector<uint8_t> shortHeader(good.begin(), good.begin() + 7);
  std::vector<uint8_t> negative = Header(-1, 3);
  std::vector<uint8_t> negativeSize = Header(2, -3);
  // At four bytes an entry this claims nearly 2^64 bytes, more than a signed 64-bit number holds,
  // so the size check must not overflow into a small value.
  std::vector<uint8_t> huge = Header(0x7FFFFFFF, 0x7FFFFFFF);
  std::vector<uint8_t> hugeRows = Header(0x7FFFFFFF, 1);
  // Rows of no entries need no bytes: a header alone must not claim millions.
  std::vector<uint8_t> emptyRows = Header(0x36000003, 0);
  // One row more than the 0xFFFF that EveryTypeNumberCanHaveARow expects to be accepted.
  std::vector<uint8_t> tooManyRows = Header(0x10000, 0);
  for (const auto* bytes :
       {&shortRows, &shortHeader, &negative, &negativeSize, &huge, &hugeRows, &emptyRows, &tooManyRows}) {
    testsupport::LogCapture log;
    // Starts with one row, so a reader that cleared or resized the table before it failed would be
    // seen.
    CGeneticTable t = Sample(1, 1);
    std::string error;
    EXPECT_FALSE(data::Genetic_ReadBytes(*bytes, "OrloGenetic.gen", t, &error));
    EXPECT_NE(error.find("OrloGenetic.gen"), std::string::npos) << error;
    EXPECT_TRUE(log.AnyWarningHas("OrloGenetic.gen"));
    EXPECT_EQ(t.RowCount(), 1);  // untouched
  }
}

TEST(GeneticTable, EveryTypeNumberCanHaveARow) {
  CGeneticTable t;
  ASSERT_TRUE(data::Genetic_ReadBytes(Header(0xFFFF, 0), "OrloGenetic.gen", t));
  EXPECT_EQ(t.RowCount(), 0xFFFF);
  // Both rows exist but have no entries, so there is nothing to draw from and the result is 0.
  EXPECT_EQ(data::Genetic_PickChild(t, 7, 8, 3), 0);
}

TEST(GeneticTable, NoRowsOfAHugeSizeTakeNoMemory) {
  // Zero rows need no bytes whatever their size: nothing may be allocated for them.
  CGeneticTable t;
  ASSERT_TRUE(data::Genetic_ReadBytes(Header(0, 0x39000000), "OrloGenetic.gen", t));
  EXPECT_EQ(t.RowCount(), 0);
  EXPECT_EQ(t.Row(1), nullptr);
  EXPECT_EQ(data::Genetic_PickChild(t, 1, 1, 0), 0);
}

TEST(GeneticTable, TrailingBytesAreIgnoredWithAWarning) {
  std::vector<uint8_t> bytes = data::Genetic_Encode(Sample(2, 2));
  bytes.push_back(0xAA);
  testsupport::LogCapture log;
  CGeneticTable t;
  EXPECT_TRUE(data::Genetic_ReadBytes(bytes, "OrloGenetic.gen", t));
  EXPECT_EQ(t.RowCount(), 2);
  EXPECT_TRUE(log.AnyWarningHas("OrloGenetic.gen"));
}

// With rows 1 and 2 the weights add up to 1, 2 and 1, in total 4. The draw is taken modulo that
// total: 0 gives the first entry, 1 and 2 the second, 3 the third, and 4 starts again at the
// first. In these cases the child type comes from the second row given, though the weights come
// from both. Row 1 alone totals 3, so draw 3 gives type 12 again.
TEST(GeneticTable, PickFollowsTheSummedWeights) {
  CGeneticTable t;
  t.Resize(2, 3);
  // Row 1: types 11, 12, 13 weighted 0, 2, 1. Row 2: types 21, 22, 23 weighted 1, 0, 0.
  const data::GeneticEntry row1[] = {{11, 0}, {12, 2}, {13, 1}};
  const data::GeneticEntry row2[] = {{21, 1}, {22, 0}, {23, 0}};
  std::copy(std::begin(row1), std::end(row1), t.Row(1));
  std::copy(std::begin(row2), std::end(row2), t.Row(2));
  struct PickCase {
    int first, second;
    uint32_t draw;
    uint16_t child;
  };
  const PickCase cases[] = {
      {1, 0, 0, 12}, {1, 0, 1, 12}, {1, 0, 2, 13}, {1, 0, 3, 12},  // weight 0 is never drawn
      {1, 2, 0, 21}, {1, 2, 1, 22}, {1, 2, 2, 22}, {1, 2, 3, 23},
      {1, 2, 4, 21}, {0, 1, 0, 12}, {3, 1, 2, 13}, {2, 9, 5, 21},  // a missing row leaves the other
      {0, 9, 0, 0},
  };
  for (const PickCase& c : cases)
    EXPECT_EQ(data::Genetic_PickChild(t, c.first, c.second, c.draw), c.child)
        << c.first << "," << c.second << "," << c.draw;
  // All weights are 0, so the total is 0 and the draw cannot be reduced by it; the answer has to
  // be 0 before any division.
  CGeneticTable zero;
  zero.Resize(1, 2);
  EXPECT_EQ(data::Genetic_PickChild(zero, 1, 1, 7), 0);
}

TEST(GeneticTable, MissingFile) {
  testsupport::TempDir dir;
  testsupport::LogCapture log;
  CGeneticTable t;
  std::string error;
  EXPECT_FALSE(data::Genetic_ReadFile(dir / "OrloGenetic.gen", t, &error));
  EXPECT_EQ(t.RowCount(), 0);
}

TEST(GeneticTable, StreamFormRoundTrips) {
  testsupport::TempDir dir;
  CGeneticTable written = Sample(60, 5);  // only 58 rows go into the stream
  platform::File out;
  ASSERT_TRUE(out.Open(dir / "save.bin", platform::FileMode::Create));
  ASSERT_TRUE(data::Genetic_SaveRows(out, written));
  // Each row takes two bytes and then five entries of four bytes, 22 in all, so 58 rows make 1276
  // bytes.
  EXPECT_EQ(out.Length(), 58 * (2 + 5 * 4));
  out.Close();

  CGeneticTable read;
  // The stream fills a table that already has its shape, so the reader is resized before the load.
  read.Resize(60, 5);
  platform::File in;
  ASSERT_TRUE(in.Open(dir / "save.bin", platform::FileMode::Read));
  ASSERT_TRUE(data::Genetic_LoadRows(in, read));
  for (int r = 1; r <= 58; ++r)
    for (int e = 0; e < 5; ++e) EXPECT_EQ(read.Row(r)[e].childType, written.Row(r)[e].childType);
  // Row 59 was not in the stream and keeps the zeros it got from Resize.
  EXPECT_EQ(read.Row(59)[0].childType, 0);
}

TEST(GeneticTable, StreamOfAnotherShapeIsRefused) {
  testsupport::TempDir dir;
  testsupport::LogCapture log;
  platform::File out;
  ASSERT_TRUE(out.Open(dir / "save.bin", platform::FileMode::Create));
  ASSERT_TRUE(data::Genetic_SaveRows(out, Sample(3, 4)));
  out.Close();

  // The stream has rows of four entries; one fewer and one more must both be refused before
  // anything in the table changes.
  for (int m : {3, 5}) {
    CGeneticTable read = Sample(3, m);
    CGeneticTable before = read;
    platform::File in;
    ASSERT_TRUE(in.Open(dir / "save.bin", platform::FileMode::Read));
    EXPECT_FALSE(data::Genetic_LoadRows(in, read));
    EXPECT_EQ(data::Genetic_Encode(read), data::Genetic_Encode(before));
  }
  // More rows expected than written: cut short.
  CGeneticTable read = Sample(4, 4);
  platform::File in;
  ASSERT_TRUE(in.Open(dir / "save.bin", platform::FileMode::Read));
  EXPECT_FALSE(data::Genetic_LoadRows(in, read));
  EXPECT_TRUE(log.AnyWarningHas("save.bin"));
}

}  // namespace
