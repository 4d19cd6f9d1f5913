/*
 * Checks that a name can be held by one guard at a time, within a process and across processes,
 * and that it is free again after a release, a destructor or a killed holder. Each name maps to a
 * lock file in the configuration directory, so the redirected directory must exist before the
 * first guard is made.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "platform/SingleInstance.h"
#include "tests/support/TempDir.h"

namespace {

using platform::SingleInstance;
using State = SingleInstance::State;

TEST(SingleInstance, SecondHolderRefusedUntilFirstReleases) {
  testsupport::ScopedConfigDir config;
  SingleInstance first("ORLO_SEM");
  ASSERT_EQ(first.GetState(), State::Held) << first.Error();
  SingleInstance second("ORLO_SEM");
  EXPECT_EQ(second.GetState(), State::AlreadyRunning);
  SingleInstance other("ORLO_SEM2");
  EXPECT_TRUE(other.Held()) << "names are independent";
  first.Release();
  EXPECT_EQ(first.GetState(), State::Released);
  SingleInstance third("ORLO_SEM");
  EXPECT_TRUE(third.Held()) << third.Error();
}

TEST(SingleInstance, DestructorReleases) {
  testsupport::ScopedConfigDir config;
  {
    SingleInstance first("x");
    ASSERT_TRUE(first.Held());
  }
  SingleInstance again("x");
  EXPECT_TRUE(again.Held());
}

TEST(SingleInstance, KilledHolderDoesNotBlockTheNextStart) {
  testsupport::ScopedConfigDir config;
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  // Only the death of a whole process shows that the name comes free when neither Release nor the
  // destructor runs.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ready[0]);
    SingleInstance held("crashy");
    char c = held.Held() ? 'y' : 'n';
    // The byte tells the parent that the child has already tried to take the name; without it the
    // parent could get there first. _exit skips the exit handlers inherited from the test program.
    if (write(ready[1], &c, 1) != 1) _exit(2);
    for (;;) pause();  // holds until killed, never releases
  }
  // With the parent's write end closed, read returns 0 if the child dies early instead of blocking
  // for good.
  close(ready[1]);
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  close(ready[0]);
  ASSERT_EQ(c, 'y');
  {
    SingleInstance whileAlive("crashy");
    EXPECT_EQ(whileAlive.GetState(), State::AlreadyRunning);
  }
  kill(child, SIGKILL);
  int status = 0;
  // kill merely sends the signal. Waiting makes sure the child is gone before the name is tried
  // again.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  SingleInstance afterCrash("crashy");
  EXPECT_TRUE(afterCrash.Held()) << afterCrash.Error();
}

TEST(SingleInstance, NamesBecomePlainDistinctFileNames) {
  testsupport::ScopedConfigDir config;
  // Chosen to collide if odd characters were simply replaced or letter case were dropped: "a b"
  // with "a_b", the two spellings of Global, "orlo" with "ORLO".
  const char* names[] = {"a b",         "a_b",  "a%20b", "../../etc/passwd", "..", ".", "Global\\ORLO",
                         "Global/ORLO", "orlo", "ORLO"};
  std::set<std::string> files;
  for (const char* n : names) {
    auto f = SingleInstance::LockFileFor(n);
    EXPECT_EQ(f.parent_path(), config.path() / "locks") << n;
    EXPECT_EQ(f.filename().string().find('/'), std::string::npos);
    EXPECT_NE(f.filename().string()[0], '.') << n;
    files.insert(f.filename().string());
    SingleInstance g(n);
    EXPECT_TRUE(g.Held()) << n << ": " << g.Error();
  }
  // The set drops duplicates, so ten names must give ten files.
  EXPECT_EQ(files.size(), std::size(names));
}

TEST(SingleInstance, LongNamesStayDistinct) {
  testsupport::ScopedConfigDir config;
  // The names differ in their last character alone, so cutting them to a fixed length would give
  // both the same file.
  std::string a(1000, 'q'), b(1000, 'q');
  b.back() = 'r';
  auto fa = SingleInstance::LockFileFor(a), fb = SingleInstance::LockFileFor(b);
  EXPECT_NE(fa, fb);
  EXPECT_LT(fa.filename().string().size(), 255u);
  SingleInstance ga(a), gb(b);
  EXPECT_TRUE(ga.Held());
  EXPECT_TRUE(gb.Held());
}

TEST(SingleInstance, EmptyNameFails) {
  testsupport::ScopedConfigDir config;
  SingleInstance g("");
  EXPECT_EQ(g.GetState(), State::Failed);
  EXPECT_FALSE(g.Error().empty());
}

}  // namespace
