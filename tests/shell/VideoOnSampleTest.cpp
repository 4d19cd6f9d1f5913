// The game's videos on a copy of the sample install with videos of our
// writer: the start-up videos in order and a skip, the season video with
// its still and hold, the CD paused and resumed around it, the game's sound
// device given to the movie and made again, the display mode switched and
// restored, a missing video, the victory video on the level's end, and
// --no-video.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "gfx/WskImage.h"
#include "gfx/WskWriter.h"
#include "media/CdAudio.h"
#include "media/MovieAudioOut.h"
#include "media/MoviePlayer.h"
#include "media/SoundDevice.h"
#include "media/SoundManager.h"
#include "platform/AsciiCase.h"
#include "platform/File.h"
#include "platform/window/Keys.h"
#include "shell/game/GameVideo.h"
#include "tests/media/MovieFixtures.h"
#include "tests/shell/GameShellSupport.h"
#include "tests/shell/ShellHarness.h"
#include "tests/support/Golden.h"
#include "tests/support/SampleSet.h"
#include "tests/support/TempDir.h"

namespace {

using shelltest::HarnessOptions;
using shelltest::ShellHarness;

constexpr int kHeight = 96;
// The writer's header counts one frame more than the pictures asked for (Make(9) reads back as 10
// in the last test), so 20 pictures make 21 frames and a queue of 16.
constexpr int kPictures = 20;

// The winter still: bands of colour on a 96 x 64 picture, opaque (level 31).
std::vector<uint8_t> StillBytes() {
  std::vector<uint16_t> pixels(96 * 64);
  // Rows 40 to 63 hold a ramp that runs from 0 at x = 0 to 0x0BE0 at x = 95. No two columns there
  // are alike, so a still drawn some columns off would not match its golden picture.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 96; ++x) pixels[size_t(y) * 96 + x] = y < 20 ? 0xFFFF : y < 40 ? 0x001F : uint16_t(x * 0x20);
  WskFileData file;
  file.frames.push_back(Wsk_MakeFrame16(96, 64, pixels, std::vector<uint8_t>(96 * 64, 31), 0, 0, false));
  return Wsk_Write(file);
}

// Engine images: the still by its name, everything else as before.
WskMemberReader g_previousReader = nullptr;
// Only the last nine characters of the name are compared, so a folder in front of it does not
// matter. The size test has to come first: on a shorter name size() - 9 would wrap round and
// substr would throw. Without a previous reader other names report false.
bool ReadWithStill(int archive, std::string_view name, std::vector<uint8_t>& out) {
  if (name.size() >= 9 && platform::EqualsNoCase(name.substr(name.size() - 9), "HIVER.WSK")) {
    out = StillBytes();
    return true;
  }
  return g_previousReader && g_previousReader(archive, name, out);
}

// Each test works on its own copy of the install. The pass observer and the image reader are
// global to the process, so SetUp and TearDown put them in place and back around every test. The
// tests steer a movie from the observer, because the calls that play one return only when it is
// over.
class VideoOnSample : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ShellHarness::CopyInstall(testsupport::SampleSet(), install_.path()));
    // The sample's own videos (if any) stay untouched: a folder of our own.
    const auto zqs = install_.path() / "ZQS";
    std::error_code ec;
    // Unlike remove_all, this never deletes what a folder holds: it takes away a link or an empty
    // folder, and reports a failure in ec instead of throwing. The next call accepts a folder that
    // is still there.
    std::filesystem::remove(zqs, ec);
    std::filesystem::create_directories(zqs);
    struct Movie {
      const char* name;
      int channels;
    };
    // The number is the count of sound channels. The silent logo and the two-channel intro have
    // the same height, so the start-up test tells them apart by their sound.
    for (const Movie& m : {Movie{"ZELT.ZQS", 0}, Movie{"INTRO.ZQS", 2}, Movie{"HIVER.ZQS", 1}, Movie{"ETE.ZQS", 1},
                           Movie{"VICTOIRE.ZQS", 0}, Movie{"PERDU.ZQS", 0}})
      ASSERT_TRUE(platform::WriteWholeFile(zqs / m.name, moviefixture::Make(kPictures, kHeight, m.channels)));
    // Saved before ours is set. The other way round g_previousReader would be ReadWithStill
    // itself, and any name but the still's would recurse without end.
    g_previousReader = CWskImage::GetMemberReader();
    CWskImage::SetMemberReader(&ReadWithStill);
  }
  void TearDown() override {
    // The observers capture locals of the test body by reference, and those are gone by now. None
    // may stay set for the next test.
    Video_SetPassObserver({});
    CWskImage::SetMemberReader(g_previousReader);
  }
  // With videos false the harness gets to a map without playing any. Most tests then clear
  // noVideo, so that Played() lists only the videos they ask for.
  HarnessOptions Options(bool videos = true) {
    HarnessOptions o;
    o.install = install_.path();
    o.videos = videos;
    o.resolution = 1;
    return o;
  }
  // "movie NAME: d decoded, s shown, ..." lines of the player, in order.
  static std::vector<std::pair<std::string, int>> Played(const ShellHarness& h) {
    std::vector<std::pair<std::string, int>> out;
    for (const std::string& l : h.LogLines()) {
      char name[64] = {};
      int decoded = 0, shown = 0;
      // "movie INTRO.ZQS: 20 decoded, 20 shown" gives {"INTRO.ZQS", 20}. Lines that do not fill
      // all three fields are passed over, and the width of 63 leaves room for the terminator in
      // name.
      if (std::sscanf(l.c_str(), "movie %63[^:]: %d decoded, %d shown", name, &decoded, &shown) == 3)
        out.emplace_back(name, shown);
    }
    return out;
  }
  testsupport::TempDir install_;
};

