// The sound manager over the null backend, with samples in a temporary folder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "media/SoundFiles.h"
#include "media/SoundManager.h"
#include "platform/Clock.h"
#include "platform/File.h"
#include "tests/media/NullAudioContext.h"
#include "tests/support/TempDir.h"

namespace {

// A sine of amplitude 8000, interleaved. Adding c shifts the second channel by one radian, so
// swapped or merged channels would show in a comparison.
PcmSound Tone(uint32_t frames, int pitch, uint16_t channels = 1) {
  PcmSound s;
  s.channels = channels;
  for (uint32_t i = 0; i < frames; ++i) {
    for (int c = 0; c < channels; ++c) s.samples.push_back(int16_t(8000 * std::sin(i * 0.01 * pitch + c)));
  }
  return s;
}

std::string Name(int i) {
  char b[32];
  std::snprintf(b, sizeof b, "_NSONS\\S%02d.KSA", i);
  return b;
}

class SoundManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir_ / "_NSONS");
    for (int i = 0; i < 20; ++i) WriteKsa(Name(i), Tone(2205, i + 1));  // 100 ms each
    manager_ = std::make_unique<CSoundManager>();
    manager_->SetSampleSource(FolderSamples(dir_.path()));
    ASSERT_TRUE(manager_->Open(nullptr));
    manager_->SetListener(0, 0);
    manager_->SetRadius(100);
  }
  void TearDown() override { manager_.reset(); }

  std::filesystem::path PathOf(const std::string& name) {
    std::string rel = name;
    for (char& c : rel) c = c == '\\' ? '/' : c;
    return dir_.path() / rel;
  }
  // The ASSERT macros return from this helper only: a failed write fails the test, but the caller
  // carries on, and later errors may be mere consequences.
  void WriteKsa(const std::string& name, const PcmSound& s) {
    std::vector<uint8_t> ksa;
    ASSERT_EQ(BuildKsa(s, ksa), 0);
    ASSERT_TRUE(platform::WriteWholeFile(PathOf(name), ksa));
  }
  void WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
    ASSERT_TRUE(platform::WriteWholeFile(PathOf(name), bytes));
  }
  // Only this moves time. The clock goes first, then Pump renders what the elapsed time calls for:
  // 100 ms gives 2205 frames. A test that never calls it keeps even unlooped samples playing.
  void Run(uint32_t ms) {
    clock_.Advance(ms);
    device()->GetOutput()->Pump();
  }
  CSoundDevice* device() { return manager_->GetDevice(); }

  // Member order matters: context_ is built from the address of clock_, so the clock must be
  // constructed before it and destroyed after it.
  platform::ManualClock clock_{5000};
  platform::ContextScope context_{NullAudioContext(&clock_)};
  testsupport::TempDir dir_;
  std::unique_ptr<CSoundManager> manager_;
};

TEST_F(SoundManagerTest, PlayedSampleComesOutDecoded) {
  std::vector<int16_t> heard;
  device()->GetOutput()->SetOutputObserver(
      [&](const int16_t* f, uint32_t n) { heard.insert(heard.end(), f, f + 2 * n); });
  const int ch = manager_->Play(Name(3), 5, 100, 0, false);
  ASSERT_GE(ch, 0);
  EXPECT_EQ(device()->GetVolume(ch), 0);
  EXPECT_EQ(device()->GetPan(ch), 0);
  Run(100);
  // The expected samples are decoded from the file again and not taken from Tone: KSA keeps four
  // bits of a 16-bit sample, so decoding need not return what went in.
  std::vector<uint8_t> ksa;
  ASSERT_TRUE(platform::ReadWholeFile(PathOf(Name(3)), ksa));
  PcmSound decoded;
  ASSERT_EQ(ParseKsa(ksa, decoded), 0);
  ASSERT_EQ(heard.size(), 2u * 2205);
  for (size_t i = 0; i < 2205; ++i) {
    ASSERT_EQ(heard[2 * i], decoded.samples[i]) << i;
    ASSERT_EQ(heard[2 * i + 1], decoded.samples[i]) << i;
  }
  EXPECT_FALSE(device()->IsPlaying(ch));
  EXPECT_EQ(device()->GetLengthMs(ch), 100u);
}

