// The stepped player on the manual clock: timing, dropping, refused records,
// sound sizes and output, stop, pause and codec binding.
#include "media/MovieSound.h"
#include "tests/media/MoviePlayerFixture.h"

namespace {

using namespace movie;
using moviefixture::MoviePlayerTestBase;

class MoviePlayerTest : public MoviePlayerTestBase {};

TEST_F(MoviePlayerTest, SilentMoviePresentsEveryPictureOnTime) {
  const auto path = Save(moviefixture::Make(99));
  const auto reference = moviefixture::ReferenceHashes(99);
  // An open without a host is refused and leaves the player fit for the proper open that follows.
  ASSERT_EQ(player_.OpenFile(path, nullptr), kMovieNoHost);
  auto host = Host();
  ASSERT_EQ(player_.OpenFile(path, &host), 0);
  RunToEnd();
  const auto pictures = Pictures();
  ASSERT_EQ(pictures.size(), 99u);  // frame count 100: 99 pictures
  const double start = player_.StartTime();
  for (size_t k = 0; k < pictures.size(); ++k) {
    // Picture k is due k * 1000 / 15 ms after the start and appears on the next whole millisecond:
    // picture 1 at 66.7 shows at 67 if the start is whole. The 1e-9 keeps a rounding error from
    // lifting an exact time, such as 200 for picture 3, to the next millisecond.
    EXPECT_EQ(pictures[k].at, uint32_t(std::ceil(start + k * 1000.0 / 15 - 1e-9))) << k;
    EXPECT_EQ(pictures[k].hash, reference[k]) << k;
  }
  EXPECT_EQ(Ends(), 1);
  EXPECT_EQ(posts_.back().code, kNotifyEnded);
  EXPECT_EQ(player_.Counts().decoded, 99);
  EXPECT_EQ(player_.Counts().dropped, 0);
}

TEST_F(MoviePlayerTest, LateDecodesAreDroppedUnlessDroppingIsOff) {
  struct Case {
    uint32_t cost;
    int slowPicture;  // -1: none; else costs 150 ms
    int dropLate;
    std::vector<int> dropped;  // picture indexes; {-1}: all after the first
  };
  // A picture lasts 66.7 ms. A decode of 50 ms keeps up, while 80 ms falls further behind with
  // each picture, so only the first is shown unless dropping is off. One decode of 150 ms among 20
  // ms ones costs two pictures, after which the player has caught up.
  const Case cases[] = {
      {20, 10, 1, {10, 11}},
      {50, -1, 1, {}},
      {80, -1, 1, {-1}},
      {80, -1, 0, {}},
  };
  const auto path = Save(moviefixture::Make(99));
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "cost " << c.cost << " drop " << c.dropLate);
    posts_.clear();
    // The case is captured by value because the codec loader keeps this function beyond the
    // statement.
    SetDecodeCost([c](int i) { return i == c.slowPicture ? 150u : c.cost; });
    MovieSettings s;
    s.dropLate = c.dropLate;
    player_.SetSettings(&s);
    auto host = Host();
    ASSERT_EQ(player_.OpenFile(path, &host), 0);
    RunToEnd();
    // The list {-1} stands for 98 drops, which is 99 pictures less the first.
    const int dropped = c.dropped == std::vector<int>{-1} ? 98 : int(c.dropped.size());
    EXPECT_EQ(player_.Counts().dropped, dropped);
    EXPECT_EQ(int(Pictures().size()), 99 - dropped);
    // With two pictures dropped, entry 10 of the log is movie picture 12, due 12 * 1000 / 15 = 800
    // ms after the start.
    if (c.dropped.size() == 2) {
      // Pictures 0..9 then 12..: the slow one and the next are not shown.
      EXPECT_EQ(Pictures()[10].at, uint32_t(std::ceil(player_.StartTime() + 12 * 1000.0 / 15)));
    }
    // With dropping off the decoder sets the pace: the last picture comes 98 * 80 = 7840 ms after
    // the start, not at its due time of 6533.3.
    if (!c.dropLate) EXPECT_EQ(Pictures().back().at, uint32_t(player_.StartTime()) + 7840);
    player_.Close();
  }
}