TEST_F(VideoOnSample, StartUpPlaysTheLogoThenTheIntroAndSpaceSkipsToTheNext) {
  ShellHarness h(Options());
  int pressedAt = -1;
  // The flags that start true are and-ed over the passes and would stay true if no pass came.
  // Those that start false show that passes with sound and pictures did come.
  bool soundAway = true, movieOutput = false, modeDuring = true, pictureSeen = false, queues = true;
  // Set before Start(), which plays the start-up videos before it returns.
  Video_SetPassObserver([&](const VideoPassView& v) {
    if (!v.playing || !v.player) return;
    CSoundDevice* device = h.Context().sound ? h.Context().sound->GetDevice() : nullptr;
    soundAway = soundAway && device && !device->IsCreated();
    if (v.audio && v.audio->Device()) movieOutput = true;
    modeDuring = modeDuring && h.System().CurrentMode().width == 640 && h.System().CurrentMode().height == 480;
    // 21 frames: queues of 16 entries.
    queues = queues && v.player->Settings().pictureQueue == 16 && v.player->Settings().soundQueue == 16;
    // The logo skipped at its tenth picture.
    if (pressedAt < 0 && v.player->Counts().shown == 10) {
      pressedAt = 10;
      h.Key(platform::vk::kSpace);
    }
    // A picture of the intro on screen: its rows at the top, black below.
    if (!pictureSeen && v.player->Height() == kHeight && v.audio && v.player->Counts().shown == 5) {
      pictureSeen = true;
      testsupport::ExpectGoldenPicture(testsupport::SourcePath("tests/shell/golden") / "VideoPicture.tga",
                                       testsupport::CropRgb(h.System().Screenshot(), {0, 64, 160, 128}));
    }
  });
  ASSERT_TRUE(h.Start());
  const auto played = Played(h);
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[0].first, "ZELT.ZQS");
  // The key goes in at picture 10, and one more may be shown before it takes effect.
  EXPECT_LE(played[0].second, 11) << "the logo was skipped";
  EXPECT_EQ(played[1].first, "INTRO.ZQS");
  EXPECT_EQ(played[1].second, kPictures) << "the intro played whole";
  EXPECT_TRUE(pictureSeen);
  EXPECT_TRUE(soundAway) << "the game's device is released while a movie plays";
  EXPECT_TRUE(movieOutput) << "the movie plays through its own output";
  EXPECT_TRUE(modeDuring) << "videos play at 640 x 480";
  EXPECT_TRUE(queues);
  // Afterwards: the options' 800 x 600, the game's sound again, no video window.
  EXPECT_EQ(h.System().CurrentMode().width, 800);
  EXPECT_TRUE(h.Context().sound->GetDevice()->IsCreated());
  EXPECT_EQ(h.System().TopLevels().size(), 1u);
}

