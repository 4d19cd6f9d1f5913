// The mixer on the null backend, driven by a manual clock.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/Clock.h"
#include "platform/audio/AudioDevice.h"

namespace platform {
namespace {

// Runs a null audio device on a manual clock and collects what it mixes. Tests fill a buffer with
// Make, start it and call Run; out_ then holds interleaved left and right samples since it was
// last cleared. The default format is 22050 Hz, 16-bit stereo, so a frame takes 4 bytes and 10 ms
// is 220.5 frames.
class MixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Installed before the device opens, so the device's timer follows this clock.
    previous_ = InstallClock(&clock_);
    device_ = OpenNullAudioDevice(PcmFormat{});
    ASSERT_TRUE(device_);
    device_->SetOutputObserver([this](const int16_t* f, uint32_t n) { out_.insert(out_.end(), f, f + 2 * n); });
  }
  void TearDown() override {
    // The device goes while its clock and out_ still exist, since its observer writes there. The
    // output level is not part of the device, so it is set back separately for later tests.
    device_.reset();
    InstallClock(previous_);
    SetWaveOutVolume(0xFFFF, 0xFFFF);
  }

  // Advances the clock and mixes what the time calls for.
  void Run(uint32_t ms) {
    clock_.Advance(ms);
    device_->Pump();
  }

  std::unique_ptr<SoundBuffer> Make(const std::vector<int16_t>& samples, uint16_t channels, uint32_t rate = 22050,
                                    bool streaming = false) {
    PcmFormat f{channels, rate, 16};
    auto b = device_->CreateBuffer(f, uint32_t(samples.size() * 2), streaming);
    EXPECT_TRUE(b);
    if (!b) return nullptr;
    uint8_t* p = nullptr;
    uint32_t len = 0;
    EXPECT_EQ(b->Lock(0, b->Size(), &p, &len), BufferResult::Ok);
    // The lock must cover the whole buffer in one piece, as the copy below uses this length for
    // both sides.
    EXPECT_EQ(len, b->Size());
    std::memcpy(p, samples.data(), len);
    b->Unlock();
    return b;
  }

  int16_t Left(size_t frame) const { return out_.at(2 * frame); }
  int16_t Right(size_t frame) const { return out_.at(2 * frame + 1); }
  double Energy(int side, size_t from, size_t to) const {
    double e = 0;
    for (size_t i = from; i < to; ++i) e += double(out_.at(2 * i + side)) * out_.at(2 * i + side);
    return e;
  }

  ManualClock clock_{1000};
  Clock* previous_ = nullptr;
  std::unique_ptr<AudioDevice> device_;
  std::vector<int16_t> out_;
};

std::vector<int16_t> Ramp(size_t n, int scale = 7) {
  std::vector<int16_t> v(n);
  // The remainder stays under 30000, so values lie between -15000 and 14999 and fit in 16 bits.
  for (size_t i = 0; i < n; ++i) v[i] = int16_t((int(i) * scale) % 30000 - 15000);
  return v;
}

TEST_F(MixerTest, FullVolumeCentredIsSampleExact) {
  auto data = Ramp(2 * 1000);
  auto b = Make(data, 2);
  ASSERT_EQ(b->Play(false), BufferResult::Ok);
  Run(100);  // 2205 frames
  ASSERT_EQ(out_.size(), 2u * 2205);
  for (size_t i = 0; i < data.size(); ++i) ASSERT_EQ(out_[i], data[i]) << i;
  for (size_t i = data.size(); i < out_.size(); ++i) ASSERT_EQ(out_[i], 0) << i;
  EXPECT_FALSE(b->IsPlaying());
  EXPECT_EQ(b->GetPosition(), 0u);  // a buffer that played to its end starts over
}

TEST_F(MixerTest, MonoGoesToBothSidesAndEightBitIsCentred) {
  auto data = Ramp(500);
  auto b = Make(data, 1);
  auto e = device_->CreateBuffer(PcmFormat{1, 22050, 8}, 10, false);
  ASSERT_TRUE(e);
  uint8_t* p;
  uint32_t len;
  ASSERT_EQ(e->Lock(0, 10, &p, &len), BufferResult::Ok);
  std::memset(p, 0x90, 10);  // 16 above the middle: 4096 at 16 bits
  b->Play(false);
  Run(10);
  ASSERT_GE(out_.size(), 2u * 220);
  for (size_t i = 0; i < 220; ++i) {
    ASSERT_EQ(Left(i), data[i]);
    ASSERT_EQ(Right(i), data[i]);
  }
  // Starts the record afresh, so frame 0 is the first one of e. Its 10 one-byte frames end at
  // index 9.
  out_.clear();
  b->Stop();
  e->Play(false);
  Run(10);
  EXPECT_EQ(Left(0), 4096);
  EXPECT_EQ(Left(9), 4096);
  EXPECT_EQ(Left(10), 0);
}

