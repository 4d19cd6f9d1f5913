// The sound manager reading its samples from an archive.
#include <gtest/gtest.h>

#include <cmath>

#include "data/Vaultix.h"
#include "data/VaultixWriter.h"
#include "media/SampleFile.h"
#include "media/SoundFiles.h"
#include "media/SoundManager.h"
#include "platform/Clock.h"
#include "platform/File.h"
#include "tests/media/NullAudioContext.h"
#include "tests/support/TempDir.h"

namespace {

// Packs generated tones and raw bytes into a small archive and reads them back through the sample
// sources, both directly and by way of the sound manager. Tone fills interleaved samples from one
// running index, so its sample count is frames times channels. The fixture swaps in the manual
// clock and null backend for the length of a test and gives it a temporary folder.
PcmSound Tone(uint32_t frames, uint16_t channels) {
  PcmSound s;
  s.channels = channels;
  for (uint32_t i = 0; i < frames * channels; ++i) s.samples.push_back(int16_t(5000 * std::sin(i * 0.05)));
  return s;
}

class SoundArchiveTest : public ::testing::Test {
 protected:
  platform::ManualClock clock_{0};
  platform::ContextScope context_{NullAudioContext(&clock_)};
  testsupport::TempDir dir_;
};

TEST_F(SoundArchiveTest, KsaAndWaveMembersLoad) {
  std::vector<uint8_t> ksa;
  ASSERT_EQ(BuildKsa(Tone(1000, 2), ksa), 0);
  auto wav = BuildWave(Tone(300, 1));
  // An unknown chunk ahead of the format makes the loader seek within the member.
  std::vector<uint8_t> padded(wav.begin(), wav.begin() + 12);
  // A RIFF chunk is a four-letter name, a little-endian size and the data: size 6 and six bytes,
  // 14 in all. The even size needs no pad byte.
  const uint8_t junk[] = {'J', 'U', 'N', 'K', 6, 0, 0, 0, 1, 2, 3, 4, 5, 6};
  padded.insert(padded.end(), std::begin(junk), std::end(junk));
  padded.insert(padded.end(), wav.begin() + 12, wav.end());
  CVaultixWriter w;
  ASSERT_TRUE(w.AddBytes("_NSONS\\TONE.KSA", ksa));
  ASSERT_TRUE(w.AddBytes("_NSONS\\TONE.WAV", padded));
  ASSERT_TRUE(w.Write(dir_ / "ORLO00.BIG"));
  CVaultix archive(kVaultixVersion);
  ASSERT_EQ(archive.OpenArchive(dir_ / "ORLO00.BIG"), kVaultixOk);

  CSoundManager m;
  m.SetSampleSource(ArchiveSamples(&archive));
  ASSERT_TRUE(m.Open(nullptr));
  // The member was stored in capitals, so this also checks that case does not matter in the
  // lookup.
  const int k = m.Play("_nsons\\tone.ksa", 5, 100, 0, false);
  ASSERT_GE(k, 0);
  // 1000 frames of two 16-bit channels decode to 4000 bytes.
  EXPECT_EQ(m.GetDevice()->GetChannel(k)->Size(), 4000u);
  EXPECT_TRUE(m.GetDevice()->IsPlaying(k));
  const int v = m.LoadSample("_NSONS\\TONE.WAV");
  ASSERT_GE(v, 0);
  // 300 mono frames give 600 bytes; headers and the extra chunk are not part of the sound.
  EXPECT_EQ(m.GetDevice()->GetChannel(v)->Size(), 600u);
  EXPECT_EQ(m.Play("_NSONS\\NONE.KSA", 5, 100, 0, false), -1);
}

TEST_F(SoundArchiveTest, FolderAndArchiveSamplesSeekAlike) {
  const std::vector<uint8_t> bytes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  ASSERT_TRUE(platform::WriteWholeFile(dir_ / "TEN.RAW", bytes));
  CVaultixWriter w;
  ASSERT_TRUE(w.AddBytes("TEN.RAW", bytes));
  ASSERT_TRUE(w.Write(dir_ / "ORLO00.BIG"));
  CVaultix archive(kVaultixVersion);
  ASSERT_EQ(archive.OpenArchive(dir_ / "ORLO00.BIG"), kVaultixOk);
  auto folder = FolderSamples(dir_.path())();
  auto member = ArchiveSamples(&archive)();
  ASSERT_TRUE(folder->Open("TEN.RAW"));
  ASSERT_TRUE(member->Open("TEN.RAW"));
  // Origins are 0 for the start, 1 for the current place and 2 for the end, from which the offset
  // counts backwards.
  struct Case {
    int64_t offset;
    int origin;
  } cases[] = {{4, 0}, {2, 1}, {3, 2}, {0, 2}};
  // The cases build on each other, as each reads one byte. The first seeks to 4 and leaves 5, so 2
  // from there is 7; the last stands at the end, where neither source has a byte left.
  for (const Case& c : cases) {
    const uint32_t a = folder->Seek(c.offset, c.origin), b = member->Seek(c.offset, c.origin);
    EXPECT_EQ(a, b) << c.offset << " from " << c.origin;
    uint8_t x = 0, y = 0;
    EXPECT_EQ(folder->Read(&x, 1), member->Read(&y, 1));
    EXPECT_EQ(x, y) << c.offset << " from " << c.origin;
  }
  EXPECT_EQ(folder->Seek(3, 2), 7u);  // back from the end, not past it
}

TEST_F(SoundArchiveTest, NoMountedArchiveLoadsNothing) {
  CSoundManager m;  // archive 0 of the global set, which is not made here
  ASSERT_TRUE(m.Open(nullptr));
  // LoadKsa tells the reason by its code, while Play gives -1 for a failure.
  EXPECT_EQ(m.LoadKsa("_NSONS\\TONE.KSA"), CSoundManager::kErrOpen);
  EXPECT_EQ(m.Play("_NSONS\\TONE.KSA", 5, 100, 0, false), -1);
}

}  // namespace
