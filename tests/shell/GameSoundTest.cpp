// The world's voices over the voice player, and the ambience reading a
// world's terrain and season.
#include <gtest/gtest.h>

#include <set>

#include "media/AmbientSound.h"
#include "media/VoicePlayer.h"
#include "shell/ShellGlobals.h"
#include "shell/game/WorldSound.h"
#include "tests/media/SoundClientFixture.h"
#include "world/TerrainMap.h"

namespace {

// Gives the base fixture's sound manager a shell context of its own and installs it. The world
// sound classes take no manager as an argument; what they reach of the shell is steered through
// the fields of shell_.
class GameSoundTest : public SoundClientFixture {
 protected:
  void SetUp() override {
    SoundClientFixture::SetUp();
    shell_.sound = manager_.get();
    previous_ = SetShellContext(&shell_);
  }
  // Puts the earlier context back, because shell_ dies with the fixture and must not stay
  // installed.
  void TearDown() override { SetShellContext(previous_); }

  // Names of the channels playing now.
  std::set<std::string> Playing() {
    // A set, so a sample that sounds on two channels counts once and the channel numbers do not
    // matter.
    std::set<std::string> names;
    for (int ch = 0; ch < CSoundDevice::kChannels; ++ch)
      if (device()->IsPlaying(ch)) names.insert(manager_->GetName(ch));
    return names;
  }

  ShellContext shell_;
  ShellContext* previous_ = nullptr;
};

TEST_F(GameSoundTest, VoicesPlayAtPrioritySevenWithTheirLengthAsGuard) {
  CVoicePlayer voices(manager_.get());
  voices.SetFolder("SONS\\");
  WriteSample(voices.BuildName(7), 3000);
  CWorldVoices world;
  EXPECT_FALSE(world.SoundOn()) << "no voice player yet";
  shell_.voices = &voices;
  EXPECT_TRUE(world.SoundOn());

  // 99 differs from the expected guard, so the check proves that PlayAt wrote it. 3000 is divided
  // by 56 and rounded up: 3055 / 56 gives 54.
  uint8_t guard = 99;
  world.PlayAt(0, 0, 7, &guard, 3);
  EXPECT_EQ(guard, (3000 + 55) / 56);
  int channel = -1;
  for (int ch = 0; ch < CSoundDevice::kChannels; ++ch)
    if (device()->IsPlaying(ch)) channel = ch;
  ASSERT_GE(channel, 0);
  EXPECT_EQ(manager_->GetName(channel), voices.BuildName(7));
  EXPECT_EQ(manager_->GetPriority(channel), CWorldVoices::kVoicePriority);

  // The zero ends the list before the count of 4 does: the 7 behind it must not come up in twenty
  // draws.
  const int16_t list[] = {12, 40, 0, 7};
  for (int i = 0; i < 20; ++i) {
    const int pick = world.PickRandom(list, 4);
    EXPECT_TRUE(pick == 12 || pick == 40) << pick;
  }
  // Without a voice player the pick is 0. This also drops the pointer to the local player before
  // that goes out of scope.
  shell_.voices = nullptr;
  EXPECT_EQ(world.PickRandom(list, 4), 0);
}

TEST_F(GameSoundTest, AmbienceRowFollowsTheTerrainChannelAndTheSeason) {
  struct Case {
    int channel;  // magic channel filled
    int season;
    int row;  // ambience row heard
  };
  // Winter adds 4 to the row: forest goes from 0 to 4, sea from 1 to 5.
  const Case cases[] = {
      {1, 0, 0},  // forest
      {0, 0, 1},  // sea
      {1, 1, 4},  // forest in winter
      {0, 1, 5},  // sea in winter
  };
  const char* names[8] = {"FORET", "MER", "MARAIS", "MONT", "HFORET", "HMER", "HMARAIS", "HMONT"};
  for (const Case& c : cases) {
    CAmbientSound ambience(manager_.get());
    ambience.SetFolder("AMB\\");
    // All eight rows get a sample, so a wrong choice shows up under its own name and not as
    // silence.
    for (int row = 0; row < 8; ++row) {
      ambience.AddName(row, names[row]);
      WriteSample(ambience.BuildName(names[row], "KSA"), 4000);
    }
    CTerrainMap terrain(64, 64, 0, nullptr);
    terrain.SetSeason(c.season);
    for (int x = 0; x < terrain.GetMagicColumns(); ++x)
      for (int y = 0; y < terrain.GetMagicRows(); ++y) terrain.MagicLayer()->At(x, y).channel[size_t(c.channel)] = 255;
    CWorldAmbience world(terrain);
    EXPECT_EQ(world.IsWinter(), c.season != 0);
    clock_.Advance(3000);
    ambience.Update(32, 32, 40, &world);
    const std::set<std::string> playing = Playing();
    ASSERT_FALSE(playing.empty()) << "row " << c.row;
    EXPECT_EQ(playing, std::set<std::string>{ambience.BuildName(names[c.row], "KSA")}) << "row " << c.row;
    // The device outlives the case; a channel left playing would show up in the next case's set.
    for (int ch = 0; ch < CSoundDevice::kChannels; ++ch) device()->Stop(ch);
  }
}

}  // namespace