TEST_F(MixerTest, VolumeInHundredthsOfADecibel) {
  std::vector<int16_t> data(2 * 400, 20000);
  struct Case {
    int32_t volume;
    int16_t expect;
  } cases[] = {{0, 20000}, {-600, 10024}, {-2000, 2000}, {-10000, 0}, {-20000, 0}, {500, 20000}};
  for (const auto& c : cases) {
    auto b = Make(data, 2);
    // The gain is 10 to the power of volume / 2000: -600 gives 0.501, so 20000 becomes 10024, and
    // -2000 gives a tenth. Values outside -10000 to 0 are cut to that range.
    b->SetVolume(c.volume);
    EXPECT_EQ(b->GetVolume(), std::max(-10000, std::min(0, c.volume)));
    out_.clear();
    b->Play(false);
    Run(10);
    EXPECT_NEAR(Left(5), c.expect, 2) << c.volume;
    EXPECT_NEAR(Right(5), c.expect, 2) << c.volume;
  }
}

TEST_F(MixerTest, PanMovesEnergyBetweenSides) {
  std::vector<int16_t> data(4000);
  for (size_t i = 0; i < data.size(); ++i) data[i] = int16_t(10000 * std::sin(i * 0.05));
  // Lower than a share can be, so the first pan, whose share is 0, passes the check for growth.
  double last = -1;
  for (int32_t pan : {-10000, -5000, -1000, 0, 1000, 5000, 10000}) {
    auto b = Make(data, 1);
    b->SetPan(pan);
    EXPECT_EQ(b->GetPan(), pan);
    out_.clear();
    b->Play(false);
    Run(100);
    const double l = Energy(0, 0, 2000), r = Energy(1, 0, 2000);
    const double share = r / (l + r);
    EXPECT_GT(share, last) << pan;  // more to the right at every step
    last = share;
    // The near side keeps its level; the ends silence the far side.
    EXPECT_EQ(pan <= 0 ? Left(30) : Right(30), data[30]) << pan;
    EXPECT_EQ(pan == 0, l == r) << pan;
    EXPECT_EQ(pan == -10000, r == 0) << pan;
    EXPECT_EQ(pan == 10000, l == 0) << pan;
  }
}

TEST_F(MixerTest, LoopingBufferWraps) {
  auto data = Ramp(2 * 100, 301);
  auto b = Make(data, 2);
  b->Play(true);
  Run(20);  // 441 frames: four times round and 41 frames into the fifth
  ASSERT_EQ(out_.size(), 2u * 441);
  for (size_t i = 0; i < 441; ++i) ASSERT_EQ(Left(i), data[2 * (i % 100)]) << i;
  EXPECT_TRUE(b->IsPlaying());
  EXPECT_TRUE(b->IsLooping());
  EXPECT_EQ(b->GetPosition(), 41u * 4);
  b->Stop();
  EXPECT_EQ(b->GetPosition(), 41u * 4);  // stop keeps the position
  EXPECT_EQ(b->GetWritePosition(), b->GetPosition());
}

TEST_F(MixerTest, FrequencySetsThePace) {
  auto data = Ramp(1000, 50);
  auto b = Make(data, 1, 11025);
  EXPECT_EQ(b->GetFrequency(), 11025u);
  b->Play(false);
  Run(10);  // 220 output frames take 110 source frames
  EXPECT_EQ(b->GetPosition(), 110u * 2);
  EXPECT_EQ(Left(10), data[5]);
  // Two output frames pass per source frame, so frame 11 falls at 5.5 and is the mean of source
  // frames 5 and 6.
  EXPECT_EQ(Left(11), (data[5] + data[6]) / 2);
  EXPECT_TRUE(b->SetFrequency(22050));
  Run(10);  // the clock is now 20 ms in: 441 frames in all, 221 of them at full pace
  EXPECT_EQ(b->GetPosition(), (110u + 221) * 2);
  // 50 Hz is refused, while 0 is accepted and brings back the rate the buffer was created with.
  EXPECT_FALSE(b->SetFrequency(50));
  EXPECT_TRUE(b->SetFrequency(0));
  EXPECT_EQ(b->GetFrequency(), 11025u);
}

