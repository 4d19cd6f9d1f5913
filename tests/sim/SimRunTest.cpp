// The runner in-process: its exact lines, its errors, and runs that repeat.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <regex>
#include <sstream>

#include "platform/File.h"
#include "platform/MessageBox.h"
#include "platform/Settings.h"
#include "tests/sim/SimFixture.h"

namespace {

using simtest::Lines;
using simtest::RunSim;
using simtest::SimFixture;

// Pads to eight lowercase digits, the form of the hashes in the runner's lines: 0x1a2b becomes
// "00001a2b", so a computed hash can be compared with a printed line as text.
std::string Hex(uint32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "%08x", v);
  return text;
}

// The hash of the fixture map as a map start leaves it: loaded, every
// clan's sight set, the local player's start area seen, the seed given.
std::unique_ptr<CGameMap> StartWorld(const SimFixture& f, uint32_t seed, sim::SimInstall* install) {
  // The caller holds the install, so it can stay alive for as long as the world returned here.
  std::string error;
  EXPECT_TRUE(install->Load(f.Root(), &error)) << error;
  auto world = std::make_unique<CGameMap>(f.Map().string().c_str(), 0, nullptr, nullptr);
  // The map start's season lengths, then its sight.
  world->SetSeasonDefaults(14400, 14400);
  world->UpdateAllClansSight();
  world->RevealForClan(world->LocalPlayerClan());
  // Seeding comes last, so the generator's state at frame 0 follows from the seed alone, whatever
  // the steps above may have drawn from it.
  world->Random().Seed(seed);
  return world;
}

// Both the world and its install are gone when this returns, the world first. A run started
// afterwards can then load its own install; a run refuses to read types while another type table
// is alive.
uint32_t StartHash(const SimFixture& f, uint32_t seed) {
  sim::SimInstall install;
  return StartWorld(f, seed, &install)->ComputeStateHash();
}

TEST(SimRun, PrintsTheHashEveryKFramesAndAtTheEnd) {
  SimFixture f;
  const uint32_t start = StartHash(f, 1);
  struct Case {
    int64_t frames, every;
    std::vector<std::string> lead;  // the lines without their hashes
  };
  // A line is due at each multiple of `every` from 0 up to `frames`, then the final line. 5 frames
  // by 2 give 0, 2, 4 and a final 5; with 4 frames by 2 the last frame is a multiple too and is
  // printed twice, once plain and once as final.
  const Case cases[] = {
      {5, 2, {"frame 0", "frame 2", "frame 4", "final frame 5"}},
      {4, 2, {"frame 0", "frame 2", "frame 4", "final frame 4"}},
      {0, 100, {"frame 0", "final frame 0"}},
      {3, 100, {"frame 0", "final frame 3"}},
  };
  const std::regex shape(R"((final )?frame \d+ hash [0-9a-f]{8})");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    const auto r = RunSim(f.Options(c.frames, c.every));
    ASSERT_EQ(r.status, sim::kExitOk) << r.err;
    const auto lines = Lines(r.out);
    // Fatal on a mismatch, because the loop below indexes `c.lead` by the number of printed lines.
    ASSERT_EQ(lines.size(), c.lead.size()) << r.out;
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_TRUE(std::regex_match(lines[i], shape)) << lines[i];
      EXPECT_EQ(lines[i].substr(0, lines[i].find(" hash ")), c.lead[i]);
    }
    // Frame 0 is the map as loaded, with the run's seed.
    EXPECT_EQ(lines[0], "frame 0 hash " + Hex(start));
  }
}

TEST(SimRun, SeedGoesIntoTheGeneratorOfARunFromFrameZero) {
  SimFixture f;
  auto o = f.Options(0);
  o.seed = 99;
  const auto r = RunSim(o);
  ASSERT_EQ(r.status, sim::kExitOk) << r.err;
  // With no frame run, the first and the final line describe the same state and must carry the
  // same hash.
  EXPECT_EQ(r.out, "frame 0 hash " + Hex(StartHash(f, 99)) + "\nfinal frame 0 hash " + Hex(StartHash(f, 99)) + "\n");
  // Shows that the seed reaches the hash at all. If two seeds hashed alike, the check above would
  // pass even for a run that ignored `o.seed`.
  EXPECT_NE(StartHash(f, 99), StartHash(f, 1));
}

TEST(SimRun, TwoRunsPrintIdenticalLines) {
  SimFixture f;
  const auto orders = f.File("orders.txt");
  // Fields are frame, object, code, target, x and y, with -1 for none. The first two orders send
  // objects 0 and 1 to a place; the third gives object 2 the target 0 and no place.
  ASSERT_TRUE(platform::WriteWholeFile(orders, std::string("0 0 1 -1 40 40\n3 1 1 -1 12 12\n3 2 1 0 -1 -1\n")));
  for (bool network : {false, true}) {
    SCOPED_TRACE(network ? "through the fake session" : "single player");
    auto o = f.Options(40, 4);
    o.orders = orders;
    o.fakeNetwork = network;
    const auto first = RunSim(o);
    const auto second = RunSim(o);
    ASSERT_EQ(first.status, sim::kExitOk) << first.err;
    // 40 frames by 4 give eleven lines, for frames 0 to 40, and the final one. The two runs of one
    // mode are compared with each other, not single player with the fake session.
    EXPECT_EQ(Lines(first.out).size(), 12u);
    EXPECT_EQ(first.out, second.out);
  }
}

