// Saved games through the runner: saving changes nothing in the run, two
// runs from one save agree, and a save written at once after loading is
// the loaded file again.
#include <gtest/gtest.h>

#include "platform/File.h"
#include "tests/sim/SaveDifference.h"
#include "tests/sim/SimFixture.h"
#include "tools/sim/SimShot.h"

namespace {

using simtest::FirstDifference;
using simtest::Lines;
using simtest::RunSim;
using simtest::SimFixture;

// A macro and not a function, because GTEST_SKIP returns from the function it stands in: it has to
// be written directly in the test body, after the fixture it asks. The reason lives only inside
// the if, so the name stays free for the test.
#define SKIP_UNLESS_THE_WORLD_SAVES(f) \
  if (const std::string why = simtest::WhyNoSavedRuns(f); !why.empty()) GTEST_SKIP() << why

// Each line gives frame, object, code, target, x and y. The third names object 900, which the
// world lacks, so a run passing frame 3 must report it; the fourth waits until frame 24, after the
// saves made at frame 15. The write is checked with EXPECT because ASSERT cannot be used in a
// function that returns a value.
std::filesystem::path WriteOrders(const SimFixture& f) {
  const auto orders = f.File("orders.txt");
  EXPECT_TRUE(platform::WriteWholeFile(orders, std::string("2 0 1 -1 44 40\n"
                                                           "2 1 1 -1 16 12\n"
                                                           "3 900 1 -1 4 4\n"
                                                           "24 2 1 -1 30 30\n")));
  return orders;
}

TEST(SimSave, SavingChangesNothingInTheRun) {
  SimFixture f;
  SKIP_UNLESS_THE_WORLD_SAVES(f);
  auto plain = f.Options(30, 5);
  plain.orders = WriteOrders(f);
  auto saving = plain;
  // Covers both ends of the run and one frame twice. The two saves at 15 must match byte for byte,
  // which shows that writing the first left the world as it was for the second.
  saving.saves = {{0, f.File("a.sav")}, {15, f.File("b.sav")}, {15, f.File("c.sav")}, {30, f.File("d.sav")}};
  const auto a = RunSim(plain);
  const auto b = RunSim(saving);
  ASSERT_EQ(b.status, sim::kExitOk) << b.err;
  EXPECT_EQ(a.out, b.out);
  std::vector<uint8_t> first, second;
  ASSERT_TRUE(platform::ReadWholeFile(f.File("b.sav"), first));
  ASSERT_TRUE(platform::ReadWholeFile(f.File("c.sav"), second));
  EXPECT_EQ(first, second);
  for (const char* name : {"a.sav", "d.sav"}) EXPECT_TRUE(std::filesystem::exists(f.File(name))) << name;
}

TEST(SimSave, TwoRunsFromOneSavePrintIdenticalLines) {
  SimFixture f;
  SKIP_UNLESS_THE_WORLD_SAVES(f);
  auto o = f.Options(30, 5);
  o.orders = WriteOrders(f);
  o.saves = {{15, f.File("mid.sav")}};
  const auto whole = RunSim(o);
  ASSERT_EQ(whole.status, sim::kExitOk) << whole.err;
  // The 3 between the colons is the line in the orders file, which has no heading line to shift
  // the count.
  EXPECT_NE(whole.err.find(":3: frame 3: no object 900"), std::string::npos) << whole.err;

  // The frames asked for are counted on top of the save's own: 15 more from frame 15 end at 30,
  // where the whole run ended.
  auto fromSave = f.Options(15, 5);
  fromSave.map = f.File("mid.sav");
  fromSave.orders = o.orders;
  fromSave.seed = 77;  // a saved game keeps its own generator
  fromSave.seedGiven = true;
  const auto first = RunSim(fromSave);
  const auto second = RunSim(fromSave);
  ASSERT_EQ(first.status, sim::kExitOk) << first.err;
  EXPECT_EQ(first.out, second.out);
  // The count goes on from the save; the orders of passed frames are not given again.
  const auto lines = Lines(first.out);
  // A hash every 5 frames gives 15, 20, 25 and 30, and the final line makes five.
  ASSERT_EQ(lines.size(), 5u) << first.out;
  EXPECT_EQ(lines.front().rfind("frame 15 hash ", 0), 0u);
  EXPECT_EQ(lines.back().rfind("final frame 30 hash ", 0), 0u);
  EXPECT_EQ(first.err.find("no object 900"), std::string::npos) << first.err;
  EXPECT_NE(first.err.find("keeps its own generator"), std::string::npos) << first.err;
}

TEST(SimSave, SaveWrittenAtOnceAfterLoadingIsTheLoadedFile) {
  SimFixture f;
  SKIP_UNLESS_THE_WORLD_SAVES(f);
  struct Case {
    int64_t frame;
    bool network, drawn;
    const char* what;
  };
  const Case cases[] = {
      {26, false, false, "a walker between two cells, seeing from the one it left"},
      {21, false, false, "single player"},
      {21, true, false, "through the fake session"},
      {9, false, true, "drawn every frame: fog edges worked out"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto o = f.Options(c.frame, 7);
    o.orders = WriteOrders(f);
    o.fakeNetwork = c.network;
    o.saves = {{c.frame, f.File("end.sav")}};
    if (c.drawn) {
      o.preparePictures = true;
      o.onFrame = [](CGameMap& world, int64_t) { EXPECT_TRUE(sim::DrawFrame(world)); };
    }
    ASSERT_EQ(RunSim(o).status, sim::kExitOk);
    // With no frames to run, the count stays at the loaded frame, so the save asked for at that
    // same number is written before anything moves.
    auto again = f.Options(0, 7);
    again.map = f.File("end.sav");
    again.fakeNetwork = c.network;
    again.saves = {{c.frame, f.File("again.sav")}};
    const auto r = RunSim(again);
    ASSERT_EQ(r.status, sim::kExitOk) << r.err;
    // The loaded frame prints a hash line only when it is a multiple of 7, and the final line
    // always follows: 21 gives two lines, 26 and 9 give one.
    EXPECT_EQ(Lines(r.out).size(), c.frame % 7 == 0 ? 2u : 1u) << r.out;
    std::vector<uint8_t> loaded, written;
    ASSERT_TRUE(platform::ReadWholeFile(f.File("end.sav"), loaded));
    ASSERT_TRUE(platform::ReadWholeFile(f.File("again.sav"), written));
    EXPECT_EQ(loaded.size(), written.size());
    EXPECT_EQ(FirstDifference(loaded, written), -1) << simtest::DescribeDifference(loaded, written);
  }
}

TEST(SimSave, UnwritableSaveIsOneLineAndStatusOne) {
  SimFixture f;
  SKIP_UNLESS_THE_WORLD_SAVES(f);
  auto o = f.Options(4);
  // The folder is never created, so the save due at frame 2 fails part-way through a run of four
  // frames.
  const auto target = f.File("no-such-folder") / "x.sav";
  o.saves = {{2, target}};
  const auto r = RunSim(o);
  EXPECT_EQ(r.status, sim::kExitFailed);
  // One line for the failure, the last; what loading warned of comes before.
  const auto lines = Lines(r.err);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().rfind("orlo-sim: " + target.string() + ": cannot write the saved game", 0), 0u) << r.err;
  for (size_t i = 0; i + 1 < lines.size(); ++i) EXPECT_EQ(lines[i].find(target.string()), std::string::npos) << r.err;
}

}  // namespace
