// The 16-channel table of the sound device, on the null backend.
#include <gtest/gtest.h>

#include "media/SoundDevice.h"
#include "platform/Clock.h"
#include "tests/media/NullAudioContext.h"

namespace {

// Exercises the channel table of the sound device: which slot a call takes, what a lock covers,
// how positions follow the clock and what a failed call returns. The fixture creates a 22050 Hz,
// 16-bit stereo device for each test. The device is declared after the clock and the context, so
// it is built inside that context and destroyed before both. The first two tests go without the
// fixture, as they need no created device.
class SoundDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(device_.Create(nullptr, 22050, 16, true)); }
  void TearDown() override { device_.ReleaseAll(); }
  platform::ManualClock clock_{0};
  platform::ContextScope context_{NullAudioContext(&clock_)};
  CSoundDevice device_;
};

TEST(SoundDeviceFormatTest, MakeWaveFormat) {
  WaveFormat f;
  // The block is channels times bytes per sample, 2 * 2 = 4, and the byte rate is 22050 * 4 =
  // 88200.
  CSoundDevice::MakeWaveFormat(&f, 22050, 16, true);
  EXPECT_EQ(f.wFormatTag, 1);
  EXPECT_EQ(f.nChannels, 2);
  EXPECT_EQ(f.nSamplesPerSec, 22050u);
  EXPECT_EQ(f.nBlockAlign, 4);
  EXPECT_EQ(f.nAvgBytesPerSec, 88200u);
  EXPECT_EQ(f.cbSize, 0);
  CSoundDevice::MakeWaveFormat(&f, 11025, 8, false);
  EXPECT_EQ(f.nBlockAlign, 1);
  EXPECT_EQ(f.nAvgBytesPerSec, 11025u);
}

TEST(SoundDeviceEmptyTest, WithoutCreateEverythingDoesNothing) {
  CSoundDevice d;
  // Failure has two forms: calls that return a slot number give -1, as 0 is a valid slot, while
  // CreateChannel gives 0.
  EXPECT_EQ(d.AllocChannel(22050, 16, false, 100), -1);
  EXPECT_EQ(d.CreateChannel(0, 22050, 16, false, 100), 0);
  EXPECT_EQ(d.DuplicateChannel(0), -1);
  uint8_t* p;
  uint32_t n;
  EXPECT_FALSE(d.LockChannel(0, &p, &n));
  d.Play(0, true);
  EXPECT_FALSE(d.IsPlaying(0));
  EXPECT_EQ(d.GetPosition(0), 0u);
  EXPECT_EQ(d.GetChannel(0), nullptr);
}

TEST_F(SoundDeviceTest, AllocFillsTheLowestFreeSlotUntilFull) {
  for (int i = 0; i < 16; ++i) ASSERT_EQ(device_.AllocChannel(22050, 16, false, 44100), i);
  EXPECT_EQ(device_.AllocChannel(22050, 16, false, 44100), -1);
  EXPECT_EQ(device_.DuplicateChannel(3), -1);
  // Numbers outside the table are ignored, except for -1, which releases every channel, as the end
  // of this test shows.
  device_.ReleaseChannel(16);
  device_.ReleaseChannel(-2);
  for (int i = 0; i < 16; ++i) EXPECT_NE(device_.GetChannel(i), nullptr);
  device_.ReleaseChannel(5);
  EXPECT_EQ(device_.GetChannel(5), nullptr);
  // The copy of channel 3 goes to the lowest free slot, which is the 5 just released.
  EXPECT_EQ(device_.DuplicateChannel(3), 5);
  device_.ReleaseChannel(-1);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(device_.GetChannel(i), nullptr);
  EXPECT_EQ(device_.GetChannel(16), nullptr);
  EXPECT_EQ(device_.GetChannel(-1), nullptr);
}