// A dump is the state the hash walks, written where the hash line is taken.
TEST(SimRun, DumpsTheStateTheHashWalks) {
  SimFixture f;
  auto o = f.Options(3, 1);
  o.dumps = {{0, f.File("at0.json")}, {3, f.File("at3.json")}};
  const auto r = RunSim(o);
  ASSERT_EQ(r.status, sim::kExitOk) << r.err;
  // Loaded only after the run has ended, since a living type table would make the run refuse its
  // own.
  sim::SimInstall install;
  std::ostringstream start;
  // The temporary world lives until the end of this statement, long enough for the dump to be
  // written into `start`.
  StartWorld(f, 1, &install)->DumpState(start);
  std::vector<uint8_t> bytes0, bytes3;
  ASSERT_TRUE(platform::ReadWholeFile(f.File("at0.json"), bytes0));
  ASSERT_TRUE(platform::ReadWholeFile(f.File("at3.json"), bytes3));
  const std::string at0(bytes0.begin(), bytes0.end()), at3(bytes3.begin(), bytes3.end());
  EXPECT_EQ(at0, start.str());
  // Guards against a dump that writes the starting state whatever frame it was asked for.
  EXPECT_NE(at3, at0);
  EXPECT_EQ(at3.rfind("{", 0), 0u) << "a JSON object";
}

TEST(SimRun, EveryFrameIsTheOneAboutToRun) {
  SimFixture f;
  auto o = f.Options(6, 3);
  std::vector<int64_t> seen;
  std::vector<int32_t> counters;
  o.onFrame = [&](CGameMap& world, int64_t frame) {
    seen.push_back(frame);
    counters.push_back(world.FrameCounter());
  };
  const auto r = RunSim(o);
  ASSERT_EQ(r.status, sim::kExitOk) << r.err;
  // Six frames give seven calls: the last comes with frame 6, the end of the run, which is not
  // itself run.
  EXPECT_EQ(seen, (std::vector<int64_t>{0, 1, 2, 3, 4, 5, 6}));
  // The world's own count agrees once its frame step advances it.
  if (counters.back() != CGameMap::kFirstFrame)
    for (size_t i = 0; i < counters.size(); ++i) EXPECT_EQ(counters[i], CGameMap::kFirstFrame + int32_t(i));
}

