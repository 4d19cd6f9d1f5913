// The movie's own output on the null device and the manual clock: the
// player's soundtrack comes out whole and in order, parts are written again
// only once played, a pause holds the cursor, a drained output stops and
// starts again where new sound begins.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "media/MovieAudioOut.h"
#include "tests/media/MoviePlayerFixture.h"

namespace {

using namespace movie;
using moviefixture::MoviePlayerTestBase;

class MovieAudioOutTest : public MoviePlayerTestBase {
 protected:
  // The null device with no output level, recording what it mixes (stereo).
  CMovieAudioOut::DeviceOpener Recording() {
    return [this](const platform::PcmFormat& f) {
      EXPECT_EQ(f.channels, 2);
      auto d = platform::OpenNullAudioDevice(f);
      if (!d) return d;
      d->SetLevelSource(+[](uint16_t*, uint16_t*) { return false; });
      d->SetOutputObserver([this](const int16_t* frames, uint32_t count) {
        std::lock_guard<std::mutex> hold(mixLock_);
        mixed_.insert(mixed_.end(), frames, frames + count * 2);
      });
      return d;
    };
  }
  // What was mixed, in the movie's channel count (a mono movie's sound is
  // on both sides alike: the left one is taken).
  std::vector<int16_t> Mixed() {
    std::lock_guard<std::mutex> hold(mixLock_);
    if (channels_ == 2) return mixed_;
    std::vector<int16_t> left;
    for (size_t i = 0; i < mixed_.size(); i += 2) left.push_back(mixed_[i]);
    return left;
  }
  // Drops leading silence.
  static std::vector<int16_t> FromFirstSound(const std::vector<int16_t>& s) {
    auto it = std::find_if(s.begin(), s.end(), [](int16_t v) { return v != 0; });
    return {it, s.end()};
  }