TEST_F(MoviePlayerTest, RecordThatDoesNotFitIsRefusedAndPlayGoesOn) {
  CMovieFileWriter w(640, 48);
  for (int k = 0; k < 9; ++k) w.AddPicture(moviefixture::Picture(640, 48, k));
  auto bytes = w.Finish();
  // Picture 3's record claims 100 bytes more than its chunk holds.
  size_t at = 64;
  // Each group starts with its own size, low byte first, so adding three sizes to the 64-byte
  // header reaches the fourth group. Three bytes of the size are enough for groups under 16 MiB.
  for (int g = 0; g < 3; ++g) at += bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16;
  // The record lies behind the group's 4-byte size and the chunk's 8-byte head of size and tag.
  const size_t record = at + 4 + 8;
  uint32_t end = bytes[record + 20] | bytes[record + 21] << 8 | bytes[record + 22] << 16;
  end += 100;
  bytes[record + 20] = uint8_t(end), bytes[record + 21] = uint8_t(end >> 8), bytes[record + 22] = uint8_t(end >> 16);
  auto host = Host();
  ASSERT_EQ(player_.OpenFile(Save(bytes), &host), 0);
  RunToEnd();
  // The refused picture still takes its turn on screen, so nine pictures are posted although one
  // record was not decoded.
  EXPECT_EQ(player_.Counts().refused, 1);
  ASSERT_EQ(Pictures().size(), 9u);
  EXPECT_EQ(Pictures()[3].hash, Pictures()[2].hash);  // the slot kept the picture before
}

TEST_F(MoviePlayerTest, SoundSizesAndOutput) {
  struct Case {
    int channels;
    uint32_t c, firstEntry;
  };
  // One picture of 16-bit stereo at 22050 Hz takes 22050 * 4 / 15 = 5880 bytes, and 32 pictures
  // take 188160. Mono needs half, 94080, which is its first queue entry, while its chunk size c is
  // half of that again, 47040.
  for (const Case& c : {Case{2, 188160, 188160}, Case{1, 47040, 94080}}) {
    SCOPED_TRACE(c.channels);
    moviefixture::CaptureAudio audio;
    auto host = Host(&audio);
    ASSERT_EQ(player_.OpenFile(Save(moviefixture::Make(99, 48, c.channels)), &host), 0);
    // The reader alone, to the first sound chunk.
    for (int i = 0; i < 4; ++i) player_.ReaderStep();
    EXPECT_FLOAT_EQ(player_.Settings().soundFrameRate, 15.0f);
    EXPECT_EQ(player_.SoundChunkPcm(), c.c);
    // For stereo the ring is 2 * 188160 = 376320 bytes and a part is an eighth of it, 47040. For
    // mono they are 94080 and 11760.
    EXPECT_EQ(player_.SoundRing(), 2 * c.c);
    EXPECT_EQ(player_.SoundPart(), 2 * c.c / 8);
    EXPECT_EQ(player_.SoundQueue().Count(), 64);
    EXPECT_EQ(const_cast<CMovieQueue&>(player_.SoundQueue()).Entry(0).size, c.firstEntry);
    RunToEnd();
    EXPECT_EQ(Pictures().size(), 99u);
    EXPECT_EQ(audio.channels, c.channels);
    EXPECT_EQ(audio.rate, 22050u);
    EXPECT_FALSE(audio.playing);

    PcmSound want;
    std::vector<uint8_t> ksa;
    // The expected samples go through BuildKsa and ParseKsa too, so what the coding loses is lost
    // on both sides and the comparison can be exact. At 15 pictures a second, 99 pictures last 6.6
    // seconds.
    ASSERT_EQ(BuildKsa(moviefixture::Sine(c.channels, 22050, 99 / 15.0), ksa), 0);
    ASSERT_EQ(ParseKsa(ksa, want), 0);
    const size_t bytes = want.samples.size() * 2;
    // This must be an ASSERT: the mismatch below reads as many samples from the output as `want`
    // holds and would run past a shorter buffer.
    ASSERT_GE(audio.written.size(), bytes);
    // Output is written in whole parts, so the soundtrack's end is filled up with zero bytes,
    // checked below.
    EXPECT_EQ(audio.written.size() % player_.SoundPart(), 0u);
    const auto* got = reinterpret_cast<const int16_t*>(audio.written.data());
    const size_t diff =
        size_t(std::mismatch(want.samples.begin(), want.samples.end(), got).first - want.samples.begin());
    // diff is the index of the first sample that differs, so a failure shows where the sound goes
    // wrong; equal to the size means no difference.
    EXPECT_EQ(diff, want.samples.size());
    EXPECT_TRUE(
        std::all_of(audio.written.begin() + long(bytes), audio.written.end(), [](uint8_t b) { return b == 0; }));
    player_.Close();
    posts_.clear();
  }
}