TEST_F(VideoOnSample, SeasonVideoPausesTheCdShowsTheStillAndHoldsIt) {
  struct Case {
    int clickAtMs;  // into the hold; -1: none
    uint32_t heldMs;
  };
  for (const Case& c : {Case{-1, 3000}, Case{1000, 1000}}) {
    SCOPED_TRACE(c.clickAtMs);
    ShellHarness h(Options(false));
    ASSERT_TRUE(shelltest::StartOnMap(h));
    h.Context().noVideo = false;
    CCdAudio* cd = h.Context().cd;
    CSoundManager* sound = h.Context().sound;
    ASSERT_TRUE(cd && sound);
    ASSERT_TRUE(cd->IsPlaying()) << "a CD track at map start";
    // Two different levels, so that the master can equal the CD's level during the video only if
    // it was changed, and the check for its return means something.
    cd->SetVolume(40);
    sound->SetMasterVolume(90);
    h.Pump(5);
    bool stillShot = false, cdPaused = true, masterIsCd = true;
    uint32_t holdFrom = 0, holdTo = 0;
    Video_SetPassObserver([&](const VideoPassView& v) {
      cdPaused = cdPaused && cd->IsPaused();
      masterIsCd = masterIsCd && sound->GetMasterVolume() == cd->GetVolume();
      if (!v.holding) return;
      const uint32_t now = h.Clock().NowMs();
      // Zero stands for a hold not yet begun, and holdTo moves on with each holding pass. Their
      // difference is the time the still was seen.
      if (!holdFrom) holdFrom = now;
      holdTo = now;
      if (!stillShot) {
        stillShot = true;
        testsupport::ExpectGoldenPicture(testsupport::SourcePath("tests/shell/golden") / "VideoStill.tga",
                                         testsupport::CropRgb(h.System().Screenshot(), {0, 0, 128, 96}));
      }
      // The click needs a pass exactly 1000 ms into the hold. If the clock stepped over that value
      // no click would come, and the hold would fail its check by lasting too long. The test for
      // >= 0 keeps -1 from being cast to a huge unsigned time.
      if (c.clickAtMs >= 0 && now - holdFrom == uint32_t(c.clickAtMs)) h.Click(300, 300);
    });
    const uint32_t position = cd->GetPosition();
    const int master = sound->GetMasterVolume();
    h.Window()->PlaySeasonVideo(true);
    // The observer refers to locals of this turn of the loop, which end with it.
    Video_SetPassObserver({});
    EXPECT_TRUE(stillShot);
    EXPECT_TRUE(cdPaused);
    EXPECT_TRUE(masterIsCd);
    // holdTo is the last pass seen within the hold, not its end, hence the tolerance.
    EXPECT_NEAR(double(holdTo - holdFrom), double(c.heldMs), 20.0);
    const auto played = Played(h);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].first, "HIVER.ZQS");
    // The CD goes on from where it was, at its own level; the master as before.
    EXPECT_FALSE(cd->IsPaused());
    EXPECT_TRUE(cd->IsPlaying());
    EXPECT_EQ(cd->PausedPosition(), position);
    EXPECT_EQ(sound->GetMasterVolume(), master);
    EXPECT_TRUE(sound->GetDevice()->IsCreated());
    EXPECT_EQ(h.System().CurrentMode().width, 800);
  }
}

TEST_F(VideoOnSample, TheSeasonKeyPlaysTheSeasonsVideoAndHoldsItsStill) {
  ShellHarness h(Options(false));
  ASSERT_TRUE(shelltest::StartOnMap(h));
  h.Context().noVideo = false;
  const uint32_t start = h.Clock().NowMs();
  h.Key('S', {true, true, true});
  ASSERT_TRUE(h.PumpUntil([&] { return !Played(h).empty(); }, 200));
  const auto played = Played(h);
  // Which of the two plays depends on the map's season, so either will do.
  EXPECT_TRUE(played[0].first == "HIVER.ZQS" || played[0].first == "ETE.ZQS") << played[0].first;
  EXPECT_EQ(played[0].second, kPictures);
  // The pictures' time and the still's three seconds went by in the video's loops.
  EXPECT_GE(h.Clock().NowMs() - start, 3000u + kPictures * 1000u / 15);
  EXPECT_NE(h.World(), nullptr);
}

