/*
 * Puts a ManualClock in place of the platform clock and gives the player a host whose post
 * callback logs code, argument, time and picture hash in posts_. RunToEnd steps the player on the
 * test's own thread and moves the clock just to the next due time, so post times can be checked to
 * the millisecond. Threaded tests advance the clock themselves and share posts_ with the callback
 * under lock_. SetDecodeCost wraps the plug-in codec so that decoding takes clock time.
 */
#pragma once
// A player on the manual clock with a host that records its posts, hashes
// every picture it is asked to present and releases the slot at once.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <mutex>
#include <vector>

#include "media/MovieCodec.h"
#include "media/MoviePlayer.h"
#include "platform/Clock.h"
#include "platform/File.h"
#include "tests/media/MovieFixtures.h"
#include "tests/support/TempDir.h"

namespace moviefixture {

// Keeps every byte written; plays instantly.
class CaptureAudio final : public movie::IMovieAudioOut {
 public:
  bool Open(int c, uint32_t r) override {
    channels = c;
    rate = r;
    return true;
  }
  // Room stays at 1 GiB and Queued at 0 whatever is written, so output never looks full or behind.
  uint32_t Room() const override { return 1u << 30; }
  void Write(const uint8_t* pcm, uint32_t bytes) override { written.insert(written.end(), pcm, pcm + bytes); }
  uint32_t Queued() const override { return 0; }
  void Play(bool on) override { playing = on; }
  void Close() override {}
  int channels = 0;
  uint32_t rate = 0;
  bool playing = false;
  std::vector<uint8_t> written;
};

// The plug-in codec with a decode cost in clock time (ms by picture index).
class CostlyCodec final : public movie::IMovieCodec {
 public:
  CostlyCodec(std::unique_ptr<movie::IMovieCodec> inner, platform::ManualClock& clock,
              std::function<uint32_t(int)> cost)
      : inner_(std::move(inner)), clock_(clock), cost_(std::move(cost)) {}
  int Init(int f, int h, int w, const void* header) override { return inner_->Init(f, h, w, header); }
  int Decode(const void* frame, const void* prev, void* target) override {
    // The cost is charged before decoding and by call count, so index_ matches the picture number
    // as long as each picture is decoded once, in order.
    clock_.Advance(cost_(index_++));
    return inner_->Decode(frame, prev, target);
  }
  int Cleanup() override { return inner_->Cleanup(); }

 private:
  std::unique_ptr<movie::IMovieCodec> inner_;
  platform::ManualClock& clock_;
  std::function<uint32_t(int)> cost_;
  int index_ = 0;
};

class MoviePlayerTestBase : public ::testing::Test {
 protected:
  struct Posted {
    int code;
    intptr_t arg;
    uint32_t at;
    uint64_t hash;
  };

  void SetUp() override { previousClock_ = platform::InstallClock(&clock_); }
  void TearDown() override {
    // The player closes while its clock is still installed; the loader is cleared because its
    // lambda holds `this`.
    player_.Close();
    movie::Movie_SetCodecLoader({});
    platform::InstallClock(previousClock_);
  }

  void SetDecodeCost(std::function<uint32_t(int)> cost) {
    movie::Movie_SetCodecLoader([this, cost](int width, int* error) -> std::unique_ptr<movie::IMovieCodec> {
      auto inner = movie::Movie_LoadPluginCodec(width, error);
      if (!inner) return nullptr;
      return std::make_unique<CostlyCodec>(std::move(inner), clock_, cost);
    });
  }

  std::filesystem::path Save(const std::vector<uint8_t>& bytes, const char* name = "m.zqs") {
    const auto p = dir_ / name;
    EXPECT_TRUE(platform::WriteWholeFile(p, bytes));
    return p;
  }

  movie::MovieHost Host(movie::IMovieAudioOut* audio = nullptr) {
    movie::MovieHost h;
    h.audio = audio;
    h.post = [this](int code, intptr_t arg) {
      std::lock_guard<std::mutex> hold(lock_);
      uint64_t hash = 0;
      if (code == movie::kNotifyPicture) {
        // The hash is taken before ReleaseSlot, since a released slot may be filled with another
        // picture.
        hash = Hash(player_.Slot(int(arg)), size_t(640) * player_.Height());
        player_.ReleaseSlot(int(arg));
      }
      posts_.push_back({code, arg, clock_.NowMs(), hash});
    };
    return h;
  }

  // Runs the stepped runner, the clock jumping to each due time.
  void RunToEnd(std::function<void()> eachPass = {}) {
    movie::CMovieSteppedRunner runner(player_);
    for (int guard = 0; guard < 100000 && !runner.Ended(); ++guard) {
      const double due = runner.Run();
      if (eachPass) eachPass();
      if (runner.Ended()) break;
      // A failed ASSERT leaves RunToEnd only, not the test that called it.
      ASSERT_GE(due, 0) << "the player waits for nothing but does not end";
      // The clock counts whole milliseconds: a picture due at 1066.7 needs 1067, as 1066 would
      // still be too early.
      const uint32_t at = uint32_t(std::ceil(due));
      if (at > clock_.NowMs()) clock_.Advance(at - clock_.NowMs());
    }
    ASSERT_TRUE(player_.Ended());
  }

  // Takes no lock: while threads run, the caller must hold lock_.
  std::vector<Posted> Pictures() const {
    std::vector<Posted> out;
    for (const Posted& p : posts_)
      if (p.code == movie::kNotifyPicture) out.push_back(p);
    return out;
  }
  int Ends() const {
    int n = 0;
    for (const Posted& p : posts_) n += p.code == movie::kNotifyEnded ? 1 : 0;
    return n;
  }

  platform::ManualClock clock_{1000};
  platform::Clock* previousClock_ = nullptr;
  testsupport::TempDir dir_;
  std::mutex lock_;
  std::vector<Posted> posts_;
  // Declared last, so destroyed first, while the clock, lock and log used by the host callback
  // still exist.
  movie::CMoviePlayer player_;
};

}  // namespace moviefixture