TEST_F(MoviePlayerTest, SoundWithoutOutputPlaysSilentlyAtTheSettingsRate) {
  auto host = Host();
  ASSERT_EQ(player_.OpenFile(Save(moviefixture::Make(29, 48, 2)), &host), 0);
  RunToEnd();
  EXPECT_EQ(Pictures().size(), 29u);
  // Without an audio output picture 15 still comes 15 * 1000 / 15 = 1000 ms after the start.
  EXPECT_EQ(Pictures()[15].at, uint32_t(player_.StartTime()) + 1000);
}

TEST_F(MoviePlayerTest, SoundFrameRateNeedsThirtyTwoBytes) {
  // The rate follows from a chunk that spans 32 pictures at half a byte per sample: 47040 stereo
  // bytes hold 47040 samples a channel, or 2.133 seconds, and 32 / 2.133 = 15. Mono gets there
  // with half the bytes. A chunk of 31 bytes gives 0 instead of a rate.
  EXPECT_EQ(Movie_SoundFrameRate(22050, 2, 47040), 15.0);
  EXPECT_EQ(Movie_SoundFrameRate(22050, 1, 23520), 15.0);
  EXPECT_EQ(Movie_SoundFrameRate(22050, 2, 31), 0.0);
}

TEST_F(MoviePlayerTest, StopBeforeTheFirstPictureEndsEverythingOnce) {
  auto host = Host();
  ASSERT_EQ(player_.OpenFile(Save(moviefixture::Make(19)), &host), 0);
  // Stop comes before any step has run. The runner must still reach its end with one end post and
  // no picture, and Close must not post a second one.
  player_.Stop();
  RunToEnd();
  EXPECT_TRUE(Pictures().empty());
  EXPECT_EQ(Ends(), 1);
  player_.Close();
  EXPECT_EQ(Ends(), 1);
}

TEST_F(MoviePlayerTest, PauseShiftsLaterPictures) {
  auto host = Host();
  ASSERT_EQ(player_.OpenFile(Save(moviefixture::Make(29)), &host), 0);
  bool paused = false;
  RunToEnd([&] {
    // Eleven posts mean pictures 0 to 10 are out. The flag is needed because this callback runs
    // after each pass and the count is still 11 after resuming.
    if (!paused && Pictures().size() == 11) {
      paused = true;
      player_.Pause();
      clock_.Advance(500);
      movie::CMovieSteppedRunner(player_).Run();  // nothing moves while paused
      EXPECT_EQ(Pictures().size(), 11u);
      player_.Resume();
    }
  });
  const auto pictures = Pictures();
  ASSERT_EQ(pictures.size(), 29u);
  const double start = player_.StartTime();
  EXPECT_EQ(pictures[10].at, uint32_t(std::ceil(start + 10 * 1000.0 / 15)));
  // Picture 11 is the first one after the pause. Due at 733.3 ms, it comes at 734 + 500 = 1234 ms
  // after a whole-millisecond start; the pause is added after rounding because it is itself whole.
  for (size_t k = 11; k < pictures.size(); ++k)
    EXPECT_EQ(pictures[k].at, uint32_t(std::ceil(start + k * 1000.0 / 15)) + 500) << k;
}

TEST_F(MoviePlayerTest, CodecBindingAndRefusals) {
  const auto bytes = moviefixture::Make(4);
  uint8_t header[kMovieHeaderSize];
  std::memcpy(header, bytes.data(), sizeof header);
  ASSERT_EQ(Movie_BindCodec(header, 16, true), 0);
  // A second bind is refused while one codec is bound, yet the player opens and plays the movie
  // below with that binding in place.
  EXPECT_EQ(Movie_BindCodec(header, 16, true), kMovieCodecBound);
  auto host = Host();
  ASSERT_EQ(player_.OpenFile(Save(bytes), &host), 0);  // plays normally
  RunToEnd();
  EXPECT_EQ(Pictures().size(), 4u);
  player_.Close();
  // By now playing and closing have left no codec bound, so there is nothing to unbind.
  EXPECT_EQ(Movie_UnbindCodec(), kMovieNoCodec);

  CMoviePlayer narrow;
  // Separate players keep these refusals apart from player_: no codec library serves a width of
  // 512, and a 24-bit host is turned down for a movie that has just played.
  EXPECT_EQ(narrow.OpenFile(Save(moviefixture::Make(3, 48, 0, 512), "n.zqs"), &host), kMovieNoCodecLibrary);
  CMoviePlayer deep;
  auto host24 = Host();
  host24.pixelFormat = 24;
  EXPECT_EQ(deep.OpenFile(Save(bytes, "d.zqs"), &host24), kMovieBadBits);

  MovieSettings probed;
  int w = 0, h = 0;
  // ProbeFile is static and needs neither host nor open player; a silent movie comes back with
  // sound disabled.
  ASSERT_EQ(CMoviePlayer::ProbeFile(Save(bytes, "p.zqs"), &probed, &w, &h), 0);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 48);
  EXPECT_EQ(probed.soundEnabled, 0);
}

