/*
 * Checks the parameter block of a computer clan from construction to its saved image. Setters turn
 * percents into ratios and relative times into deadlines on the block's own tick, and overdue
 * deadlines scale a quota up. The image stores deadlines relative to that tick, so a reader must
 * set its tick before it reads.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ai/AiParams.h"
#include "platform/ByteSpan.h"

namespace {
// Two equal images mean that every stored value agrees, which lets a test compare whole blocks at
// once.
std::vector<uint8_t> Image(const CAiParams& p) {
  std::vector<uint8_t> bytes;
  platform::ByteWriter out(bytes);
  p.WriteImage(out);
  return bytes;
}
}  // namespace

TEST(AiParams, DefaultsOfAClanBlockAndTheAggressionOfA31BitPeek) {
  const CAiParams p(nullptr, 100, 0x7FFFFFFFu);  // peek mod 32768 = 32767
  EXPECT_EQ(p.specialSwitch, -1);
  EXPECT_EQ(p.enabled, 1);
  EXPECT_EQ(p.clanWeight[31], 0.5f);
  EXPECT_EQ(p.clanEnabled[0], 1);
  EXPECT_EQ(p.startFrame, 100);
  // The largest peek adds 32767 x 6.1037019e-6, about 0.2, to the base of 0.5, so 0.7 is the top
  // of the range.
  EXPECT_FLOAT_EQ(p.aggression, 0.5f + 32767.0f * 6.1037019e-6f);
  EXPECT_LE(p.aggression, 0.7f);
  uint32_t bits;
  std::memcpy(&bits, &p.ratioB, 4);
  // These are the bits of 0.6f; comparing them allows no rounding difference at all.
  EXPECT_EQ(bits, 0x3F19999Au);
}

TEST(AiParams, SettersClampPercentsAndIgnoreIndexesOutOfRange) {
  CAiParams p(nullptr, 0, 0);
  struct Case {
    int selector, percent;
    float CAiParams::*field;
    float want;
  } cases[] = {{0, 150, &CAiParams::ratioA, 1.0f},
               {1, -5, &CAiParams::ratioB, 0.0f},
               {2, 30, &CAiParams::overseasPreference, 0.3f},
               {3, 40, &CAiParams::aggression, 0.4f},
               {7, 10, &CAiParams::siegeWeight, 0.1f}};
  for (const Case& c : cases) {
    p.SetRatio(c.selector, c.percent);
    EXPECT_FLOAT_EQ(p.*c.field, c.want) << c.selector;
  }
  // Taken after the loop, so that the ratios set above belong to the baseline.
  const std::vector<uint8_t> before = Image(p);
  p.SetRatio(8, 50);
  p.SetResourceQuota(10, 5, 1, 2);
  p.SetResourceQuota(10, -1, 1, 2);
  p.SetResourceQuotaLate(10, 6, 1, 2);
  p.SetBuildingQuota(10, 13, 1, 2);
  p.SetClanEnabled(32, 0);
  p.SetClanWeight(-1, 0);
  EXPECT_EQ(Image(p), before) << "an index out of range stores nothing";
  p.SetBuildingQuota(1000, 2, 7, 9);
  // The deadline is the tick plus 16 times the first argument: 0 + 16 x 1000.
  EXPECT_EQ(p.buildingDeadline[2], 16000);
  EXPECT_EQ(p.buildingQuotaSet[2], 1);
}

// An overdue value is multiplied by elapsed / deadline and rounded up, as in 3 x 28801 / 16000 =
// 5.4, which gives 6. A deadline of 0 means none and must not reach the division.
TEST(AiParams, DeadlineScaling) {
  struct Case {
    int32_t value, deadline, elapsed, want;
  } cases[] = {
      {10, 0, 28800, 10},      // no deadline
      {10, 30000, 28800, 10},  // not due yet
      {10, 16000, 28800, 18},  // 10 x 1.8, rounded up
      {7, 28800, 28800, 7},    // due now: unchanged value
      {3, 16000, 28801, 6},    // 5.4 rounds up
  };
  for (const Case& c : cases)
    EXPECT_EQ(CAiParams::ScaleByDeadline(c.value, c.deadline, c.elapsed), c.want) << c.value << " " << c.deadline;
}

TEST(AiParams, TheImageIs1904BytesAndCarriesDeadlinesAsOffsets) {
  CAiParams p(nullptr, 0, 1234);
  p.tick = 500;
  p.SetCreatureQuota(10, 40, 60);  // deadline 660
  p.SetRatio(5, 25);
  p.classCount[25] = 9;
  p.layoutFree = 0;
  const std::vector<uint8_t> bytes = Image(p);
  ASSERT_EQ(bytes.size(), size_t(kAiParamsImageSize));
  CAiParams q;
  // Must be set before reading: the stored offset of 160 is added to this tick, giving 180.
  q.tick = 20;  // a new clan clock
  platform::ByteReader in(bytes.data(), bytes.size());
  ASSERT_TRUE(q.ReadImage(in));
  EXPECT_EQ(in.Remaining(), 0u);
  EXPECT_EQ(q.creatureDeadline, 180) << "the same 160 frames away";
  EXPECT_EQ(q.creatureTarget, 40);
  EXPECT_EQ(q.creatureQuotaSet, 1);
  EXPECT_FLOAT_EQ(q.capitalWeight, 0.25f);
  EXPECT_EQ(q.classCount[25], 9);
  EXPECT_EQ(q.layoutFree, 0);
  EXPECT_EQ(q.aggression, p.aggression);
  EXPECT_EQ(Image(q), bytes) << "written back on its own clock";
  // A short image reads nothing.
  CAiParams r;
  // One byte too few must be refused before anything is stored, so the target stays 0 instead of
  // becoming 40.
  platform::ByteReader shortIn(bytes.data(), bytes.size() - 1);
  EXPECT_FALSE(r.ReadImage(shortIn));
  EXPECT_EQ(r.creatureTarget, 0);
}
