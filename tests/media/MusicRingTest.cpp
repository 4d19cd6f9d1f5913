// The refill ring on the manual clock: what comes out of the null device is
// the decoded tracks in play-list order, sample for sample.
#include <gtest/gtest.h>

#include "tests/media/MusicFixture.h"

namespace {

struct RingCase {
  const char* list;
  uint16_t channels;
  std::vector<uint32_t> ms;  // track lengths; one shorter than a block
  uint32_t blockBytes, ringBytes;
};

// The tracks in list order from position 0, frame by frame (as stereo), and
// the loop-backs taken within the first `countLoopsIn` frames.
std::vector<int16_t> ListOrder(const std::vector<std::vector<int16_t>>& tracks, const std::vector<int>& list,
                               int loopBack, uint16_t channels, size_t frames, size_t countLoopsIn, int* loops) {
  std::vector<int16_t> out;
  size_t made = 0;
  *loops = 0;
  for (size_t pos = 0; made < std::max(frames, countLoopsIn);) {
    const std::vector<int16_t>& t = tracks[size_t(list[pos])];
    for (size_t i = 0; i + channels <= t.size() && made < std::max(frames, countLoopsIn); i += channels, ++made) {
      if (made < frames) {
        out.push_back(t[i]);
        out.push_back(t[i + channels - 1]);
      }
    }
    if (++pos == list.size()) {
      pos = size_t(loopBack - 1);
      if (made < countLoopsIn) ++*loops;
    }
  }
  return out;
}

using MusicRingTest = MusicFixture;

TEST_F(MusicRingTest, TwentySecondsComeOutAsTheTracksInListOrder) {
  const std::vector<RingCase> cases = {
      {"1 2 3 x2", 2, {1300, 450, 2050}, 88200, 705600},
      {"2 1 2 x2", 2, {1300, 450, 2050}, 88200, 705600},
      {"1 2 3 x2", 1, {700, 230, 1010}, 22050, 176400},
      {"2 1 2 x2", 1, {700, 230, 1010}, 22050, 176400},
  };
  for (const RingCase& c : cases) {
    SCOPED_TRACE(std::string(c.list) + (c.channels == 2 ? " stereo" : " mono"));
    std::vector<std::vector<int16_t>> tracks;
    for (int n = 1; n <= 3; ++n) tracks.push_back(WriteTrack(n, c.ms[size_t(n - 1)], c.channels));
    WritePlayList(c.list);

    std::vector<int16_t> heard;
    const uint64_t before = device_.GetOutput()->FramesMixed();
    device_.GetOutput()->SetOutputObserver(
        [&](const int16_t* frames, uint32_t count) { heard.insert(heard.end(), frames, frames + 2 * count); });
    Zic_Init(nullptr, &device_);
    ASSERT_EQ(Zic_Start(1), 1);
    ZicTrack& a = Zic_TrackA();
    EXPECT_EQ(a.BlockBytes(), c.blockBytes);
    ASSERT_NE(device_.GetChannel(0), nullptr);
    EXPECT_EQ(device_.GetChannel(0)->Size(), c.ringBytes);
    EXPECT_EQ(a.fills, 8);
    EXPECT_EQ(a.ticks, 1) << "the first tick comes at once";

    clock_.Advance(20000);
    device_.GetOutput()->SetOutputObserver(nullptr);
    EXPECT_EQ(device_.GetOutput()->FramesMixed() - before, 20u * 22050u);
    EXPECT_EQ(a.ticks, 101) << "one tick per 200 ms";

    const std::vector<int> list(a.PlayListeBuf, a.PlayListeBuf + a.entries);
    const size_t frames = heard.size() / 2;
    const size_t blockFrames = a.samplesPerSec / 2;
    int loops = 0;
    const std::vector<int16_t> want =
        ListOrder(tracks, list, -a.PlayListeBuf[a.entries], c.channels, frames, size_t(a.fills) * blockFrames, &loops);
    ASSERT_EQ(frames, 20u * 22050u);
    size_t mismatch = 0;
    while (mismatch < want.size() && heard[mismatch] == want[mismatch]) ++mismatch;
    EXPECT_EQ(mismatch, want.size()) << "first difference at frame " << mismatch / 2;
    // The first tick clears the count: the loops of the first eight fills are not in it.
    int loopsBefore = 0;
    ListOrder(tracks, list, -a.PlayListeBuf[a.entries], c.channels, 0, kZicBlocks * blockFrames, &loopsBefore);
    EXPECT_EQ(a.iNbLoops, loops - loopsBefore) << a.fills << " fills";
    EXPECT_GT(loops, 3);
    Zic_Shutdown();
  }
}

}  // namespace
