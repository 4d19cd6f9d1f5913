/*
 * Takes one child process object through a program that is killed, then through one that ends by
 * itself, and checks what line reading and waiting report each time.
 */
#include <gtest/gtest.h>

#include "platform/ChildProcess.h"

namespace {

TEST(NetChildProcess, ReadsLinesAndCanBeKilled) {
  platform::ChildProcess child;
  // exec puts sleep in the shell's own process, so the kill below ends the sleeper too.
  ASSERT_TRUE(child.Start("sh", {"-c", "echo first; printf 'second\\nthird'; echo; exec sleep 30"})) << child.Error();
  EXPECT_EQ(child.ReadLine(5000), "first");
  EXPECT_EQ(child.ReadLine(5000), "second");
  EXPECT_EQ(child.ReadLine(5000), "third");
  EXPECT_FALSE(child.ReadLine(20).has_value()) << "nothing more yet";
  child.Kill();
  EXPECT_EQ(child.Wait(), -1) << "ended by a signal";
  EXPECT_FALSE(child.Running());

  ASSERT_TRUE(child.Start("sh", {"-c", "echo done; exit 4"}));
  EXPECT_EQ(child.ReadLine(5000), "done");
  EXPECT_FALSE(child.ReadLine(5000).has_value()) << "the end of its output";
  EXPECT_EQ(child.Wait(), 4);

  platform::ChildProcess missing;
  EXPECT_FALSE(missing.Start("no-such-program-orlo", {}));
  EXPECT_FALSE(missing.Error().empty());
}

}  // namespace