  int channels_ = 2;  // the movie's
  std::mutex mixLock_;
  std::vector<int16_t> mixed_;
};

TEST_F(MovieAudioOutTest, SoundtrackPlaysWholeThenTheOutputStops) {
  for (int channels : {2, 1}) {
    SCOPED_TRACE(channels);
    channels_ = channels;
    mixed_.clear();
    CMovieAudioOut out(8, CMovieAudioOut::kDefaultRingMs, Recording());
    auto host = Host(&out);
    ASSERT_EQ(player_.OpenFile(Save(moviefixture::Make(60, 48, channels)), &host), 0);
    CMovieSteppedRunner runner(player_);
    for (int guard = 0; guard < 20000 && !runner.Ended(); ++guard) {
      const double due = runner.Run();
      // Waits without a time are waits for the device: let it play.
      const uint32_t at = due < 0 ? clock_.NowMs() + 10 : uint32_t(std::ceil(due));
      if (at > clock_.NowMs()) clock_.Advance(at - clock_.NowMs());
    }
    ASSERT_TRUE(player_.Ended());
    EXPECT_EQ(Pictures().size(), 60u);
    EXPECT_EQ(Ends(), 1);
    EXPECT_FALSE(out.IsPlaying());
    EXPECT_EQ(out.Queued(), 0u);

    PcmSound want;
    std::vector<uint8_t> ksa;
    ASSERT_EQ(BuildKsa(moviefixture::Sine(channels, 22050, 60 / 15.0), ksa), 0);
    ASSERT_EQ(ParseKsa(ksa, want), 0);
    const auto wanted = FromFirstSound(want.samples);
    const auto got = FromFirstSound(Mixed());
    ASSERT_GE(got.size(), wanted.size());
    const size_t same = size_t(std::mismatch(wanted.begin(), wanted.end(), got.begin()).first - wanted.begin());
    EXPECT_EQ(same, wanted.size()) << "the mixed sound differs from the soundtrack";
    // After the soundtrack: silence, never a stale part.
    EXPECT_TRUE(std::all_of(got.begin() + long(wanted.size()), got.end(), [](int16_t v) { return v == 0; }));
    player_.Close();
    posts_.clear();
  }
}

TEST_F(MovieAudioOutTest, PartsPauseAndRestart) {
  channels_ = 1;
  // 8 parts of 100 ms of mono sound at 22050 Hz.
  CMovieAudioOut out(8, 800, Recording());
  ASSERT_TRUE(out.Open(1, 22050));
  const uint32_t part = out.PartSize();
  ASSERT_EQ(part, 4410u);
  EXPECT_EQ(out.Room(), 8 * part);

  std::vector<uint8_t> loud(part, 0);
  for (size_t i = 0; i < loud.size(); i += 2) loud[i + 1] = 0x10;  // 0x1000 per sample
  for (int i = 0; i < 3; ++i) out.Write(loud.data(), part);
  EXPECT_EQ(out.Room(), 5 * part);
  EXPECT_EQ(out.Queued(), 3 * part);
  // Nothing plays before Play; a write beyond the room is cut.
  clock_.Advance(500);
  EXPECT_EQ(out.Queued(), 3 * part);
  std::vector<uint8_t> big(8 * part, 0);
  out.Write(big.data(), uint32_t(big.size()));
  EXPECT_EQ(out.Room(), 0u);

  struct Step {
    bool play;
    uint32_t ms;
    uint32_t queuedAfter;  // in parts
  };
  // Each played part frees its room; a pause holds everything.
  for (const Step& s : {Step{true, 110, 7}, Step{false, 400, 7}, Step{true, 200, 5}}) {
    out.Play(s.play);
    clock_.Advance(s.ms);
    EXPECT_EQ(out.Queued(), s.queuedAfter * part) << s.ms;
  }
  // The rest plays out and the drained output stops by itself.
  clock_.Advance(600);
  EXPECT_EQ(out.Queued(), 0u);
  EXPECT_FALSE(out.IsPlaying());
  const size_t before = Mixed().size();
  clock_.Advance(300);
  const auto idle = Mixed();
  EXPECT_TRUE(std::all_of(idle.begin() + long(before), idle.end(), [](int16_t v) { return v == 0; }));
  // New sound starts at once, whole.
  out.Write(loud.data(), part);
  EXPECT_TRUE(out.IsPlaying());
  clock_.Advance(300);
  const auto after = Mixed();
  const auto heard = std::count(after.begin() + long(idle.size()), after.end(), int16_t(0x1000));
  EXPECT_EQ(heard, long(part / 2));
  EXPECT_FALSE(out.IsPlaying());
}

TEST_F(MovieAudioOutTest, NoDeviceMeansASilentMovie) {
  CMovieAudioOut out(8, 800, [](const platform::PcmFormat&) { return std::unique_ptr<platform::AudioDevice>(); });
  EXPECT_FALSE(out.Open(2, 22050));
  EXPECT_EQ(out.Room(), 0u);
  auto host = Host(&out);
  ASSERT_EQ(player_.OpenFile(Save(moviefixture::Make(20, 48, 2)), &host), 0);
  RunToEnd();
  EXPECT_EQ(Pictures().size(), 20u);
  EXPECT_EQ(player_.Settings().soundEnabled, 0);
}

// The player on its threads and the real clock, the null device mixing on a
// timer thread of its own: stops at any moment and closes race nothing (the
// sanitizer build watches).
TEST(MovieAudioOutThreadTest, StartStopCyclesWithSound) {
  testsupport::TempDir dir;
  const auto path = dir.path() / "s.zqs";
  ASSERT_TRUE(platform::WriteWholeFile(path, moviefixture::Make(12, 48, 2)));
  for (int cycle = 0; cycle < 12; ++cycle) {
    CMovieAudioOut out(8, CMovieAudioOut::kDefaultRingMs,
                       [](const platform::PcmFormat& f) { return platform::OpenNullAudioDevice(f); });
    ASSERT_TRUE(out.Prepare());
    CMoviePlayer player;
    std::atomic<int> ends{0};
    MovieHost host;
    host.audio = &out;
    host.post = [&](int code, intptr_t arg) {
      if (code == kNotifyPicture) player.ReleaseSlot(int(arg));
      if (code == kNotifyEnded) ++ends;
    };
    MovieSettings s;
    s.threaded = true;
    player.SetSettings(&s);
    ASSERT_EQ(player.OpenFile(path, &host), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(cycle * 15));
    player.Stop();
    player.Close();
    EXPECT_EQ(ends.load(), 1) << cycle;
    EXPECT_FALSE(out.IsPlaying());
  }
}

}  // namespace