TEST_F(SoundManagerTest, PlayingSampleIsDuplicatedAndIdleOneReused) {
  const int a = manager_->Play(Name(0), 5, 100, 0, false);
  const int b = manager_->Play(Name(0), 5, 100, 0, false);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  EXPECT_NE(a, b);
  EXPECT_EQ(manager_->GetName(b), Name(0));
  EXPECT_TRUE(device()->IsPlaying(a));
  EXPECT_TRUE(device()->IsPlaying(b));
  Run(150);
  // Once stopped, a request reuses the loaded copy: the file is no longer needed.
  std::filesystem::remove(PathOf(Name(0)));
  // The name matches although its case differs. Both copies ended within Run(150), so both are
  // idle and the lower channel wins; priority 7 replaces its old 5.
  const int c = manager_->Play("_nsons\\s00.ksa", 7, 100, 0, false);
  EXPECT_EQ(c, std::min(a, b));
  EXPECT_EQ(manager_->GetPriority(c), 7);
  EXPECT_TRUE(device()->IsPlaying(c));
}

TEST_F(SoundManagerTest, SeventeenthSampleEvictsByPriority) {
  // All sixteen loop, so none falls idle and later requests must compete on priority. Channels
  // fill in ascending order, which puts Name(i) in channel i.
  for (int i = 0; i < 16; ++i) ASSERT_EQ(manager_->Play(Name(i), i == 7 ? 2 : 5, 100, 0, true), i);
  // Lowest playing priority 2: a request of 1 is refused and disturbs nothing.
  EXPECT_EQ(manager_->Play(Name(16), 1, 100, 0, true), -1);
  for (int i = 0; i < 16; ++i) EXPECT_TRUE(device()->IsPlaying(i)) << i;
  EXPECT_EQ(manager_->GetName(7), Name(7));
  // Priority 2 replaces the priority-2 channel.
  EXPECT_EQ(manager_->Play(Name(16), 2, 100, 0, true), 7);
  EXPECT_EQ(manager_->GetName(7), Name(16));
  // Now all are 5 but channel 7 (2): priority 3 beats only that one again.
  EXPECT_EQ(manager_->Play(Name(17), 3, 100, 0, true), 7);
  EXPECT_EQ(manager_->Play(Name(18), 4, 100, 0, true), 7);
  // Channel 7 now holds priority 4, the lowest of all. A request must at least equal the lowest
  // playing priority, and 3 does not.
  EXPECT_EQ(manager_->Play(Name(19), 3, 100, 0, true), -1);
  // Channel 0 still plays its sample: a new request duplicates it into the freed channel 7.
  EXPECT_EQ(manager_->Play(Name(0), 5, 100, 0, true), 7);
  EXPECT_EQ(manager_->GetName(7), Name(0));
}

TEST_F(SoundManagerTest, IdleChannelIsEvictedBeforeAnyPlayingOne) {
  for (int i = 0; i < 16; ++i) ASSERT_EQ(manager_->Play(Name(i), 9, 100, 0, i != 5), i);
  Run(150);  // only channel 5 was not looping
  EXPECT_FALSE(device()->IsPlaying(5));
  // Priority 0 succeeds among channels of priority 9 because an idle channel is taken without
  // comparing priorities.
  EXPECT_EQ(manager_->Play(Name(16), 0, 100, 0, false), 5);
}

// One percent is 50 device units. {30, 40} lies at distance 50: 1100 / 94 truncates to 11, which
// leaves 89 percent, and (89 - 100) * 50 = -550. The clock stands still, so each call finds the
// earlier copies playing and takes a new channel; ten calls fit into sixteen channels without
// eviction.
TEST_F(SoundManagerTest, PositionalVolumeAndPan) {
  struct Case {
    int x, y, volume, pan;
  } cases[] = {
      {30, 40, (89 - 100) * 50, 90 * 50},  // factor 100 + (-44 * 25) / 94 = 89
      {-30, -40, (89 - 100) * 50, -90 * 50},
      {3, 4, 0, 0},   // distance 5: full volume, centred
      {0, 50, 0, 0},  // just used for its pan below
  };
  for (const auto& c : cases) {
    const int ch = manager_->PlayAt(Name(1), 5, 100, c.x, c.y, false);
    ASSERT_GE(ch, 0);
    if (c.x == 0) {
      EXPECT_EQ(device()->GetPan(ch), 50 * 50);
      continue;
    }
    EXPECT_EQ(device()->GetVolume(ch), c.volume) << c.x;
    EXPECT_EQ(device()->GetPan(ch), c.pan) << c.x;
  }
  const struct {
    int x, y, pan;
  } pans[] = {{0, 20, 50}, {0, -20, -50}, {20, 0, 50}, {20, 20, 100}, {-20, -20, -100}, {20, -20, 0}};
  // x and y push the sound the same way: 20 on one axis gives 50 percent, on both axes 100, and
  // with opposite signs they cancel to the centre.
  for (const auto& p : pans) {
    const int ch = manager_->PlayAt(Name(2), 5, 100, p.x, p.y, false);
    ASSERT_GE(ch, 0);
    EXPECT_EQ(device()->GetPan(ch), p.pan * 50) << p.x << "," << p.y;
  }
}

