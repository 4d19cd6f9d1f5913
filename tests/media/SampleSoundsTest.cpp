// The sample data set: every sound name the sample type database builds is in
// archive 0 and loads in the sound manager.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/TypeTable.h"
#include "data/Vaultix.h"
#include "media/SoundManager.h"
#include "platform/Clock.h"
#include "tests/support/SampleSet.h"
#include "tools/sample/SampleCatalog.h"

namespace {

// Lists the sounds that the sample set's Creature.cfg leads to and loads each from archive 0
// through a sound manager on the null backend. The manual clock and the backend are installed for
// the whole process, so the test sets them back itself at the end.
TEST(SampleSounds, EverySoundNameLoadsFromArchiveZero) {
  const std::filesystem::path set = testsupport::SampleSet();
  ASSERT_FALSE(set.empty());

  CTypeTable types(set / "System" / "Creature.cfg");
  types.Parse();
  const auto sounds = sample::ListSampleSounds(types);
  ASSERT_FALSE(sounds.empty());
  CVaultix archive(kVaultixVersion);
  ASSERT_EQ(archive.OpenArchive(set / "ORLO00.BIG"), kVaultixOk);

  platform::ManualClock clock(0);
  platform::Clock* previous = platform::InstallClock(&clock);
  platform::SetAudioBackend(platform::AudioBackend::Null);
  {
    // The inner block destroys the manager, and its device, before the clock and backend are
    // changed back.
    CSoundManager m;
    m.SetSampleSource(ArchiveSamples(&archive));
    ASSERT_TRUE(m.Open(nullptr));
    for (const auto& s : sounds) {
      const int ch = m.LoadSample(s.file);
      EXPECT_GE(ch, 0) << s.file << " (" << s.purpose << ")";
      if (ch < 0) continue;
      EXPECT_GT(m.GetDevice()->GetLengthMs(ch), 50u) << s.file;
      // The device has 16 channels, so each is given back before the next load.
      m.GetDevice()->ReleaseChannel(ch);
    }
  }
  platform::SetAudioBackend(platform::AudioBackend::Auto);
  platform::InstallClock(previous);
}

}  // namespace
