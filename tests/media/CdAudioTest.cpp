// CD audio over the install's track files on the CD line: track choice,
// pause and resume, the end-of-track notification and the line's own level.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "data/DataFolders.h"
#include "media/CdAudio.h"
#include "media/SoundFiles.h"
#include "platform/File.h"
#include "platform/audio/CdLine.h"
#include "tests/media/NullAudioContext.h"
#include "tests/platform/HeadlessScreen.h"
#include "tests/support/TempDir.h"

namespace {

// Runs CD audio against track files in a temporary install folder, on a clock that moves only when
// a test calls Run. End-of-track messages go to window_, whose procedure stores their wParam in
// notes_, so a test writes tracks, opens the CD, plays, runs the clock and then reads notes_.
class CdAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetInstallFolder(dir_.path().string() + "/");
    ASSERT_TRUE(window_.Create(nullptr, {0, 0, 10, 10}, platform::ws::kPopup));
    window_.SetProcedure([this](platform::Window& self, uint32_t m, platform::WParam wp, platform::LParam lp) {
      if (m == kMciNotifyMessage) notes_.push_back(int(wp));
      return self.DefaultProc(m, wp, lp);
    });
  }

  // Tracks 2..count, each `ms` long, mono 8000 Hz.
  void WriteTracks(int count, uint32_t ms = 400) {
    // Numbering starts at 2 because track 1 is the data track. A count of 1 therefore writes
    // nothing and does not even create the Audio folder.
    for (int n = 2; n <= count; ++n) {
      PcmSound s;
      s.rate = 8000;
      // Eight samples make one millisecond at 8000 Hz, so 400 ms is 3200 samples. The sawtooth
      // from -8000 to 7600 gives the level test something audible to measure.
      for (uint32_t i = 0; i < ms * 8; ++i) s.samples.push_back(int16_t((i % 40) * 400 - 8000));
      std::vector<uint8_t> bytes;
      ASSERT_EQ(BuildKsa(s, bytes), 0);
      // Numbers below 10 are padded to two digits: 2 becomes Track02 and 10 becomes Track10.
      const auto path = dir_.path() / "Audio" / (n < 10 ? "Track0" + std::to_string(n) : "Track" + std::to_string(n));
      std::filesystem::create_directories(path.parent_path());
      ASSERT_TRUE(platform::WriteWholeFile(path.string() + ".ksa", bytes));
    }
  }

  // Moves the clock on and delivers the posted notifications.
  void Run(uint32_t ms) {
    // Time moves in whole 10 ms steps, so Run(25) advances 30 ms. Messages are pumped once, after
    // the last step.
    for (uint32_t t = 0; t < ms; t += 10) screen_.clock().Advance(10);
    screen_.Pump();
  }

  // Declared before context_, which is built on this screen's clock. Members are destroyed in
  // reverse order, so the clock also outlives the context.
  testsupport::HeadlessScreen screen_;
  platform::ContextScope context_{NullAudioContext(&screen_.clock())};
  testsupport::TempDir dir_;
  platform::Window window_;
  std::vector<int> notes_;
};

TEST_F(CdAudioTest, RandomTracksSkipTheDataTrack) {
  struct Row {
    int tracks;
    bool opens;
    std::set<int> played;
  };
  for (const Row& r : {Row{1, false, {}}, Row{2, true, {2}}, Row{5, true, {2, 3, 4, 5}}}) {
    SCOPED_TRACE(r.tracks);
    // Clears the previous row's files so that the track count comes from this row alone.
    std::filesystem::remove_all(dir_.path() / "Audio");
    WriteTracks(r.tracks);
    CCdAudio cd;
    EXPECT_EQ(cd.Open(&window_), r.opens);
    EXPECT_EQ(cd.GetTrackCount(), r.opens ? r.tracks : 0);
    cd.SeedRandom(uint32_t(r.tracks));
    std::set<int> played;
    for (int i = 0; i < 60; ++i) {
      // Also called when Open has failed, where it must leave nothing playing.
      cd.PlayRandomTrack();
      if (cd.IsPlaying()) played.insert(cd.CurrentTrack());
      EXPECT_FALSE(cd.IsLooping());
    }
    // Equality checks both directions: track 1 is never chosen, and every audio track comes up
    // within the 60 plays.
    EXPECT_EQ(played, r.played);
  }
}