TEST_F(SoundManagerTest, SwapMirrorsPan) {
  manager_->SetSwap(true);
  int ch = manager_->PlayAt(Name(1), 5, 100, 30, 40, false);
  EXPECT_EQ(device()->GetPan(ch), -90 * 50);
  ch = manager_->Play(Name(2), 5, 100, -40, false);
  EXPECT_EQ(device()->GetPan(ch), 40 * 50);
}

TEST_F(SoundManagerTest, OutsideTheRadiusNothingIsLoaded) {
  EXPECT_EQ(manager_->PlayAt(Name(1), 5, 100, 60, 80, false), -1);  // exactly the radius
  EXPECT_EQ(manager_->PlayAt(Name(1), 5, 100, 500, -3, false), -1);
  // The refusal comes before loading, so no channel was created. The edge counts as outside: {60,
  // 80} is at distance 100, which is not within a radius of 100.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(device()->GetChannel(i), nullptr);
  manager_->SetRadius(0);  // before the shell has set a view
  EXPECT_EQ(manager_->PlayAt(Name(1), 5, 100, 0, 0, false), -1);
}

TEST_F(SoundManagerTest, VolumeZeroPreparesWithoutPlaying) {
  const int ch = manager_->Play(Name(4), 5, 0, 0, false);
  ASSERT_GE(ch, 0);
  // (0 - 100) * 50 = -5000. The sample is loaded but not started, so its channel counts as idle
  // and a search by name finds it.
  EXPECT_EQ(device()->GetVolume(ch), -5000);
  EXPECT_FALSE(device()->IsPlaying(ch));
  EXPECT_EQ(manager_->FindIdleSlot(Name(4)), ch);
}

TEST_F(SoundManagerTest, MusicChannelIsNeverTakenByEffects) {
  // An effect sits in channel 0 before the music claims it.
  ASSERT_EQ(manager_->Play(Name(0), 5, 100, 0, true), 0);
  // Stereo 16-bit sound at 22050 Hz takes 22050 * 2 * 2 = 88200 bytes a second, so this buffer
  // holds eight seconds. Creating it also reserves the channel.
  ASSERT_EQ(device()->CreateChannel(0, 22050, 16, true, 88200 * 8), 1);
  // The old name in channel 0 must not find the music's buffer.
  const int again = manager_->Play(Name(0), 5, 100, 0, false);
  EXPECT_GT(again, 0);
  // Fill every other channel with playing effects of the lowest priority.
  for (int i = 1; i < 20 && device()->GetChannel(15) == nullptr; ++i) manager_->Play(Name(i), 0, 100, 0, true);
  // Channel 0 (the music, not yet playing) is the first idle one from the cursor, and
  // the lowest in priority: neither makes it a candidate.
  for (int i = 0; i < 10; ++i) {
    const int ch = manager_->Play(Name(10 + i % 10), 9, 100, 0, true);
    EXPECT_NE(ch, 0);
    EXPECT_GT(ch, -1);
  }
  EXPECT_TRUE(device()->IsReserved(0));
  EXPECT_FALSE(device()->IsPlaying(0));
  EXPECT_EQ(device()->GetChannel(0)->Size(), 88200u * 8);
  device()->ReleaseChannel(0);
  EXPECT_FALSE(device()->IsReserved(0));
}