TEST_F(VideoOnSample, OnTheSdlScreenThePlayerRunsOnItsThreads) {
  HarnessOptions o = Options(false);
  o.sdl = true;
  o.resolution = 0;
  ShellHarness h(o);
  ASSERT_TRUE(shelltest::StartOnMap(h, 200));
  h.Context().noVideo = false;
  // Set only once the map is up, so that the start itself still runs headless.
  h.Context().headless = false;
  for (bool skip : {false, true}) {
    SCOPED_TRACE(skip);
    bool threaded = true, pressed = false;
    Video_SetPassObserver([&](const VideoPassView& v) {
      if (!v.playing || !v.player) return;
      threaded = threaded && v.player->Settings().threaded;
      platform::Window* focus = h.System().Focus();
      // At least 5 rather than exactly 5: with the player on its own threads the count can move by
      // more than one between two passes. pressed keeps it to a single key.
      if (skip && !pressed && v.player->Counts().shown >= 5 && focus) {
        pressed = true;
        focus->Post(platform::msg::kKeyDown, platform::vk::kSpace);
      }
    });
    // Both turns share one harness and its log, so the lines of the first turn are still there in
    // the second.
    const size_t before = Played(h).size();
    EXPECT_EQ(h.Window()->PlayVideo(video::kIntro), 1);
    const auto played = Played(h);
    ASSERT_EQ(played.size(), before + 1);
    EXPECT_TRUE(threaded);
    // A threaded run depends on real timing, so the unskipped movie is only asked to show
    // something, not all 20 pictures.
    if (skip)
      EXPECT_LT(played.back().second, kPictures);
    else
      EXPECT_GT(played.back().second, 0);
    EXPECT_TRUE(h.Context().sound->GetDevice()->IsCreated());
  }
}

TEST_F(VideoOnSample, WithoutADeviceTheVideoIsSilentAndNoneIsMadeAfter) {
  ShellHarness h(Options(false));
  ASSERT_TRUE(shelltest::StartOnMap(h));
  h.Context().noVideo = false;
  CSoundDevice* device = h.Context().sound->GetDevice();
  device->ReleaseAll();
  bool silent = true;
  // The intro has two channels, so a null audio here comes from the released device and not from
  // the movie. The full picture count below proves that passes were seen at all.
  Video_SetPassObserver([&](const VideoPassView& v) { silent = silent && v.audio == nullptr; });
  EXPECT_EQ(h.Window()->PlayVideo(video::kIntro), 1);
  EXPECT_TRUE(silent);
  EXPECT_FALSE(device->IsCreated());
  ASSERT_EQ(Played(h).size(), 1u);
  EXPECT_EQ(Played(h)[0].second, kPictures);
}

TEST_F(VideoOnSample, AMissingOrDamagedVideoShowsNothingAndGivesTheSoundBack) {
  const auto file = install_.path() / "ZQS" / "VICTOIRE.ZQS";
  std::vector<uint8_t> whole;
  ASSERT_TRUE(platform::ReadWholeFile(file, whole));
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;  // empty: no file
    bool shows;                  // the player starts and shows what it can
  };
  std::vector<uint8_t> badHeader = whole;
  std::fill(badHeader.begin(), badHeader.begin() + 8, 0xEE);  // no stamp; the frame count stays
  const Case cases[] = {
      {"missing", {}, false},
      {"damaged header", badHeader, false},
      {"cut in half", std::vector<uint8_t>(whole.begin(), whole.begin() + long(whole.size() / 2)), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(file);
    // Empty bytes leave the file removed, which is the missing case.
    if (!c.bytes.empty()) ASSERT_TRUE(platform::WriteWholeFile(file, c.bytes));
    ShellHarness h(Options(false));
    ASSERT_TRUE(shelltest::StartOnMap(h));
    h.Context().noVideo = false;
    int playingPasses = 0;
    Video_SetPassObserver([&](const VideoPassView& v) { playingPasses += v.playing; });
    // 1 comes back even when nothing could be shown. Only the refused display mode in the next
    // test gives 0.
    EXPECT_EQ(h.Window()->PlayVideo(video::kVictory), 1);
    EXPECT_EQ(playingPasses > 0, c.shows);
    if (c.shows) {
      ASSERT_EQ(Played(h).size(), 1u);
      EXPECT_LT(Played(h)[0].second, kPictures);
    } else {
      EXPECT_TRUE(Played(h).empty());
    }
    EXPECT_TRUE(h.Context().sound->GetDevice()->IsCreated());
    EXPECT_EQ(h.System().CurrentMode().width, 800);
    EXPECT_EQ(h.System().TopLevels().size(), 1u);
    Video_SetPassObserver({});
  }
}

TEST_F(VideoOnSample, ADisplayThatRefusesTheModeEndsTheGameWithItsMessage) {
  ShellHarness h(Options(false));
  ASSERT_TRUE(shelltest::StartOnMap(h));
  h.Context().noVideo = false;
  // Refused only after the map is up, so the first switch to fail is the video's own.
  h.Video().RefuseModes(true);
  EXPECT_EQ(h.Window()->PlayVideo(video::kIntro), 0);
  EXPECT_TRUE(h.Showed("Direct Draw error you probably don't have a good version"));
  EXPECT_FALSE(h.Window()->IsCreated());
  EXPECT_TRUE(Played(h).empty());
}

