// The ambience: terrain counts, the kind that plays, its volume and the two timers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <vector>

#include "media/AmbientSound.h"
#include "tests/media/SoundClientFixture.h"

namespace {

// The same channel sums everywhere; remembers every point asked about.
class FakeTerrain : public IAmbienceTerrain {
 public:
  // Takes the four sums in channel order, which is not kind order: the forest kind reads c1 and
  // the sea kind reads c0.
  FakeTerrain(uint16_t c0, uint16_t c1, uint16_t c2, uint16_t c3, bool winter = false)
      : sums_{c0, c1, c2, c3}, winter_(winter) {}
  void SumLayerAround(int x, int y, uint16_t sums[4]) const override {
    points.push_back({x, y});
    for (int k = 0; k < 4; ++k) sums[k] = sums_[k];
  }
  bool IsWinter() const override { return winter_; }
  // Mutable because SumLayerAround is const in the interface yet has to record its calls. The
  // order of entries matters: tests read front() as the first timer's point and back() as the
  // second's.
  mutable std::vector<std::pair<int, int>> points;

 private:
  uint16_t sums_[4];
  bool winter_;
};

// Indexed by row, which is the kind (0 to 3) plus 4 in winter: sea is kind 1, so it plays row 1 in
// summer and row 5 in winter.
const char* const kRowNames[8] = {"FORET", "MER", "MARAIS", "MONT", "FORETH", "MERH", "MARAISH", "MONTH"};

TEST(AmbienceRules, TerrainVolume) {
  // The pairs straddle the threshold: 16 is still silent while 17 already gives 67, with nothing
  // in between. 136 is halfway from 17 to 255, and its volume is halfway from 67 to 100, 83.5 cut
  // to 83.
  const int cases[][2] = {{0, 0}, {16, 0}, {17, 67}, {136, 83}, {255, 100}};
  for (const auto& c : cases) EXPECT_EQ(CAmbientSound::TerrainVolume(c[0]), c[1]) << c[0];
}

TEST(AmbienceRules, PickedKindIsTheLargestDrawAndTheLaterOnTies) {
  CAmbientSound ambience(nullptr);
  const int quiet[4] = {16, 0, 5, 16};
  EXPECT_EQ(ambience.PickTerrainRow(quiet), 3);  // nothing above 16: kind 3, at volume 0
  const int oneLoud[4] = {0, 17, 16, 3};
  EXPECT_EQ(ambience.PickTerrainRow(oneLoud), 1);

  // A twin generator draws what the ambience draws, one per kind above 16.
  const int even[4] = {20, 20, 20, 20};
  // Counts the seeds whose winning value was drawn twice, so the tie rule is known to have been
  // exercised.
  int ties = 0;
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    ambience.Seed(seed);
    CSoundRandom twin;
    twin.Seed(seed);
    int best = 0, bestValue = -1, tiedBest = 0;
    // The twin must draw once per kind, in kind order, or the two generators fall out of step.
    // With draws 7, 12, 12, 3 the best kind is 2 and tiedBest is 1.
    for (int k = 0; k < 4; ++k) {
      const int v = 1 + twin.Below(20);
      // Both tie checks have to run before bestValue is updated below. A larger draw clears the
      // flag, because a tie between beaten values does not affect the result.
      if (v == bestValue) tiedBest = 1;
      if (v > bestValue) tiedBest = 0;
      if (v >= bestValue) best = k, bestValue = v;
    }
    ties += tiedBest;
    EXPECT_EQ(ambience.PickTerrainRow(even), best) << seed;
  }
  // Without at least one tie among the 300 seeds, the loop would pass just as well if the earlier
  // kind won.
  EXPECT_GT(ties, 0);
}

