// The player on threads, the clock stepped by the test: every picture in
// order, Stop at any picture joins everything, start/stop cycles.
#include <thread>

#include "tests/media/MoviePlayerFixture.h"

namespace {

using namespace movie;
using moviefixture::MoviePlayerTestBase;

class MoviePlayerThreadTest : public MoviePlayerTestBase {
 protected:
  MovieSettings Threaded() {
    MovieSettings s;
    s.threaded = true;
    s.dropLate = 0;  // the clock moves with the test, not with the decoder
    s.bufferCount = 4;
    s.bufferKb = 2;
    return s;
  }
  // The host callback appends to posts_ from the player's threads, and Pictures() takes no lock
  // itself, so the lock is held here.
  size_t Shown() {
    std::lock_guard<std::mutex> hold(lock_);
    return Pictures().size();
  }
  int EndsSoFar() {
    std::lock_guard<std::mutex> hold(lock_);
    return Ends();
  }
  // Steps the clock until sub-code 3 arrives or `until` says so.
  void Drive(std::function<bool()> until) {
    // The clock gains 2 ms for each sleep of at least 0.2 ms. When the guard runs out Drive
    // returns without a failure, so callers check the result themselves.
    for (int guard = 0; guard < 200000 && !until(); ++guard) {
      clock_.Advance(2);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }
};

TEST_F(MoviePlayerThreadTest, EveryPictureInOrder) {
  const auto s = Threaded();
  player_.SetSettings(&s);
  auto host = Host();
  ASSERT_EQ(player_.OpenFile(Save(moviefixture::Make(40, 48, 2)), &host), 0);
  Drive([&] { return EndsSoFar() > 0; });
  ASSERT_EQ(EndsSoFar(), 1);
  // The player is closed before Pictures() is read, as that call is made without the lock.
  player_.Close();
  const auto reference = moviefixture::ReferenceHashes(40);
  const auto pictures = Pictures();
  ASSERT_EQ(pictures.size(), 40u);
  for (size_t k = 0; k < pictures.size(); ++k) EXPECT_EQ(pictures[k].hash, reference[k]) << k;
}

TEST_F(MoviePlayerThreadTest, StopAtAnyPictureJoinsAll) {
  const auto path = Save(moviefixture::Make(20));
  // At 0 the condition holds at once and Stop comes before the clock has moved; at 18 only the
  // last two of 20 pictures may be outstanding.
  for (size_t at : {size_t{0}, size_t{1}, size_t{7}, size_t{18}}) {
    SCOPED_TRACE(at);
    posts_.clear();
    const auto s = Threaded();
    player_.SetSettings(&s);
    auto host = Host();
    ASSERT_EQ(player_.OpenFile(path, &host), 0);
    Drive([&] { return Shown() >= at; });
    player_.Stop();
    // Nothing is driven after Stop, so the end must have been posted by the time it returns.
    EXPECT_EQ(EndsSoFar(), 1);
    EXPECT_TRUE(player_.Ended());
    player_.Close();
    EXPECT_EQ(EndsSoFar(), 1);
  }
}

TEST_F(MoviePlayerThreadTest, FiftyStartStopCycles) {
  const auto path = Save(moviefixture::Make(12, 48, 1));
  moviefixture::CaptureAudio audio;
  for (int i = 0; i < 50; ++i) {
    const auto s = Threaded();
    player_.SetSettings(&s);
    auto host = Host(&audio);
    ASSERT_EQ(player_.OpenFile(path, &host), 0);
    // Odd rounds jump the clock first, by 343 ms in the last one, so Stop meets threads with
    // pictures due as well as threads just started.
    if (i % 2) clock_.Advance(uint32_t(i * 7));
    player_.Stop();
    player_.Close();
  }
  // posts_ is not cleared between rounds: 50 rounds with one end each.
  EXPECT_EQ(Ends(), 50);
}

}  // namespace