TEST_F(VideoOnSample, SpaceOrAClickEndsAVideoOnce) {
  for (bool click : {false, true}) {
    SCOPED_TRACE(click);
    ShellHarness h(Options(false));
    ASSERT_TRUE(shelltest::StartOnMap(h));
    h.Context().noVideo = false;
    bool pressed = false;
    Video_SetPassObserver([&](const VideoPassView& v) {
      // The count can stay at 8 for several passes, so pressed is needed as well to send the input
      // once.
      if (pressed || !v.playing || !v.player || v.player->Counts().shown != 8) return;
      pressed = true;
      if (click)
        h.Click(320, 240);
      else
        h.Key(platform::vk::kSpace);
    });
    EXPECT_EQ(h.Window()->PlayVideo(video::kIntro), 1);
    const auto played = Played(h);
    ASSERT_EQ(played.size(), 1u) << "one end, one close";
    EXPECT_GE(played[0].second, 8);
    EXPECT_LE(played[0].second, 9);
    EXPECT_EQ(h.System().TopLevels().size(), 1u);
  }
}

TEST_F(VideoOnSample, TheLevelsEndPlaysItsVideoAndTheGameGoesOn) {
  for (auto [code, name] : {std::pair{2, "PERDU.ZQS"}, {1, "VICTOIRE.ZQS"}}) {
    SCOPED_TRACE(name);
    ShellHarness h(Options(false));
    ASSERT_TRUE(shelltest::StartOnMap(h));
    h.Context().noVideo = false;
    // Code 2 leads to the defeat video and code 1 to the victory video.
    h.Request(10, code);
    ASSERT_TRUE(h.PumpUntil([&] { return !Played(h).empty(); }, 50));
    EXPECT_EQ(Played(h)[0].first, name);
    EXPECT_EQ(Played(h)[0].second, kPictures);
    // Not held in a loop: the game comes back to a map of its own.
    EXPECT_TRUE(h.PumpUntil([&] { return h.World() != nullptr; }, 200));
    EXPECT_FALSE(h.Quit());
  }
}

TEST_F(VideoOnSample, NoVideoSkipsEveryVideo) {
  ShellHarness h(Options(false));
  int passes = 0;
  // Set before StartOnMap, so that a start-up video would be counted too.
  Video_SetPassObserver([&](const VideoPassView&) { ++passes; });
  ASSERT_TRUE(shelltest::StartOnMap(h));
  EXPECT_EQ(h.Window()->PlayVideo(video::kWinter), 1);
  h.Window()->ShowDefeat();
  EXPECT_EQ(passes, 0);
  EXPECT_TRUE(Played(h).empty());
  // A single still held for its three seconds would already break this bound.
  EXPECT_LT(h.Clock().NowMs(), 2000u) << "no time went on videos";
}

TEST(VideoTable, QueueSizesAndTheFrameCount) {
  // 63 and 64 mark the step from 16 to 64, and 500 shows that 64 is the most. Counts of 10 and 0
  // come back unchanged, so a short movie gets no more entries than it has frames.
  for (auto [frames, queue] : {std::pair{10u, 10}, {40u, 16}, {64u, 64}, {63u, 16}, {500u, 64}, {0u, 0}})
    EXPECT_EQ(Video_QueueSize(frames), queue) << frames;
  testsupport::TempDir dir;
  const auto movie = dir.path() / "m.zqs";
  ASSERT_TRUE(platform::WriteWholeFile(movie, moviefixture::Make(9)));
  EXPECT_EQ(ReadMovieHeaderValue(movie), 10u);
  EXPECT_EQ(ReadMovieHeaderValue(dir.path() / "none.zqs"), 0u);
  // 40 bytes are too few for a header, and the result is 0, the same as for a file that does not
  // exist.
  ASSERT_TRUE(platform::WriteWholeFile(movie, std::vector<uint8_t>(40, 1)));
  EXPECT_EQ(ReadMovieHeaderValue(movie), 0u) << "a header cut short";
  EXPECT_STREQ(Video_Row(video::kWinter).image, "HIVER.WSK");
  EXPECT_EQ(Video_Row(video::kSummer).holdSeconds, 3);
  // A video without a still has a null image, not an empty name.
  EXPECT_EQ(Video_Row(video::kVictory).image, nullptr);
}

}  // namespace