TEST_F(SoundManagerTest, WaveFilesLoad) {
  PcmSound s = Tone(441, 3, 2);
  auto wav = BuildWave(s);
  WriteBytes("plain.wav", wav);
  // An 18-byte format chunk and an unknown chunk before it.
  std::vector<uint8_t> odd(wav.begin(), wav.begin() + 12);
  // An odd-sized chunk, followed by its pad byte.
  const uint8_t list[] = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
  odd.insert(odd.end(), std::begin(list), std::end(list));
  odd.insert(odd.end(), wav.begin() + 12, wav.begin() + 36);
  // BuildWave writes 12 bytes of RIFF header, 24 of format chunk and 8 of data header. With the
  // 12-byte LIST chunk in between, the format size is at 12 + 12 + 4 = 28; a size of 18 needs the
  // two bytes pushed next. The RIFF size is left unadjusted, and the load must still succeed.
  odd[12 + 12 + 4] = 18;
  odd.push_back(0);
  odd.push_back(0);
  odd.insert(odd.end(), wav.begin() + 36, wav.end());
  WriteBytes("odd.wav", odd);
  for (const char* name : {"plain.wav", "ODD.WAV", "odd"}) {
    const int ch = manager_->LoadSample(name);
    if (std::string(name) == "odd") {
      EXPECT_EQ(ch, CSoundManager::kErrOpen);
      continue;
    }
    ASSERT_GE(ch, 0) << name;
    uint8_t* p;
    uint32_t len;
    ASSERT_TRUE(device()->LockChannel(ch, &p, &len));
    ASSERT_EQ(len, 441u * 4) << name;
    EXPECT_EQ(std::memcmp(p, wav.data() + 44, len), 0) << name;
    device()->UnlockChannel(ch);
  }
}

TEST_F(SoundManagerTest, DamagedFilesGiveTheirCodes) {
  auto wav = BuildWave(Tone(100, 2));
  auto notRiff = wav;
  notRiff[0] = 'X';
  WriteBytes("a.wav", notRiff);
  EXPECT_EQ(manager_->LoadWave("a.wav"), CSoundManager::kErrFormat);
  auto noData = std::vector<uint8_t>(wav.begin(), wav.begin() + 36);
  WriteBytes("b.wav", noData);
  EXPECT_EQ(manager_->LoadWave("b.wav"), CSoundManager::kErrFormat);
  // A data chunk that claims more than the file holds keeps what is there.
  auto longData = wav;
  // Bytes 40 to 43 hold the data size, little-endian, here 0x7FFFFFFF. What remains is 100 mono
  // frames of 2 bytes, 200 in all.
  longData[40] = 0xFF, longData[41] = 0xFF, longData[42] = 0xFF, longData[43] = 0x7F;
  WriteBytes("c.wav", longData);
  const int c = manager_->LoadWave("c.wav");
  ASSERT_GE(c, 0);
  EXPECT_EQ(device()->GetChannel(c)->Size(), 200u);
  // A chunk size that leaps past the end.
  auto leap = wav;
  // This is the size of the format chunk. Added in 32 bits to the chunk's data offset, 20 +
  // 0xFFFFFFFF would wrap to 19 and point back into the file, so the bound must hold without that
  // overflow.
  leap[16] = 0xFF, leap[17] = 0xFF, leap[18] = 0xFF, leap[19] = 0xFF;
  WriteBytes("d.wav", leap);
  EXPECT_EQ(manager_->LoadWave("d.wav"), CSoundManager::kErrFormat);
  // 24-bit and four-channel sound get no channel.
  auto deep = wav;
  // Offset 34 is the bits-per-sample field. The layout can still be read, so the result is
  // kErrChannel and not kErrFormat.
  deep[34] = 24;
  WriteBytes("e.wav", deep);
  EXPECT_EQ(manager_->LoadWave("e.wav"), CSoundManager::kErrChannel);

  std::vector<uint8_t> ksa;
  ASSERT_EQ(BuildKsa(Tone(1000, 2), ksa), 0);
  auto badKsa = ksa;
  badKsa[3] = '?';
  WriteBytes("x.ksa", badKsa);
  EXPECT_EQ(manager_->LoadKsa("x.ksa"), CSoundManager::kErrFormat);
  WriteBytes("short.ksa", std::vector<uint8_t>(ksa.begin(), ksa.begin() + 20));
  EXPECT_EQ(manager_->LoadSample("short.ksa"), CSoundManager::kErrFormat);
  // Truncated body: the channel holds what the body had.
  WriteBytes("cut.ksa", std::vector<uint8_t>(ksa.begin(), ksa.begin() + 32 + 100));
  const int cut = manager_->LoadSample("cut.KSA");
  ASSERT_GE(cut, 0);
  // Each body byte holds two samples: 100 bytes behind the 32-byte header become 200 samples, or
  // 400 bytes of 16-bit sound.
  EXPECT_EQ(device()->GetChannel(cut)->Size(), 400u);
  EXPECT_EQ(manager_->LoadSample("missing.ksa"), CSoundManager::kErrOpen);
  EXPECT_EQ(manager_->LoadSample("..\\escape.ksa"), CSoundManager::kErrOpen);
  EXPECT_EQ(manager_->Play("missing.ksa", 5, 100, 0, false), -1);
}