// Gains belong to rows, not kinds, so the same channel sums give different counts in summer and
// winter. Winter forest is 200 x 2.0 = 400, capped at 255, while winter sea stays at 100 because
// only row 1 was given 0.8.
TEST(AmbienceRules, CountsFromTerrainChannelsAndRowGains) {
  CAmbientSound ambience(nullptr);
  ambience.SetRowGain(1, 0.8f);   // summer sea
  ambience.SetRowGain(4, 2.0f);   // winter forest
  ambience.SetRowGain(6, -1.0f);  // winter marsh: a broken gain silences it
  ambience.SetRowGain(9, 5.0f);   // no such row: ignored
  const struct {
    bool winter;
    int counts[4];
  } cases[] = {
      {false, {200, 80, 30, 250}},  // forest is channel 1, sea channel 0 (100 x 0.8)
      {true, {255, 100, 0, 250}},   // 400 capped at 255
  };
  for (const auto& c : cases) {
    FakeTerrain terrain(100, 200, 30, 250, c.winter);
    // Starts at -1, a value no count can have, so an entry left unwritten fails the comparison.
    int counts[4] = {-1, -1, -1, -1};
    ambience.GetTerrainCounts(5, 6, &terrain, counts);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(counts[k], c.counts[k]) << c.winter << " kind " << k;
    // One call makes exactly one terrain query, at the point passed in.
    EXPECT_EQ(terrain.points, (std::vector<std::pair<int, int>>{{5, 6}}));
  }
  int counts[4] = {-1, -1, -1, -1};
  // A null terrain must still overwrite all four entries, with zeros.
  ambience.GetTerrainCounts(0, 0, nullptr, counts);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(counts[k], 0);
}

class AmbientSoundTest : public SoundClientFixture {
 protected:
  // The base SetUp has to come first, since the ambience is built on manager_. Each row gets one
  // 3000 ms sample, and the fixed seed keeps the random choices repeatable.
  void SetUp() override {
    SoundClientFixture::SetUp();
    ambience_ = std::make_unique<CAmbientSound>(manager_.get());
    ambience_->SetFolder("SONS\\");
    ambience_->Seed(11);
    for (int row = 0; row < 8; ++row) {
      ambience_->AddName(row, kRowNames[row]);
      WriteSample(ambience_->BuildName(kRowNames[row], "KSA"), 3000);
    }
  }
  std::string RowSample(int row) { return ambience_->BuildName(kRowNames[row], "KSA"); }

  std::unique_ptr<CAmbientSound> ambience_;
};

TEST_F(AmbientSoundTest, DominantTerrainPicksTheRow) {
  const struct {
    uint16_t sums[4];
    bool winter;
    int row;
  } cases[] = {
      {{0, 220, 0, 0}, false, 0},  // forest
      {{220, 0, 0, 0}, false, 1},  // sea
      {{0, 0, 0, 220}, false, 3},  // mountain
      {{220, 0, 0, 0}, true, 5},   // sea in winter
      {{0, 0, 220, 0}, true, 6},   // marsh in winter
  };
  for (const auto& c : cases) {
    FakeTerrain terrain(c.sums[0], c.sums[1], c.sums[2], c.sums[3], c.winter);
    // Reorders channels into kinds by swapping the first two: sums {0, 220, 0, 0} become counts
    // {220, 0, 0, 0}, which is forest. With a single kind above 16, the random draw has only one
    // possible winner.
    const int counts[4] = {c.sums[1], c.sums[0], c.sums[2], c.sums[3]};
    uint32_t due = 0;
    ambience_->PlayTerrainSound(0, 0, c.winter, counts, &due);
    EXPECT_EQ(PlayingName(), RowSample(c.row)) << c.row;
    // Stops what is playing, so that the checks on the fresh ambience below see only its own
    // sounds.
    device()->ReleaseChannel(-1);

    // The same through the game tick: the first timer plays at the view's centre.
    CAmbientSound fresh(manager_.get());
    fresh.SetFolder("SONS\\");
    for (int row = 0; row < 8; ++row) fresh.AddName(row, kRowNames[row]);
    clock_.Set(fresh.GetDueTime(0));
    // The signed difference keeps the test right when the 32-bit millisecond clock wraps: with now
    // at 5 and due at 0xFFFFFFFE the difference is 7, so the timer counts as due. The second timer
    // may or may not have expired by the first one's time, hence the two accepted point counts.
    const bool secondDue = int32_t(clock_.NowMs() - fresh.GetDueTime(1)) >= 0;
    fresh.Update(40, 50, 200, &terrain);
    EXPECT_EQ(terrain.points.front(), std::make_pair(40, 50));
    EXPECT_EQ(terrain.points.size(), secondDue ? 2u : 1u);
    int playing = 0;
    // Two channels may be busy if both timers were due. Each must carry the same row, because only
    // one terrain is loud at either point.
    for (int ch = 0; ch < CSoundDevice::kChannels; ++ch)
      if (device()->IsPlaying(ch)) {
        EXPECT_EQ(manager_->GetName(ch), RowSample(c.row)) << c.row;
        ++playing;
      }
    EXPECT_GE(playing, 1) << c.row;
    device()->ReleaseChannel(-1);
  }
}

