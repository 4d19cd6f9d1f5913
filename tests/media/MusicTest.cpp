// The music's play lists, loading checks, volume table, fade and stop.
#include <gtest/gtest.h>

#include <map>

#include "media/MusicPlayList.h"
#include "tests/media/MusicFixture.h"

namespace {

// Writes play lists and tracks to the temporary folder, starts them through Zic_Start and checks
// what ZicA, the device, the collected boxes and the exit request hold afterwards. A refused start
// must leave channel 0 unreserved, whatever the reason. The volume and cursor tests need no music
// and call their functions directly. The fade and refill tests advance the manual clock, which
// runs the timers, so their times and counts are exact.
struct ListCase {
  const char* name;
  std::string text;
  int files;              // track files MUSIC01.. written
  int started;            // Zic_Start's result
  std::vector<int> list;  // the stored list with its mark, when started
  std::string error;      // part of the box's text when refused
  bool exit;              // the game is asked to end
};

// The mark takes a place in the stored list too, so 63 numbers and x1 make 64 values and still
// fit, while 64 numbers are refused.
std::string Numbers(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "1 ";
  return text + "x1";
}

using MusicTest = MusicFixture;

TEST_F(MusicTest, PlayListsAreReadBoundedAndCheckedAgainstTheLoadedTracks) {
  std::vector<int> sixtyThree(63, 0);
  sixtyThree.push_back(-1);
  // The last column parts two kinds of refusal: a list that cannot be read, or a missing first
  // track, also asks the game to end. A wrong track number or loop-back position only leaves the
  // music off.
  const std::vector<ListCase> cases = {
      {"in order, loop to 2", "1 2 3 x2", 3, 1, {0, 1, 2, -2}, "", false},
      {"loads 01-03 for three entries", "2 1 2 x2", 3, 1, {1, 0, 1, -2}, "", false},
      {"any separators", "1,2;3x1", 3, 1, {0, 1, 2, -1}, "", false},
      {"no mark", "1 2", 3, 0, {}, "EofPlayListe not found", true},
      {"no entry", "x1", 3, 0, {}, "Play List Empty.", true},
      {"64 numbers", Numbers(64), 1, 0, {}, "PlayListePtr >= MAXLISTE", true},
      {"63 numbers", Numbers(63), 1, 1, sixtyThree, "", false},
      {"track 0", "0 1 x1", 3, 0, {}, "Track 0 does not exist.", false},
      {"a track not loaded", "1 4 x1", 3, 0, {}, "Track 4 is not loaded.", false},
      {"loop-back 0", "1 2 3 x0", 3, 0, {}, "Loop-back position 0 outside 1..3.", false},
      {"loop-back past the list", "1 2 3 x4", 3, 0, {}, "Loop-back position 4 outside 1..3.", false},
      {"no first track", "1 2 x1", 0, 0, {}, "can't find _NSONS\\MUSIC01.ksa.", true},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Tracks of the row before would still be found: the last row writes none and relies on
    // MUSIC01 being absent.
    std::filesystem::remove_all(dir_.path() / "_NSONS");
    for (int n = 1; n <= c.files; ++n) WriteTrack(n, 300, 2);
    WritePlayList(c.text);
    boxes_.clear();
    // The exit request is kept by the platform, not by the music, so an earlier refusal would show
    // in the next row.
    platform::ClearExitRequest();
    Zic_Init(nullptr, &device_);
    EXPECT_EQ(Zic_Start(1), c.started);
    ZicTrack& a = Zic_TrackA();
    if (c.started) {
      EXPECT_TRUE(boxes_.empty()) << boxes_.front();
      // One value more than the entries is compared, to take in the mark: 1 2 3 x2 has three
      // entries and four stored values.
      EXPECT_EQ(std::vector<int>(a.PlayListeBuf, a.PlayListeBuf + a.entries + 1), c.list);
      // Loading does not follow the list's numbers: 2 1 2 x2 never names track 3, yet MUSIC03 is
      // loaded.
      for (int n = 0; n < c.files; ++n) EXPECT_FALSE(a.tracks[n].empty()) << "track " << n + 1 << " loaded";
      EXPECT_TRUE(device_.IsReserved(0));
    } else {
      ASSERT_FALSE(boxes_.empty());
      EXPECT_NE(boxes_.back().find(c.error), std::string::npos) << boxes_.back();
      EXPECT_EQ(platform::IsExitRequested(), c.exit);
      EXPECT_FALSE(device_.IsReserved(0)) << "no music, no channel";
    }
    Zic_Shutdown();
  }
}

TEST_F(MusicTest, RefusedTracksGiveNoMusicAndNameTheFile) {
  WritePlayList("1 2 x1");
  // A second track of another rate would overrun its block: refused.
  WriteTrack(1, 300, 2);
  WriteTrack(2, 300, 2, 11025);
  EXPECT_EQ(Zic_Start(1), 0);
  ASSERT_FALSE(boxes_.empty());
  EXPECT_NE(boxes_.back().find("MUSIC02.ksa has another rate or channel count."), std::string::npos);
  EXPECT_FALSE(device_.IsReserved(0));

  // A first track the codec refuses: no music, and no division by zero.
  boxes_.clear();
  WriteTrack(2, 300, 1);
  // The file exists and has bytes, so it is the decoder that refuses it, not the file search. That
  // is why no exit is asked for here.
  ASSERT_TRUE(platform::WriteWholeFile(dir_.path() / "_NSONS" / "MUSIC01.ksa", std::vector<uint8_t>(64, 0x55)));
  EXPECT_EQ(Zic_Start(1), 0);
  ASSERT_EQ(boxes_.size(), 3u);
  EXPECT_NE(boxes_[0].find("Zic_Start: Adpcm_InitDecodeStream() failed."), std::string::npos);
  EXPECT_NE(boxes_[1].find("Zic:ZicA  PlayListePtr:0 PlayListeBuf:0"), std::string::npos);
  EXPECT_FALSE(platform::IsExitRequested());
  EXPECT_FALSE(device_.IsReserved(0));

  // A missing play list ends the game, naming the file.
  boxes_.clear();
  // MUSIC01 is still the broken one, yet a single box comes: without a list the start ends before
  // the tracks matter.
  std::filesystem::remove(dir_.path() / "System" / "MUSIC.cfg");
  EXPECT_EQ(Zic_Start(1), 0);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_NE(boxes_[0].find("Zic_Start: TL_LoadFile failed.\ncan't find "), std::string::npos);
  EXPECT_NE(boxes_[0].find("MUSIC.cfg."), std::string::npos);
  EXPECT_TRUE(platform::IsExitRequested());
}

TEST_F(MusicTest, VolumeTableRows) {
  // The result is an attenuation in hundredths of a decibel, from 0 for full volume down to -10000
  // for silence. Volumes outside 0..127 take the value of the nearer end: 200 gives 0 and -1 gives
  // -10000.
  const std::map<int, int32_t> rows = {{127, 0},   {100, -3},  {64, -51},   {32, -540}, {8, -3155},
                                       {2, -4905}, {1, -5279}, {0, -10000}, {200, 0},   {-1, -10000}};
  for (const auto& [volume, attenuation] : rows) EXPECT_EQ(Zic_ScaleVolume(volume), attenuation) << volume;
}

TEST_F(MusicTest, CursorBlocks) {
  struct Row {
    // The rate counts the samples of both channels, so 22050 Hz stereo is given as 44100.
    uint32_t cursor, samplesPerSec;
    bool stereo;
    int block;
  };
  // Stereo 22050 Hz: blocks of 88200 bytes; mono: 22050 bytes.
  for (const Row& r : {Row{100000, 44100, true, 1}, Row{88199, 44100, true, 0}, Row{705599, 44100, true, 7},
                       Row{22050, 22050, false, 0}, Row{23552, 22050, false, 1}, Row{176399, 22050, false, 7}}) {
    // Stereo byte 100000 lies in 88200..176399 and so in block 1; 705599 is the last byte of the
    // ring and gives block 7.
    EXPECT_EQ(TrackWave_CursorBlock(r.cursor, r.samplesPerSec, r.stereo), r.block) << r.cursor;
  }
}

TEST_F(MusicTest, FadeOutTakes32StepsOverTheTimeAndStopLeavesOtherChannels) {
  WriteTrack(1, 2000, 2);
  WritePlayList("1 x1");
  ASSERT_EQ(Zic_Start(1), 1);
  // An effect in channel 1: ZicB never made it, so it stays.
  ASSERT_EQ(device_.AllocChannel(22050, 16, false, 4410), 1);

  std::vector<std::pair<uint32_t, int32_t>> seen;
  int32_t last = 127;
  // The watcher looks at the volume every millisecond and notes changes only, so each step is
  // entered once with the time it was seen.
  platform::PeriodicTimer watch(1, [&] {
    const int32_t v = Zic_TrackA().volume;
    if (v != last) seen.emplace_back(clock_.NowMs(), v);
    last = v;
  });
  // This thread drives the clock: the fade's sleeps move it.
  clock_.SetDriverThread();
  // The length is given in seconds: the clock must have moved by exactly 1000 ms when
  // Zic_FadeOut(1) returns.
  const uint32_t start = clock_.NowMs();
  Zic_FadeOut(1);
  EXPECT_EQ(clock_.NowMs() - start, 1000u);
  watch.Stop();
  // The fade ends at its 32nd step, k = 31, where 127 - 123.03 is cut to 3. It does not reach 0;
  // Zic_Stop ends the sound.
  ASSERT_EQ(Zic_TrackA().volume, 3);
  // The first step (127) is the volume the start set: 31 changes follow.
  ASSERT_EQ(seen.size(), 31u);
  for (int k = 1; k < 32; ++k) {
    // For k = 1 this is 127 - 3.97 = 123.03, cut to 123. The step falls at 1000 / 32 = 31 ms and
    // is seen at 32 ms.
    const int volume = int(std::trunc(127 - k * 127 / 32.0));
    EXPECT_EQ(seen[k - 1].second, volume) << k;
    // Seen at the watcher's first tick after the step.
    EXPECT_EQ(seen[k - 1].first - start, uint32_t(k * 1000 / 32 + 1)) << k;
  }
  EXPECT_EQ(seen[0].second, 123);
  EXPECT_EQ(seen[30].second, 3);
  EXPECT_EQ(device_.GetVolume(0), Zic_ScaleVolume(3));

  Zic_Stop();
  EXPECT_EQ(device_.GetChannel(0), nullptr);
  EXPECT_NE(device_.GetChannel(1), nullptr);
  EXPECT_TRUE(Zic_TrackA().tracks[0].empty());
}

TEST_F(MusicTest, ARefillErrorStopsTheTrackAndWaitsForTheMainThread) {
  // The ring holds eight one-second blocks. The start fills them all from this nine-second track,
  // so track 2 is not opened before the timer refills.
  WriteTrack(1, 9000, 2);  // longer than the ring: the switch comes in a refill
  WriteTrack(2, 300, 2);
  WritePlayList("1 2 x1");
  ASSERT_EQ(Zic_Start(1), 1);
  ZicTrack& a = Zic_TrackA();
  {
    // The refill timer reads the same track bytes, so they are changed under the track's lock.
    platform::CriticalSectionLock hold(a.lock);
    // Only the head is spoiled, and only after the start has accepted the track. The error then
    // shows when the refill opens the stream.
    std::fill(a.tracks[1].begin(), a.tracks[1].begin() + 8, uint8_t(0x55));
  }
  clock_.Advance(3000);
  // The kept text has a bar between the call and the reason; the box shows it as "failed." and a
  // line break.
  EXPECT_NE(Zic_PendingError().find("TrackWave_FillBlock: Adpcm_InitDecodeStream()|Adpcm Error : "), std::string::npos)
      << Zic_PendingError();
  EXPECT_FALSE(device_.IsPlaying(0));
  EXPECT_EQ(a.status, ZIC_OFF);
  EXPECT_TRUE(boxes_.empty()) << "no box on the refill timer";
  EXPECT_FALSE(platform::IsExitRequested());
  const int fills = a.fills;
  clock_.Advance(3000);
  EXPECT_EQ(a.fills, fills) << "a failed track fills nothing more";

  // The box and the exit request both wait for this call. It also takes the error away, so a
  // second call returns false.
  EXPECT_TRUE(Zic_ShowPendingError());
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].rfind("TrackWave_FillBlock: Adpcm_InitDecodeStream() failed.\nAdpcm Error : ", 0), 0u);
  EXPECT_TRUE(platform::IsExitRequested());
  EXPECT_FALSE(Zic_ShowPendingError());
  EXPECT_TRUE(device_.IsReserved(0)) << "released by the main thread";
  Zic_Stop();
  EXPECT_FALSE(device_.IsReserved(0));
}

TEST_F(MusicTest, DebugTextNamesBothTracks) {
  WriteTrack(1, 300, 2);
  WritePlayList("1 x1");
  ASSERT_EQ(Zic_Start(1), 1);
  const std::vector<std::string> lines = Zic_DrawDebug();
  // Each track gives seven lines, which puts the heading of ZicB at index 7.
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines[0], "ZicA :");
  EXPECT_EQ(lines[1], "Track : 0   Status : ZIC_ON");
  EXPECT_EQ(lines[2], "Timer : bStarted 1   bFirstTick 0   uiPeriod 200   bInProc 0");
  EXPECT_EQ(lines[3], "0 -1 ");
  EXPECT_EQ(lines[7], "ZicB :");
  EXPECT_EQ(lines[8], "Track : 1   Status : ZIC_OFF");
  EXPECT_TRUE(Zic_IsPlaying());
}

}  // namespace