TEST_F(CdAudioTest, PauseResumeAndStopKeepTheirPositions) {
  WriteTracks(3, 2000);
  CCdAudio cd;
  ASSERT_TRUE(cd.Open(&window_));
  EXPECT_EQ(cd.GetTrackSeconds(3), 2);

  cd.Resume();  // without a pause: nothing
  EXPECT_FALSE(cd.IsPlaying());
  cd.PlayTrack(3, true);
  Run(500);
  cd.Pause();
  const uint32_t kept = cd.PausedPosition();
  EXPECT_GT(kept, 0u);
  EXPECT_FALSE(cd.IsPlaying());
  Run(300);
  cd.Pause();  // a second pause keeps the first position
  EXPECT_EQ(cd.PausedPosition(), kept);
  cd.Stop();  // while paused: flags unchanged
  EXPECT_TRUE(cd.IsPaused());
  EXPECT_TRUE(cd.IsLooping());
  cd.Resume();
  EXPECT_TRUE(cd.IsPlaying());
  EXPECT_FALSE(cd.IsPaused());
  // Playback continues from the kept position instead of starting the track again.
  EXPECT_GE(cd.GetPosition(), kept);
  cd.Stop();
  EXPECT_FALSE(cd.IsPlaying());
  EXPECT_FALSE(cd.IsLooping());
  cd.Resume();  // stopped, not paused: nothing
  EXPECT_FALSE(cd.IsPlaying());
  // Longer than the whole 2000 ms track, so a notification still pending from the pause or the
  // stop would have arrived by now.
  Run(3000);
  EXPECT_TRUE(notes_.empty()) << "stopped and paused tracks say nothing";
}

TEST_F(CdAudioTest, OneNotificationOnlyAtTheNaturalEnd) {
  WriteTracks(2, 400);
  CCdAudio cd;
  ASSERT_TRUE(cd.Open(&window_));
  cd.PlayTrack(2, false);
  Run(200);
  cd.Stop();
  // Only about 200 ms of the track were left, so this runs well past the point where it would have
  // ended.
  Run(1000);
  EXPECT_TRUE(notes_.empty());

  cd.PlayTrack(2, false);
  Run(1000);
  EXPECT_EQ(notes_, std::vector<int>{kMciNotifySuccessful});
  EXPECT_FALSE(cd.IsPlaying());

  // A track replaced before its end says nothing for it.
  notes_.clear();
  cd.PlayTrack(2, false);
  Run(200);
  cd.PlayTrack(2, true);
  Run(1000);
  // The one message belongs to the second play; the first was cut off at 200 of its 400 ms.
  EXPECT_EQ(notes_.size(), 1u);
  // The window procedure only records messages, so the test hands this one over itself. Looping
  // depends on that call: the track ends once and OnNotify starts it again.
  cd.OnNotify(kMciNotifySuccessful);  // looping: the same track again
  EXPECT_TRUE(cd.IsPlaying());
  EXPECT_EQ(cd.CurrentTrack(), 2);
}

TEST_F(CdAudioTest, TheLineHasItsOwnLevel) {
  WriteTracks(2, 2000);
  // Left and right differ, so the check after the block would also catch swapped channels. The
  // inner block makes the CD object's destructor run before that check.
  platform::SetCdLineVolume(0x1111, 0x2222);
  {
    CCdAudio cd;
    ASSERT_TRUE(cd.Open(&window_));
    cd.SetVolume(100);
    EXPECT_EQ(cd.GetVolume(), 100);
    platform::SetWaveOutVolume(0, 0);  // the wave-out level does not reach the line
    int64_t loud = 0;
    cd.Line()->SetOutputObserver([&](const int16_t* f, uint32_t n) {
      // Each of the n frames holds a left and a right sample, hence 2 * n values.
      for (uint32_t i = 0; i < 2 * n; ++i) loud += std::abs(f[i]);
    });
    cd.PlayTrack(2, false);
    Run(300);
    EXPECT_GT(loud, 0);
    cd.SetVolume(0);
    EXPECT_EQ(cd.GetVolume(), 0);
    loud = 0;
    Run(300);
    EXPECT_EQ(loud, 0);
    cd.SetVolume(50);
    // Reading back gives one less, which fits truncation through a 16-bit level: 50 x 65535 / 100
    // is 32767, and 32767 x 100 / 65535 is 49.
    EXPECT_EQ(cd.GetVolume(), 49);
    // The observer refers to the local loud, which is destroyed before cd, so it is detached
    // first.
    cd.Line()->SetOutputObserver(nullptr);
    platform::SetWaveOutVolume(0xFFFF, 0xFFFF);
  }
  uint16_t l = 0, r = 0;
  platform::GetCdLineVolume(&l, &r);
  EXPECT_EQ(l, 0x1111) << "restored at destruction";
  EXPECT_EQ(r, 0x2222);
  // The line level is shared outside this object, so it is put back to full for the tests that
  // follow.
  platform::SetCdLineVolume(0xFFFF, 0xFFFF);
}

}  // namespace