TEST_F(SoundManagerTest, MasterVolumeAndRestoreOnDelete) {
  // The two sides differ so that a restore which mixed them up would show. They are set before m
  // exists, so they are what it has to bring back.
  platform::SetWaveOutVolume(0x1234, 0x4321);
  auto m = std::make_unique<CSoundManager>();
  EXPECT_EQ(m->GetMasterVolume(), 0);  // no device yet
  ASSERT_TRUE(m->Open(nullptr));
  m->SetMasterVolume(100);
  EXPECT_EQ(m->GetMasterVolume(), 100);
  m->SetMasterVolume(50);
  // 65535 * 50 / 100 truncates to 32767, and 32767 * 100 / 65535 truncates to 49, so a volume need
  // not read back as it was set.
  EXPECT_EQ(m->GetMasterVolume(), 49);  // 32767 of 65535
  m.reset();
  uint16_t l, r;
  platform::GetWaveOutVolume(&l, &r);
  EXPECT_EQ(l, 0x1234);
  EXPECT_EQ(r, 0x4321);
  platform::SetWaveOutVolume(0xFFFF, 0xFFFF);
}

TEST(SoundManagerNoDeviceTest, EverythingFailsQuietly) {
  CSoundManager m;
  EXPECT_EQ(m.Play("a.ksa", 1, 100, 0, false), -1);
  EXPECT_EQ(m.GetSlot("a.ksa", 1), -1);
  EXPECT_EQ(m.FindIdleSlot("a.ksa"), -1);
  EXPECT_FALSE(m.FreeSlot(1));
  EXPECT_EQ(m.LoadSample("a.ksa"), CSoundManager::kErrLock);
  EXPECT_EQ(m.LoadKsa("a.ksa"), CSoundManager::kErrOpen);
}

}  // namespace

namespace {

// A member that claims more bytes than a read delivers, as a damaged archive can.
class ShortSample final : public CSampleFile {
 public:
  // Needs at least 10 bytes, because Read subtracts 10 from the unsigned length and a shorter
  // vector would make it wrap.
  explicit ShortSample(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  bool Open(std::string_view) override { return true; }
  uint32_t GetLength() const override { return uint32_t(bytes_.size()); }
  // Delivers all but the last 10 bytes.
  uint32_t Read(void* buffer, uint32_t count) override {
    const uint32_t end = uint32_t(bytes_.size()) - 10;
    // Seek does not clamp, so pos_ may lie past end; the comparison then gives 0 and keeps end -
    // pos_ from wrapping.
    const uint32_t n = pos_ < end ? std::min(count, end - pos_) : 0;
    std::memcpy(buffer, bytes_.data() + pos_, n);
    pos_ += n;
    return n;
  }
  uint32_t Seek(int64_t offset, int origin) override {
    pos_ = uint32_t((origin == 0 ? 0 : origin == 1 ? pos_ : bytes_.size()) + offset);
    return pos_;
  }
  void Close() override {}

 private:
  std::vector<uint8_t> bytes_;
  uint32_t pos_ = 0;
};

TEST_F(SoundManagerTest, WaveOddChunkWithoutPadLoadsAndAShortReadIsAnError) {
  PcmSound s = Tone(100, 3);
  auto wav = BuildWave(s);
  std::vector<uint8_t> noPad(wav.begin(), wav.begin() + 12);
  const uint8_t list[] = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c'};  // odd, no pad byte
  noPad.insert(noPad.end(), std::begin(list), std::end(list));
  noPad.insert(noPad.end(), wav.begin() + 12, wav.end());
  WriteBytes("nopad.wav", noPad);
  const int ch = manager_->LoadWave("nopad.wav");
  ASSERT_GE(ch, 0);
  uint8_t* p;
  uint32_t len;
  ASSERT_TRUE(device()->LockChannel(ch, &p, &len));
  ASSERT_EQ(len, 200u);
  EXPECT_EQ(std::memcmp(p, wav.data() + 44, len), 0);
  device()->UnlockChannel(ch);

  // The lambda owns a copy of wav because the manager keeps the source, and each call builds a
  // sample with its own bytes. The file has 244 bytes and Read stops at 234, so only 190 of the
  // 200 data bytes arrive. GetLength promised them all, which makes this an error, unlike a data
  // chunk that claims more than the file's length.
  manager_->SetSampleSource([wav] { return std::make_unique<ShortSample>(wav); });
  EXPECT_EQ(manager_->LoadWave("short.wav"), CSoundManager::kErrFormat);
}

}  // namespace
