// The sample data set: every sound name the sample type database builds is in
// archive 0 and loads in the sound manager.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "data/TypeTable.h"
#include "data/Vaultix.h"
#include "media/SoundManager.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "tests/support/TempDir.h"
#include "tools/sample/SampleCatalog.h"

namespace {

std::filesystem::path Builder() {
  const char* bin = std::getenv("ORLO_BIN_DIR");
  return (bin ? std::filesystem::path(bin) : platform::ProgramDirectory()) / "orlo-sample";
}

TEST(SampleSounds, EverySoundNameLoadsFromArchiveZero) {
  if (!std::filesystem::exists(Builder())) GTEST_SKIP() << "orlo-sample is not built";
  testsupport::ScopedConfigDir config;  // the builder registers the set: keep that out of the user's settings
  testsupport::TempDir dir;
  const std::string tool = Builder().string(), out = (dir / "set").string();
  pid_t pid = fork();
  if (pid == 0) {
    if (freopen("/dev/null", "w", stdout) == nullptr) _exit(126);
    execl(tool.c_str(), tool.c_str(), out.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  CTypeTable types(dir / "set" / "System" / "Creature.cfg");
  types.Parse();
  const auto sounds = sample::ListSampleSounds(types);
  ASSERT_FALSE(sounds.empty());
  CVaultix archive(kVaultixVersion);
  ASSERT_EQ(archive.OpenArchive(dir / "set" / "ORLO00.BIG"), kVaultixOk);

  platform::ManualClock clock(0);
  platform::Clock* previous = platform::InstallClock(&clock);
  platform::SetAudioBackend(platform::AudioBackend::Null);
  {
    CSoundManager m;
    m.SetSampleSource(ArchiveSamples(&archive));
    ASSERT_TRUE(m.Open(nullptr));
    for (const auto& s : sounds) {
      const int ch = m.LoadSample(s.file);
      EXPECT_GE(ch, 0) << s.file << " (" << s.purpose << ")";
      if (ch < 0) continue;
      EXPECT_GT(m.GetDevice()->GetLengthMs(ch), 50u) << s.file;
      m.GetDevice()->ReleaseChannel(ch);
    }
  }
  platform::SetAudioBackend(platform::AudioBackend::Auto);
  platform::InstallClock(previous);
}

}  // namespace