TEST_F(AmbientSoundTest, UpdateHearsFromTheViewAndRestoresTheListener) {
  FakeTerrain forest(0, 255, 0, 0);
  // Unusual listener and radius values, so that the checks after Update can tell a real restore
  // from a reset to defaults.
  manager_->SetListener(-7, -9);
  manager_->SetRadius(33);
  const uint32_t due0 = ambience_->GetDueTime(0), due1 = ambience_->GetDueTime(1);
  ambience_->Update(500, 500, 300, nullptr);  // no world: nothing at all
  EXPECT_EQ(ambience_->GetDueTime(0), due0);
  EXPECT_EQ(ambience_->GetDueTime(1), due1);

  // The later of the two due times makes both timers expire in a single Update.
  clock_.Set(std::max(due0, due1));
  ambience_->Update(500, 500, 300, &forest);
  EXPECT_EQ(manager_->GetListenerX(), -7);
  EXPECT_EQ(manager_->GetListenerY(), -9);
  EXPECT_EQ(manager_->GetRadius(), 33);
  // The first sound (the lowest channel) is centred, at full positional volume
  // less its random 0-9 %; the second plays a step away.
  ASSERT_TRUE(device()->IsPlaying(0));
  ASSERT_TRUE(device()->IsPlaying(1));
  EXPECT_EQ(device()->GetPan(0), 0);
  EXPECT_GE(device()->GetVolume(0), -450);
  EXPECT_EQ(forest.points.size(), 2u);
  // Both timers moved on by the 3000 ms sample.
  EXPECT_GT(ambience_->GetDueTime(0), clock_.NowMs());
  EXPECT_GT(ambience_->GetDueTime(1), clock_.NowMs());
}

// The second timer's point lies in one of eight directions from the view's centre, a whole number
// of 16-unit steps away and never on the centre itself. At radius 320 the limit is 9 steps, or 144
// units.
TEST_F(AmbientSoundTest, SecondTimerPointSteps16UnitsPerStep) {
  const struct { int radius, maxSteps; } cases[] = {{63, 1}, {95, 1}, {320, 9}};
  for (const auto& c : cases) {
    std::set<std::pair<int, int>> seen;
    for (int i = 0; i < 120; ++i) {
      FakeTerrain terrain(0, 0, 0, 0);
      // Only the second timer is sure to be due here. The first may fire in the same Update, but
      // it asks about its point earlier, so back() is still the second timer's.
      clock_.Set(ambience_->GetDueTime(1));
      const uint32_t first = ambience_->GetDueTime(0);
      ambience_->Update(1000, 2000, c.radius, &terrain);
      const bool firstRan = int32_t(clock_.NowMs() - first) >= 0;
      ASSERT_EQ(terrain.points.size(), firstRan ? 2u : 1u);
      const auto [x, y] = terrain.points.back();
      const int dx = x - 1000, dy = y - 2000;
      EXPECT_EQ(dx % 16, 0);
      EXPECT_EQ(dy % 16, 0);
      EXPECT_TRUE(dx != 0 || dy != 0);
      EXPECT_LE(std::max(std::abs(dx), std::abs(dy)), 16 * c.maxSteps) << c.radius;
      // Off the axes, both offsets must match, which keeps the points on true diagonals.
      if (dx && dy) EXPECT_EQ(std::abs(dx), std::abs(dy));
      seen.insert({dx, dy});
    }
    // One step in eight directions gives exactly 8 points, and 120 tries are expected to hit them
    // all. Nine steps give 8 x 9 = 72 points, of which more than 40 must turn up.
    if (c.maxSteps == 1)
      EXPECT_EQ(seen.size(), 8u) << c.radius;
    else
      EXPECT_GT(seen.size(), 40u) << c.radius;
  }
}

