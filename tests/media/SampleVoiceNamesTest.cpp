// The sample data set: every voice and ambience name that the voice player
// and the ambience set build from the sample Creature.cfg is in archive 0.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/TypeTable.h"
#include "data/TypeTableSound.h"
#include "data/Vaultix.h"
#include "media/AmbientSound.h"
#include "media/SampleFile.h"
#include "media/SoundSet.h"
#include "media/VoicePlayer.h"
#include "platform/ProcessContext.h"
#include "tests/support/SampleSet.h"
#include "tools/sample/SampleCatalog.h"

namespace {

// Parses the sample Creature.cfg with an ambience set and a voice player registered, then builds
// their file names and opens each in archive 0. Both must be registered before Parse, since the
// folder and names checked later are those they hold after it. They are unregistered right after,
// being locals of this test.
TEST(SampleSounds, VoiceAndAmbienceNamesAreInArchiveZero) {
  const std::filesystem::path set = testsupport::SampleSet();
  ASSERT_FALSE(set.empty());
  platform::ContextScope scope(platform::CurrentContext());
  CAmbientSound ambience(nullptr);
  CVoicePlayer voices(nullptr);
  CAmbientSoundSink sink(ambience);
  typedb::SetAmbientSoundSink(&sink);
  Sound_Register(&ambience, &voices);

  CTypeTable types(set / "System" / "Creature.cfg");
  types.Parse();
  Sound_Register(nullptr, nullptr);
  ASSERT_FALSE(voices.GetFolder().empty());
  EXPECT_EQ(ambience.GetFolder(), voices.GetFolder());

  CVaultix archive(kVaultixVersion);
  ASSERT_EQ(archive.OpenArchive(set / "ORLO00.BIG"), kVaultixOk);
  const SampleFileFactory source = ArchiveSamples(&archive);
  // The factory is called for each name, so every check opens a fresh sample object.
  auto inArchive = [&](const std::string& name) { return source()->Open(name); };

  int voiceCount = 0;
  for (const auto& s : sample::ListSampleSounds(types)) {
    // Sounds numbered below 1 are not looked up by voice number.
    if (s.number < 1) continue;
    EXPECT_TRUE(inArchive(voices.BuildName(s.number))) << voices.BuildName(s.number) << " (" << s.purpose << ")";
    ++voiceCount;
  }
  // If no sound had a number, the loop would check nothing and still pass.
  EXPECT_GT(voiceCount, 0);
  for (int row = 0; row < CAmbientSound::kRows; ++row) {
    EXPECT_GT(ambience.NameCount(row), 0) << row;
    for (int col = 0; col < ambience.NameCount(row); ++col) {
      const std::string name = ambience.BuildName(ambience.GetName(row, col), "KSA");
      EXPECT_TRUE(inArchive(name)) << name << " row " << row;
    }
  }
  // The folder is set without any object, so it would outlast this test.
  Sound_SetFolder("");
}

}  // namespace