TEST(SimRun, OrderForAnAbsentObjectIsSkippedWithAWarning) {
  SimFixture f;
  const auto orders = f.File("orders.txt");
  ASSERT_TRUE(platform::WriteWholeFile(orders, std::string("# none\n2 900 1 -1 4 4\n2 0 1 901 -1 -1\n")));
  auto o = f.Options(4, 100);
  o.orders = orders;
  const auto r = RunSim(o);
  // A skipped order is only a warning; the run still ends well.
  EXPECT_EQ(r.status, sim::kExitOk);
  EXPECT_NE(r.err.find(orders.string() + ":2: frame 2: no object 900, order skipped\n"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(orders.string() + ":3: frame 2: no target 901, order skipped\n"), std::string::npos) << r.err;
}

TEST(SimRun, BadFilesGiveOneLineNamingThemAndStatusOne) {
  SimFixture f;
  const auto damaged = f.File("damaged.ter");
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(platform::ReadWholeFile(f.Map(), bytes));
  bytes.resize(bytes.size() / 2);
  ASSERT_TRUE(platform::WriteWholeFile(damaged, bytes));
  const auto junk = f.File("junk.ter");
  ASSERT_TRUE(platform::WriteWholeFile(junk, std::string("not a map at all")));
  const auto badOrders = f.File("bad-orders.txt");
  ASSERT_TRUE(platform::WriteWholeFile(badOrders, std::string("0 0 1 -1 4 4\n# fine\n3 0 one -1 4 4\n")));
  testsupport::TempDir emptyInstall;
  std::filesystem::create_directories(emptyInstall / "System");
  // With the System folder and this file in place, the error expected below is the one about the
  // tile tables.
  ASSERT_TRUE(platform::WriteWholeFile(emptyInstall / "System" / "Creature.cfg", std::string("\n")));

  // Copies of the fixture's install, each with one file missing or damaged.
  testsupport::TempDir noArchives, badPalette;
  for (const auto* dir : {&noArchives, &badPalette})
    std::filesystem::copy(f.Root(), dir->path(), std::filesystem::copy_options::recursive);
  std::filesystem::remove(noArchives / "ORLO00.BIG");
  ASSERT_TRUE(platform::WriteWholeFile(badPalette / "System" / "GamPal.pal", std::string("short")));

  struct Case {
    const char* name;
    std::function<void(sim::Options&)> change;
    std::string named;  // what the line must contain
  };
  const Case cases[] = {
      {"missing map", [&](sim::Options& o) { o.map = f.File("none.ter"); }, f.File("none.ter").string()},
      {"damaged map", [&](sim::Options& o) { o.map = damaged; }, damaged.string()},
      {"not a map", [&](sim::Options& o) { o.map = junk; }, junk.string()},
      {"missing install", [&](sim::Options& o) { o.install = f.File("nowhere"); }, f.File("nowhere").string()},
      {"install without tile tables", [&](sim::Options& o) { o.install = emptyInstall.path(); },
       emptyInstall.path().string() + ": the install has no System\\IndexTable.bin"},
      {"install without archives", [&](sim::Options& o) { o.install = noArchives.path(); },
       noArchives.path().string() + ": the install has no ORLO00.BIG"},
      {"install with a damaged palette", [&](sim::Options& o) { o.install = badPalette.path(); },
       badPalette.path().string() + ": "},
      {"missing orders", [&](sim::Options& o) { o.orders = f.File("none.txt"); }, f.File("none.txt").string()},
      {"malformed orders", [&](sim::Options& o) { o.orders = badOrders; }, badOrders.string() + ":3: bad order code"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto o = f.Options(5);
    c.change(o);
    const auto r = RunSim(o);
    EXPECT_EQ(r.status, sim::kExitFailed);
    // Nothing on the output means that each of these errors is found before the hash of frame 0 is
    // printed.
    EXPECT_EQ(r.out, "");
    ASSERT_EQ(Lines(r.err).size(), 1u) << r.err;
    EXPECT_EQ(r.err.rfind("orlo-sim: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
  }
}

TEST(SimRun, InstallDefaultsToTheRegisteredFolder) {
  SimFixture f;
  testsupport::ScopedConfigDir config;
  auto o = f.Options(2);
  o.install.clear();
  const auto none = RunSim(o);
  EXPECT_EQ(none.status, sim::kExitFailed);
  EXPECT_NE(none.err.find("no install folder is registered"), std::string::npos) << none.err;
  ASSERT_TRUE(platform::Registry::SetString(platform::kAppPathKey, "Path", f.Root().string()));
  const auto registered = RunSim(o);
  EXPECT_EQ(registered.status, sim::kExitOk) << registered.err;
  // The registered folder must lead to the same hashes as the same folder given in the options.
  EXPECT_EQ(registered.out, RunSim(f.Options(2)).out);
}

TEST(SimRun, SavesAndShotsOutsideTheRunAreReported) {
  SimFixture f;
  auto o = f.Options(3);
  // Frame 7 lies past the end of a run of 3 frames. That is reported on the error stream, but the
  // status stays good and no file appears.
  o.saves.push_back({7, f.File("late.sav")});
  const auto r = RunSim(o);
  EXPECT_EQ(r.status, sim::kExitOk);
  EXPECT_NE(r.err.find("late.sav: frame 7 is not run (frames 0 to 3), nothing written"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(f.File("late.sav")));
}

}  // namespace

namespace {

// A second type table read beside a living one lacks the object tables: the
// run must refuse rather than run a world without its buildings.
TEST(SimRun, RefusesToReadTypesBesideALivingTypeTable) {
  SimFixture f;
  // Nothing here reads `other`; it only has to stay alive while the run tries to load its install.
  testsupport::WorldInstall other;
  const auto r = RunSim(f.Options(2));
  EXPECT_EQ(r.status, sim::kExitFailed);
  ASSERT_EQ(Lines(r.err).size(), 1u) << r.err;
  EXPECT_NE(r.err.find(f.Root().string() + ": cannot read its types while another type table is alive"),
            std::string::npos)
      << r.err;
}

}  // namespace

namespace {

TEST(SimRun, OptionsOutsideTheCommandLineLimitsAreRefused) {
  SimFixture f;
  // A negative frame count, a zero step and a negative step. These give the usage status, unlike
  // bad files, which give the failed one.
  for (auto [frames, every] : {std::pair<int64_t, int64_t>{-1, 1}, {5, 0}, {5, -3}}) {
    auto o = f.Options(frames, every);
    const auto r = RunSim(o);
    EXPECT_EQ(r.status, sim::kExitUsage);
    EXPECT_EQ(r.out, "");
  }
}

// A fatal error in the world asks the program to end: the run stops there
// and fails, rather than printing hashes of a world that gave up.
TEST(SimRun, WorldAskingToEndFailsTheRun) {
  SimFixture f;
  auto o = f.Options(6, 1);
  o.onFrame = [](CGameMap&, int64_t frame) {
    if (frame == 2) platform::RequestExit();
  };
  const auto r = RunSim(o);
  EXPECT_EQ(r.status, sim::kExitFailed);
  // Frames 0, 1 and 2 have their lines; the request made at frame 2 stops the run before frame 3,
  // and no final line follows.
  EXPECT_EQ(Lines(r.out).size(), 3u) << r.out;
  EXPECT_NE(r.err.find("the world asked to end during frame 2"), std::string::npos) << r.err;
  // The request is visible outside the run, so one left standing could end a later run in the same
  // process.
  EXPECT_FALSE(platform::IsExitRequested());  // the request was the run's own
}

}  // namespace