TEST_F(MixerTest, PositionsAndWriteCursor) {
  auto b = Make(std::vector<int16_t>(2 * 22050), 2);
  EXPECT_TRUE(b->SetPosition(4000));
  EXPECT_EQ(b->GetPosition(), 4000u);
  EXPECT_FALSE(b->SetPosition(b->Size()));
  EXPECT_EQ(b->GetWritePosition(), 4000u);
  b->Play(true);
  Run(100);
  EXPECT_EQ(b->GetPosition(), 4000u + 2205 * 4);
  // While playing, the write position leads by 220 frames, about 10 ms; a stopped buffer has no
  // lead.
  EXPECT_EQ(b->GetWritePosition(), b->GetPosition() + 220 * 4);
}

TEST_F(MixerTest, StreamingNotificationsFireAsTheClockAdvances) {
  // Eight parts of 100 ms, each notifying on its last byte. Only the clock
  // moves: the device's own timer mixes.
  constexpr uint32_t kPart = 2205 * 4;
  auto b = device_->CreateBuffer(PcmFormat{}, 8 * kPart, true);
  ASSERT_TRUE(b);
  std::vector<int> fired;
  std::vector<PositionNotify> notes;
  // A part is 8820 bytes, so part 0 notifies at byte 8819. After 99 ms, 2182 frames or 8728 bytes
  // have played, which is short of it; at 100 ms all 8820 have.
  for (int i = 0; i < 8; ++i) notes.push_back({uint32_t(i) * kPart + kPart - 1, [&fired, i] { fired.push_back(i); }});
  notes.push_back({kNotifyOnStop, [&fired] { fired.push_back(-1); }});
  ASSERT_TRUE(b->SetNotifications(notes));
  b->Play(true);
  EXPECT_FALSE(b->SetNotifications({}));  // not while playing
  clock_.Advance(50);
  EXPECT_TRUE(fired.empty());
  clock_.Advance(49);
  EXPECT_TRUE(fired.empty());
  clock_.Advance(1);
  EXPECT_EQ(fired, (std::vector<int>{0}));
  clock_.Advance(250);  // 3.5 parts
  EXPECT_EQ(fired, (std::vector<int>{0, 1, 2}));
  clock_.Advance(50);
  EXPECT_EQ(fired, (std::vector<int>{0, 1, 2, 3}));
  // Between 400 and 900 ms parts 4 to 7 end, then the buffer wraps and part 0 ends again.
  clock_.Advance(500);  // round the end and into the next lap
  EXPECT_EQ(fired, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 0}));
  b->Stop();
  EXPECT_EQ(fired.back(), -1);
  // Static buffers take no notifications.
  auto s = device_->CreateBuffer(PcmFormat{}, 400, false);
  EXPECT_FALSE(s->SetNotifications({{0, [] {}}}));
  // The buffer is stopped by now, so the refusal comes from the offset, which is one past the last
  // byte.
  EXPECT_FALSE(b->SetNotifications({{8 * kPart, [] {}}}));
}

TEST_F(MixerTest, NotificationMayQueryItsBuffer) {
  auto b = device_->CreateBuffer(PcmFormat{}, 4 * 441, true);
  uint32_t seen = 1;
  SoundBuffer* raw = b.get();
  // The callback calls back into the buffer in the middle of mixing, so the device must not hold a
  // lock that GetPosition would wait for. seen starts at 1, so a 0 afterwards proves that the
  // callback ran.
  ASSERT_TRUE(b->SetNotifications({{kNotifyOnStop, [&] { seen = raw->GetPosition(); }}}));
  b->Play(false);
  Run(100);
  EXPECT_EQ(seen, 0u);
  // The device goes on counting silent frames after the buffer's 441 have ended.
  EXPECT_EQ(device_->FramesMixed(), 2205u);
}

