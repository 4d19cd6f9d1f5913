// Sample sets, the voice player and the shared sound folder, over the null audio device.
#include <gtest/gtest.h>

#include <set>

#include "data/TypeTableSound.h"
#include "media/AmbientSound.h"
#include "media/SoundSet.h"
#include "media/VoicePlayer.h"
#include "tests/media/SoundClientFixture.h"

namespace {

// Building a name needs no manager, hence the nullptr. The result is _N, the folder and the name;
// the extension is added only where the name has none.
TEST(SoundSetNames, BuildNameAddsPrefixAndMissingExtension) {
  const struct {
    const char *folder, *name, *built;
  } cases[] = {
      {"SONS\\", "VENT01", "_NSONS\\VENT01.KSA"},
      {"SONS\\", "VENT01.WAV", "_NSONS\\VENT01.WAV"},
      {"", "OISEAU", "_NOISEAU.KSA"},
  };
  for (const auto& c : cases) {
    CSoundSet set(nullptr, 1);
    set.SetFolder(c.folder);
    EXPECT_EQ(set.BuildName(c.name, "KSA"), c.built);
  }
  CVoicePlayer voices(nullptr);
  voices.SetFolder("SONS\\");
  EXPECT_EQ(voices.BuildName(7), "_NSONS\\007.KSA");
  EXPECT_EQ(voices.BuildName(123), "_NSONS\\123.KSA");
}

TEST(SoundSetNames, RowsKeepEightNamesAndTenRows) {
  EXPECT_EQ(CSoundSet(nullptr, 12).RowCount(), 10);
  EXPECT_EQ(CSoundSet(nullptr, -1).RowCount(), 0);
  CSoundSet set(nullptr, 2);
  for (int i = 0; i < 9; ++i) set.AddName(1, "N" + std::to_string(i));
  set.AddName(2, "OUT");
  set.AddName(-1, "OUT");
  set.AddName(0, "");
  EXPECT_EQ(set.NameCount(0), 0);
  EXPECT_EQ(set.NameCount(1), 8);
  EXPECT_STREQ(set.GetName(1, 7), "N7");  // the ninth was ignored
  EXPECT_EQ(set.GetName(1, 8), nullptr);
  EXPECT_EQ(set.GetName(0, 0), nullptr);
  EXPECT_EQ(set.GetName(2, 0), nullptr);
  EXPECT_EQ(set.GetName(1, -1), nullptr);
  // Nothing to play, or nothing to play it with.
  EXPECT_EQ(set.PlayRandom(100, 0), -1);
  EXPECT_EQ(set.PlayRandomAt(100, 0, 0, 5), -1);
  EXPECT_EQ(set.Play(100, 1, 0), -1);
}

TEST(SoundSetNames, OrderIndexAnswersAsTheTypeDatabase) {
  const struct {
    const char* name;
    int index;
  } cases[] = {{"reparer", 6}, {"NULL_ORDRE", 0}, {"Move_To", 1}, {"GARDER", 9}, {"DETRUIR", 0}, {"", 0}};
  for (const auto& c : cases) EXPECT_EQ(Sound_OrderIndex(c.name), c.index) << c.name;
  // Names and indexes 0 to 9 must agree with the type database. Index 0 also answers an unknown
  // name, so a caller cannot tell that from NULL_ORDRE.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Sound_OrderIndex(typedb::OrderSoundName(i)), i);
}

TEST(SoundSetNames, FolderReachesRegisteredObjectsAndMusic) {
  CAmbientSound ambience(nullptr);
  CVoicePlayer voices(nullptr);
  // The registered pair is global and outlives a test, so it is cleared first. It is cleared again
  // at the end because ambience and voices are locals, and their pointers would be left dangling.
  Sound_Register(nullptr, nullptr);
  Sound_SetFolder("A\\");  // nothing registered: only the music folder
  EXPECT_EQ(Sound_GetFolder(), "A\\");
  EXPECT_EQ(ambience.GetFolder(), "");

  Sound_Register(&ambience, &voices);
  CAmbientSoundSink sink(ambience);
  // The sink wraps only the ambience, yet the folder set through it must reach the voices and the
  // shared folder too.
  sink.SetFolder("SONS\\");  // as the type database hands over "REP:"
  EXPECT_EQ(ambience.GetFolder(), "SONS\\");
  EXPECT_EQ(voices.GetFolder(), "SONS\\");
  EXPECT_EQ(Sound_GetFolder(), "SONS\\");
  sink.AddName(3, "VENT02");
  sink.SetRowGain(1, 0.5f);
  EXPECT_EQ(sink.RowCount(), 8);
  EXPECT_STREQ(ambience.GetName(3, 0), "VENT02");
  EXPECT_FLOAT_EQ(ambience.GetRowGain(1), 0.5f);
  Sound_Register(nullptr, nullptr);
  Sound_SetFolder("");
}

class SoundSetTest : public SoundClientFixture {};

TEST_F(SoundSetTest, RandomPickPlaysOneNameOfTheRow) {
  const char* names[] = {"VENT01", "VENT02", "OISEAU01"};
  CSoundSet set(manager_.get(), 3);
  set.SetFolder("SONS\\");
  for (const char* n : names) {
    set.AddName(2, n);
    WriteSample(set.BuildName(n, "KSA"), 100);
  }
  // The fixed seed makes the 40 draws repeatable, so expecting all three names cannot fail now and
  // then by chance.
  set.Seed(7);
  std::set<std::string> heard;
  for (int i = 0; i < 40; ++i) {
    // Odd rounds play by position, even ones directly. The point {3, 4} is near enough to stay
    // centred, so the same pan check serves both.
    const int ch = i % 2 ? set.PlayRandomAt(100, 3, 4, 2) : set.PlayRandom(100, 2);
    ASSERT_GE(ch, 0);
    EXPECT_EQ(manager_->GetPriority(ch), CSoundSet::kPriority);
    EXPECT_EQ(device()->GetPan(ch), 0);
    heard.insert(manager_->GetName(ch));
    device()->Stop(ch);
  }
  EXPECT_EQ(heard.size(), 3u);
  for (const char* n : names) EXPECT_EQ(heard.count(set.BuildName(n, "KSA")), 1u) << n;
  // Out of range or a missing sample: nothing.
  EXPECT_EQ(set.PlayAt(100, 0, 0, 2, 3), -1);
  set.AddName(1, "ABSENT");
  EXPECT_EQ(set.Play(100, 1, 0), -1);
}

TEST_F(SoundSetTest, VoiceOutsideOneTo999PlaysNothing) {
  // Both files exist, so the -1 for 0 and 1000 comes from the range check and not from a missing
  // sample. The length starts at 99 to show that a refusal sets it to 0.
  WriteSample("_N000.KSA", 100);
  WriteSample("_N1000.KSA", 100);
  CVoicePlayer voices(manager_.get());
  for (int number : {0, 1000, -1}) {
    uint8_t length = 99;
    EXPECT_EQ(voices.PlayAt(0, 0, number, &length, 5), -1) << number;
    EXPECT_EQ(length, 0) << number;
    EXPECT_EQ(voices.Play(number, 100, 5), -1) << number;
  }
  for (int ch = 0; ch < CSoundDevice::kChannels; ++ch) EXPECT_EQ(device()->GetChannel(ch), nullptr);
  CVoicePlayer mute(nullptr);
  uint8_t length = 99;
  EXPECT_EQ(mute.PlayAt(0, 0, 5, &length, 5), -1);
  EXPECT_EQ(length, 0);
}

TEST_F(SoundSetTest, VoiceLengthInUnitsOf56MsCappedAt255) {
  // Adding 55 before the division rounds a started unit up: 100 ms is about 1.8 units and gives 2.
  const struct {
    int number;
    uint32_t ms;
    uint8_t length;
  } cases[] = {
      {1, 3000, 54},    // (3000 + 55) / 56
      {2, 100, 2},      // (100 + 55) / 56
      {3, 15000, 255},  // 268 units would wrap to 12
  };
  CVoicePlayer voices(manager_.get());
  voices.SetFolder("SONS\\");
  for (const auto& c : cases) WriteSample(voices.BuildName(c.number), c.ms);
  for (const auto& c : cases) {
    uint8_t length = 0;
    const int ch = voices.PlayAt(3, 4, c.number, &length, 6);
    ASSERT_GE(ch, 0) << c.number;
    EXPECT_EQ(length, c.length) << c.number;
    EXPECT_EQ(manager_->GetPriority(ch), 6);
    EXPECT_TRUE(device()->IsPlaying(ch));
  }
  EXPECT_GE(voices.PlayAt(0, 0, 1, nullptr, 6), 0);  // the length is optional
}

TEST_F(SoundSetTest, VoiceVolumeScalesTheRequest) {
  CVoicePlayer voices(manager_.get());
  WriteSample(voices.BuildName(9), 100);
  // The request is scaled by the clamped volume, then turned into 50 units per percent: 50 * 50 /
  // 100 = 25 gives (25 - 100) * 50 = -3750, and 80 at full volume gives -1000. At volume 0 a
  // channel is still returned.
  const struct {
    int set, clamped, request, attenuation;
  } cases[] = {{50, 50, 50, -3750}, {150, 100, 80, -1000}, {-5, 0, 100, -5000}};
  for (const auto& c : cases) {
    voices.SetVolume(c.set);
    EXPECT_EQ(voices.GetVolume(), c.clamped);
    const int ch = voices.Play(9, c.request, 5);
    ASSERT_GE(ch, 0);
    EXPECT_EQ(device()->GetVolume(ch), c.attenuation) << c.set;
    EXPECT_EQ(device()->GetPan(ch), 0);
  }
}

TEST(VoicePick, PickRandomTakesOnlyLeadingNumbers) {
  CVoicePlayer voices(nullptr);
  voices.Seed(3);
  // The first 0 ends the list, so 7 is never drawn even with a count of 4. A result of 0 means
  // nothing to pick, which fits the player, since it refuses voice 0.
  const uint16_t list[] = {12, 40, 0, 7};
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) seen.insert(voices.PickRandom(list, 4));
  EXPECT_EQ(seen, (std::set<int>{12, 40}));
  EXPECT_EQ(voices.PickRandom(list, 1), 12);
  EXPECT_EQ(voices.PickRandom(list, 0), 0);
  EXPECT_EQ(voices.PickRandom(list + 2, 2), 0);
  EXPECT_EQ(voices.PickRandom(nullptr, 4), 0);
}

}  // namespace
