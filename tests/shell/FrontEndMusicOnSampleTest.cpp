// The game's music on the sample install: music 1 streams into channel 0
// while the start screens run, fades out over a second in 32 steps and stops
// when a map is chosen; the map starts a CD track and each track's end
// brings another; the options' Music sets the CD line's level.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "media/CdAudio.h"
#include "media/SoundManager.h"
#include "media/ZicTrack.h"
#include "platform/Thread.h"
#include "screens/GameListDlg.h"
#include "screens/MainMenus.h"
#include "shell/GameOptions.h"
#include "tests/shell/ShellHarness.h"

namespace {

using shelltest::HarnessOptions;
using shelltest::ScreenDriver;
using shelltest::ShellHarness;

int CdTracksLogged(const ShellHarness& h) {
  return int(std::count_if(h.LogLines().begin(), h.LogLines().end(),
                           [](const std::string& l) { return l.rfind("CD track ", 0) == 0; }));
}

TEST(FrontEndMusicOnSample, MusicPlaysInTheFrontEndFadesOutForTheMapAndTheCdTakesOver) {
  HarnessOptions o;
  o.frontEnd = true;
  ShellHarness h(o);
  ASSERT_TRUE(h.Start());
  ASSERT_NE(h.Context().sound, nullptr);
  CSoundDevice* device = h.Context().sound->GetDevice();
  ASSERT_NE(device, nullptr);
  ASSERT_NE(h.Context().cd, nullptr);
  EXPECT_TRUE(h.Context().cd->IsOpen());
  EXPECT_EQ(h.Context().cd->GetTrackCount(), 4);

  bool sawMusic = false;
  std::vector<std::pair<uint32_t, int>> fade;
  std::unique_ptr<platform::PeriodicTimer> watch;
  ScreenDriver driver(h);
  driver
      .Then(screens::kMainMenuTemplate,
            [&](ui::CMenuDialog& menu) {
              sawMusic = device->IsReserved(0) && device->IsPlaying(0) && Zic_TrackA().status == ZIC_ON;
              // From here every volume step of the music is seen with its time.
              watch = std::make_unique<platform::PeriodicTimer>(1, [&] {
                const int v = Zic_TrackA().volume;
                if (fade.empty() || fade.back().second != v) fade.emplace_back(platform::TickCount(), v);
              });
              driver.ClickOn(screens::mainmenu::kSolo)(menu);
            })
      .Then(screens::kSoloMenuTemplate, driver.ClickOn(screens::solomenu::kCustomGames))
      .Then(screens::kCustomGamesTemplate, driver.DoubleClickRow("Coast.ter"));
  ASSERT_TRUE(h.PumpFrames(5, 3000));
  watch.reset();
  EXPECT_TRUE(driver.Done());
  EXPECT_TRUE(sawMusic) << "music 1 on channel 0 under the main menu";
  EXPECT_TRUE(h.Showed("front-end music 1 started"));
  EXPECT_TRUE(h.Showed("front-end music stopped"));
  EXPECT_FALSE(device->IsReserved(0)) << "the music's channel is released";

  // 127 (the start), then 31 steps down to 3, 1000 ms from the first step to the end.
  ASSERT_EQ(fade.size(), 32u);
  EXPECT_EQ(fade[1].second, 123);
  EXPECT_EQ(fade[31].second, 3);
  EXPECT_EQ(fade[31].first - fade[1].first, 31u * 1000 / 32 - 1000 / 32);
  EXPECT_EQ(h.Context().sound->GetDevice(), device) << "the effects' device stays";

  // The map plays a CD track (not the data track); its end brings another.
  EXPECT_EQ(CdTracksLogged(h), 1);
  CCdAudio* cd = h.Context().cd;
  EXPECT_TRUE(cd->IsPlaying());
  EXPECT_GE(cd->CurrentTrack(), 2);
  EXPECT_LE(cd->CurrentTrack(), 4);
  EXPECT_TRUE(h.PumpUntil([&] { return CdTracksLogged(h) == 2; }, 2000, 10));
  EXPECT_TRUE(cd->IsPlaying());

  // The options' Music is the CD's level: 127 x 100 >> 8 = 49.
  EXPECT_EQ(cd->GetVolume(), OptionVolume(127) * 65535 / 100 * 100 / 65535);
  CGameOptions options = h.State()->options;
  options.music = 255;
  h.Request(8, reinterpret_cast<intptr_t>(&options));
  h.Pump(2);
  EXPECT_EQ(cd->GetVolume(), OptionVolume(255) * 65535 / 100 * 100 / 65535);
  // The victory and defeat videos come in silence.
  h.Window()->ShowDefeat();
  EXPECT_EQ(cd->GetVolume(), 0);
  EXPECT_FALSE(cd->IsPlaying());
}

}  // namespace