TEST_F(AmbientSoundTest, NextDueTimeFollowsTheSampleLength) {
  WriteSample("_NSONS\\LONG.KSA", 4000);
  WriteSample("_NSONS\\SHORT.KSA", 1000);
  WriteSample("_NSONS\\TICK.WAV", 1);
  CAmbientSound ambience(manager_.get());
  ambience.SetFolder("SONS\\");
  // A bare name gets the .KSA extension, while TICK.WAV keeps its own. Row 3 is left without a
  // name for the last case.
  ambience.AddName(0, "LONG");
  ambience.AddName(1, "SHORT");
  ambience.AddName(2, "TICK.WAV");
  const struct {
    int kind;  // the only loud kind
    uint32_t low, high;
  } cases[] = {
      {0, 1500, 2999},  // 4000 ms: overlap the next by 1 to 2.5 s
      {1, 500, 999},    // 1000 ms: after half to all of it
      {2, 0, 0},        // 1 ms: no random part
      {3, 0, 1499},     // empty row: as if 2500 ms
  };
  // The clock stands still during the loop, so due - now is exactly the delay chosen for each
  // play.
  const uint32_t now = clock_.NowMs();
  for (const auto& c : cases) {
    int counts[4] = {0, 0, 0, 0};
    counts[c.kind] = 255;
    uint32_t lowest = UINT32_MAX, highest = 0;
    for (int i = 0; i < 200; ++i) {
      uint32_t due = 0;
      ambience.PlayTerrainSound(0, 0, false, counts, &due);
      lowest = std::min(lowest, due - now);
      highest = std::max(highest, due - now);
      device()->ReleaseChannel(-1);
    }
    // For the 4000 ms sample the bounds are 4000 - 2500 = 1500 and 4000 - 1001 = 2999. An empty
    // row follows the same rule from 2500 ms, giving 0 to 1499.
    EXPECT_GE(lowest, c.low) << c.kind;
    EXPECT_LE(highest, c.high) << c.kind;
    // Spread over the whole span.
    EXPECT_LE(lowest, c.low + 60) << c.kind;
    // The margin is added to highest rather than taken from c.high, which is 0 for the 1 ms sample
    // and would wrap around as an unsigned value.
    EXPECT_GE(highest + 60, c.high) << c.kind;
  }
}

TEST_F(AmbientSoundTest, TimersArmWithin2500MsAndVolumeClamps) {
  CAmbientSound fresh(nullptr);
  // The unsigned difference checks both ends: a due time before now would wrap to a huge number
  // and fail too.
  for (int t = 0; t < 2; ++t) EXPECT_LT(fresh.GetDueTime(t) - clock_.NowMs(), 2500u);
  const int volumes[][2] = {{-3, 0}, {40, 40}, {101, 100}};
  for (const auto& v : volumes) {
    ambience_->SetVolume(v[0]);
    EXPECT_EQ(ambience_->GetVolume(), v[1]);
  }
  // Volume 0: the sample is prepared but silent.
  ambience_->SetVolume(0);
  // The forest count is at its maximum, so the silence can only come from the volume of 0. An idle
  // slot holding the sample then shows that it was loaded all the same.
  const int counts[4] = {255, 0, 0, 0};
  uint32_t due = 0;
  ambience_->PlayTerrainSound(0, 0, false, counts, &due);
  EXPECT_EQ(PlayingName(), "");
  EXPECT_GE(manager_->FindIdleSlot(RowSample(0)), 0);
}

}  // namespace