TEST_F(SoundDeviceTest, LockTwiceGivesTheSameRegionAndReleaseUnlocks) {
  const int ch = device_.AllocChannel(22050, 16, true, 8000);
  uint8_t *p1, *p2;
  uint32_t n1, n2;
  ASSERT_TRUE(device_.LockChannel(ch, &p1, &n1));
  EXPECT_EQ(n1, 8000u);
  // While a channel is locked, another lock ignores the offset and length asked for and gives the
  // first region again, here all 8000 bytes. Only after the unlock does 4000, 100 take effect.
  ASSERT_TRUE(device_.GL_LockDirectSoundAdr(ch, 4000, 100, &p2, &n2));
  EXPECT_EQ(p2, p1);
  EXPECT_EQ(n2, n1);
  device_.UnlockChannel(ch);
  ASSERT_TRUE(device_.GL_LockDirectSoundAdr(ch, 4000, 100, &p2, &n2));
  EXPECT_EQ(p2, p1 + 4000);
  EXPECT_EQ(n2, 100u);
  device_.ReleaseChannel(ch);  // still locked: unlocked on the way out
  EXPECT_EQ(device_.GetChannel(ch), nullptr);
  EXPECT_EQ(device_.AllocChannel(22050, 16, true, 400), ch);
  // The new buffer takes the same slot, and its lock covers its own 400 bytes: nothing of the old
  // lock is left.
  ASSERT_TRUE(device_.LockChannel(ch, &p1, &n1));
  EXPECT_EQ(n1, 400u);
}

TEST_F(SoundDeviceTest, LengthPlayAndControls) {
  const int ch = device_.AllocChannel(22050, 16, false, 44100);
  // 44100 bytes at 2 bytes per mono sample are 22050 samples, one second.
  EXPECT_EQ(device_.GetLengthMs(ch), 1000u);
  device_.SetVolume(ch, -1234);
  device_.SetPan(ch, 2500);
  EXPECT_EQ(device_.GetVolume(ch), -1234);
  EXPECT_EQ(device_.GetPan(ch), 2500);
  device_.Play(ch, false);
  EXPECT_TRUE(device_.IsPlaying(ch));
  clock_.Advance(500);
  // Positions are in bytes: 500 ms at 44100 bytes a second is 22050.
  EXPECT_EQ(device_.GetPosition(ch), 22050u);
  EXPECT_GT(device_.GetWritePosition(ch), 22050u);
  device_.Stop(ch);
  EXPECT_FALSE(device_.IsPlaying(ch));
  device_.SetPosition(ch, 1000);
  EXPECT_EQ(device_.GetPosition(ch), 1000u);
  device_.Play(ch, true);
  // One second is exactly the buffer's length, so the looping channel comes round to byte 1000
  // again.
  clock_.Advance(1000);
  EXPECT_TRUE(device_.IsPlaying(ch));
  EXPECT_EQ(device_.GetPosition(ch), 1000u);
}

TEST_F(SoundDeviceTest, LostBufferIsRestoredAndTheCallRetried) {
  const int ch = device_.AllocChannel(22050, 16, false, 4000);
  // The buffer is marked lost before each call. Play and LockChannel must restore it themselves,
  // so the caller sees no failure.
  device_.GetChannel(ch)->MarkLost();
  device_.Play(ch, true);
  EXPECT_TRUE(device_.IsPlaying(ch));
  device_.GetChannel(ch)->MarkLost();
  uint8_t* p;
  uint32_t n;
  EXPECT_TRUE(device_.LockChannel(ch, &p, &n));
}

TEST_F(SoundDeviceTest, CreateChannelReservesItsSlot) {
  ASSERT_EQ(device_.AllocChannel(22050, 16, false, 400), 0);
  // The slot is named by the caller and replaced even when in use: slot 0 held 400 bytes and now
  // has 8000. The result 1 means success, not a slot number.
  ASSERT_EQ(device_.CreateChannel(0, 22050, 16, true, 8000, kChannelPositionNotify), 1);
  EXPECT_TRUE(device_.IsReserved(0));
  EXPECT_TRUE(device_.GetChannel(0)->IsStreaming());
  EXPECT_EQ(device_.GetChannel(0)->Size(), 8000u);
  EXPECT_EQ(device_.CreateChannel(1, 22050, 16, true, 0), 0);  // failed: slot left empty
  EXPECT_EQ(device_.GetChannel(1), nullptr);
  EXPECT_FALSE(device_.IsReserved(1));
  EXPECT_EQ(device_.CreateChannel(16, 22050, 16, true, 400), 0);
  // Releasing the channel also ends its reservation.
  device_.ReleaseChannel(0);
  EXPECT_FALSE(device_.IsReserved(0));
}

}  // namespace
