// The sample set's music: the front-end play list and tracks in archive 0,
// and the CD tracks of the install folder.
#include <gtest/gtest.h>

#include "data/DataFolders.h"
#include "data/Vaultix.h"
#include "media/Adpcm.h"
#include "media/CdAudio.h"
#include "media/SoundDevice.h"
#include "media/SoundSet.h"
#include "media/ZicTrack.h"
#include "tests/media/NullAudioContext.h"
#include "tests/support/SampleSet.h"
#include "tools/sample/SampleCatalog.h"

namespace {

// Starts the front-end music of the sample archive on the null device, checks the stored play
// list, the block size and the decoded length of three tracks, and then opens the CD tracks of the
// same folder. The install folder, sound folder and track source are set before Zic_Start. The
// track source is built over the local archive, so it is cleared before the test returns.
TEST(MusicSample, FrontEndMusicAndCdTracksPlay) {
  const std::filesystem::path set = testsupport::SampleSet();
  ASSERT_FALSE(set.empty());
  platform::ManualClock clock(0);
  platform::ContextScope scope(NullAudioContext(&clock));
  SetInstallFolder(set.string() + "/");
  CVaultix archive(kVaultixVersion);
  ASSERT_EQ(archive.OpenArchive(set / "ORLO00.BIG"), kVaultixOk);
  Sound_SetFolder("SONS\\");
  Zic_SetTrackSource(ArchiveSamples(&archive));
  CSoundDevice device;
  ASSERT_TRUE(device.Create(nullptr, 22050, 16, true));
  Zic_Init(nullptr, &device);
  ASSERT_EQ(Zic_Start(1), 1);
  const ZicTrack& a = Zic_TrackA();
  // Tracks are stored from 0 and the list closes with the negated loop-back position: 1 2 3 x2 is
  // kept as 0 1 2 -2.
  EXPECT_EQ(std::vector<int>(a.PlayListeBuf, a.PlayListeBuf + 4), (std::vector<int>{0, 1, 2, -2}));
  EXPECT_EQ(a.BlockBytes(), 88200u) << "stereo 22050 Hz";
  for (int i = 0; i < 3; ++i) {
    uint32_t pcm = 0, rate = 0;
    int stereo = 0;
    ASSERT_EQ(Adpcm_ReadHeader(a.tracks[i].data(), uint32_t(a.tracks[i].size()), &pcm, &rate, &stereo), 0);
    // A 16-bit stereo frame takes 4 bytes, so at 22050 Hz a PCM size of 617400 means 7 seconds.
    const double seconds = double(pcm) / 4 / rate;
    EXPECT_GE(seconds, 6.0) << sample::kSampleMusicTracks[i];
    EXPECT_LE(seconds, 8.0) << sample::kSampleMusicTracks[i];
  }
  clock.Advance(3000);
  EXPECT_TRUE(device.IsPlaying(0));
  Zic_Shutdown();
  Zic_SetTrackSource(nullptr);

  CCdAudio cd;
  ASSERT_TRUE(cd.Open(nullptr));
  EXPECT_EQ(cd.GetTrackCount(), 4);
  for (int t = 2; t <= 4; ++t) EXPECT_EQ(cd.GetTrackSeconds(t), 10) << t;
}

}  // namespace