TEST_F(MoviePlayerTest, SettingsFileKeepsEveryField) {
  MovieSettings s;
  s.bufferCount = 3, s.frameRate = 12.5f, s.dropLate = 0, s.surfaces = 4, s.pauseRequested = 1, s.blitWaits = 1;
  ASSERT_TRUE(Movie_WriteSettings(dir_ / "s.cfg", s));
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(platform::ReadWholeFile(dir_ / "s.cfg", bytes));
  EXPECT_EQ(bytes.size(), 68u);
  MovieSettings back;
  ASSERT_TRUE(Movie_ReadSettings(dir_ / "s.cfg", back));
  EXPECT_EQ(back.bufferCount, 3);
  EXPECT_EQ(back.frameRate, 12.5f);
  EXPECT_EQ(back.dropLate, 0);
  EXPECT_EQ(back.surfaces, 4);
  EXPECT_EQ(back.blitWaits, 1);
  // One byte less than the 68 written is enough for the file to be refused.
  bytes.pop_back();
  ASSERT_TRUE(platform::WriteWholeFile(dir_ / "bad.cfg", bytes));
  EXPECT_FALSE(Movie_ReadSettings(dir_ / "bad.cfg", back));
}

}  // namespace

namespace {

// A soundtrack shorter than 32 pictures: the writer pads the first chunk to
// 32 pictures of codes, so pictures keep 15 a second, and the header's count
// ends the sound where the soundtrack ends.
TEST_F(MoviePlayerTest, ShortSoundtrackTimesAtFifteenThenSilence) {
  for (int channels : {1, 2}) {
    SCOPED_TRACE(channels);
    posts_.clear();
    const MovieSettings defaults;
    // Settings carry over between movies in one player, so each pass begins again from the
    // defaults.
    player_.SetSettings(&defaults);
    CMovieFileWriter w(640, 48);
    std::string error;
    // The sound lasts 0.4 seconds, 8820 samples a channel, and ends just as picture 6 falls due;
    // the 20 pictures run for 1.33 seconds.
    const PcmSound sound = moviefixture::Sine(channels, 22050, 0.4);
    ASSERT_TRUE(w.SetSound(sound, error)) << error;
    for (int k = 0; k < 20; ++k) w.AddPicture(moviefixture::Picture(640, 48, k));
    moviefixture::CaptureAudio audio;
    auto host = Host(&audio);
    ASSERT_EQ(player_.OpenFile(Save(w.Finish()), &host), 0);
    RunToEnd();
    EXPECT_FLOAT_EQ(player_.Settings().soundFrameRate, 15.0f);
    ASSERT_EQ(Pictures().size(), 20u);
    // Picture 15 lies well past the end of the sound, so its time shows that the pace holds
    // through the silence.
    EXPECT_EQ(Pictures()[15].at, uint32_t(player_.StartTime()) + 1000);

    PcmSound want;
    std::vector<uint8_t> ksa;
    ASSERT_EQ(BuildKsa(sound, ksa), 0);
    ASSERT_EQ(ParseKsa(ksa, want), 0);
    const size_t bytes = want.samples.size() * 2;
    // The memcmp below needs at least this many bytes of output; what follows them must be zero.
    ASSERT_GE(audio.written.size(), bytes);
    EXPECT_EQ(std::memcmp(audio.written.data(), want.samples.data(), bytes), 0);
    EXPECT_TRUE(
        std::all_of(audio.written.begin() + long(bytes), audio.written.end(), [](uint8_t b) { return b == 0; }));
    player_.Close();
  }
}

}  // namespace