TEST_F(MixerTest, SixteenChannelsAndSharedDuplicates) {
  std::vector<std::unique_ptr<SoundBuffer>> held;
  auto first = Make(std::vector<int16_t>(2 * 100, 0), 2);
  for (int i = 1; i < AudioDevice::kMaxBuffers; ++i) held.push_back(device_->CreateBuffer(PcmFormat{}, 400, false));
  for (auto& h : held) ASSERT_TRUE(h);
  EXPECT_FALSE(device_->CreateBuffer(PcmFormat{}, 400, false));
  // first and held together fill all kMaxBuffers places. A duplicate needs a place too, so it is
  // refused until one is freed.
  EXPECT_FALSE(first->Duplicate());
  held.pop_back();
  first->SetVolume(-600);
  auto dup = first->Duplicate();
  ASSERT_TRUE(dup);
  EXPECT_EQ(dup->GetVolume(), -600);
  EXPECT_NE(dup->Serial(), first->Serial());
  // Bytes written through the first show in the duplicate.
  uint8_t* p;
  uint32_t len;
  ASSERT_EQ(first->Lock(0, 4, &p, &len), BufferResult::Ok);
  const int16_t v[2] = {1234, -1234};
  std::memcpy(p, v, 4);
  first->Unlock();
  // The shared bytes must outlive the first buffer. The duplicate took over the volume of -600, so
  // it is raised to full below to let the samples come out unchanged.
  first.reset();
  dup->SetVolume(0);
  dup->Play(false);
  Run(10);
  EXPECT_EQ(Left(0), 1234);
  EXPECT_EQ(Right(0), -1234);
}

TEST_F(MixerTest, BadBuffersAreRefused) {
  EXPECT_FALSE(device_->CreateBuffer(PcmFormat{2, 22050, 16}, 0, false));
  // A stereo 16-bit frame takes 4 bytes, so 3 is not a whole frame. The oversized request further
  // down adds a whole frame, so that it fails on the limit alone.
  EXPECT_FALSE(device_->CreateBuffer(PcmFormat{2, 22050, 16}, 3, false));
  EXPECT_FALSE(device_->CreateBuffer(PcmFormat{3, 22050, 16}, 400, false));
  EXPECT_FALSE(device_->CreateBuffer(PcmFormat{2, 22050, 12}, 400, false));
  EXPECT_FALSE(device_->CreateBuffer(PcmFormat{2, 0, 16}, 400, false));
  EXPECT_FALSE(device_->CreateBuffer(PcmFormat{2, 22050, 16}, AudioDevice::kMaxBufferBytes + 4, false));
  auto b = device_->CreateBuffer(PcmFormat{}, 400, false);
  uint8_t* p;
  uint32_t len;
  EXPECT_EQ(b->Lock(400, 4, &p, &len), BufferResult::Failed);
  EXPECT_EQ(b->Lock(390, 100, &p, &len), BufferResult::Ok);
  EXPECT_EQ(len, 10u);
}

TEST_F(MixerTest, LostBufferRefusesUntilRestored) {
  auto b = Make(std::vector<int16_t>(200, 100), 2);
  b->MarkLost();
  uint8_t* p;
  uint32_t len;
  EXPECT_EQ(b->Play(false), BufferResult::Lost);
  EXPECT_EQ(b->Lock(0, 4, &p, &len), BufferResult::Lost);
  // Until this call both Play and Lock report the loss, so a caller has to restore the buffer
  // before using it again.
  EXPECT_TRUE(b->Restore());
  EXPECT_EQ(b->Play(false), BufferResult::Ok);
}

TEST_F(MixerTest, SumSaturatesAndOutputLevelScales) {
  std::vector<int16_t> loud(2 * 100, 30000);
  auto a = Make(loud, 2);
  auto b = Make(loud, 2);
  a->Play(false);
  b->Play(false);
  Run(10);
  // 30000 + 30000 is 60000, which is held at the 16-bit top instead of wrapping to a negative
  // value.
  EXPECT_EQ(Left(0), 32767);
  out_.clear();
  // 0x8000 is about half of 0xFFFF, so 30000 becomes 15000 on the left. a has played to its end,
  // so its next Play starts again from frame 0.
  SetWaveOutVolume(0x8000, 0);
  a->Play(false);
  Run(10);
  EXPECT_EQ(Left(0), 15000);
  EXPECT_EQ(Right(0), 0);
}

TEST_F(MixerTest, ClockJumpIsBounded) {
  auto b = Make(std::vector<int16_t>(400, 1), 2);
  b->Play(true);
  // The clock jumps an hour (as after a suspend): only the last ten seconds are mixed.
  clock_.Set(clock_.NowMs() + 3600u * 1000);
  // Set fires no timers, so the whole hour reaches the mixer in this one call. Ten seconds at
  // 22050 Hz are 220500 frames of two samples each.
  device_->Pump();
  EXPECT_EQ(out_.size(), 2u * 220500);
  EXPECT_TRUE(b->IsPlaying());
}

}  // namespace
}  // namespace platform
