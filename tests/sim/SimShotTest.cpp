// Pictures of a run: drawn as the map tool draws a map, they leave the run
// as it was, whether a few frames or every frame is drawn.
#include <gtest/gtest.h>

#include "platform/video/Tga.h"
#include "tests/sim/SimFixture.h"
#include "tools/sim/SimShot.h"

namespace {

using simtest::Lines;
using simtest::RunSim;
using simtest::SimFixture;

bool CannotDraw(const simtest::RunResult& r) { return r.err.find("cannot draw the world") != std::string::npos; }

TEST(SimShot, PicturesLeaveTheRunAsItWas) {
  SimFixture f;
  const auto plain = RunSim(f.Options(12, 3));
  ASSERT_EQ(plain.status, sim::kExitOk) << plain.err;
  auto o = f.Options(12, 3);
  o.shots = {{0, f.File("a.tga")}, {6, f.File("b.tga")}, {12, f.File("c.tga")}};
  const auto shot = RunSim(o);
  if (CannotDraw(shot)) GTEST_SKIP() << "this build has no map picture renderer";
  ASSERT_EQ(shot.status, sim::kExitOk) << shot.err;
  EXPECT_EQ(shot.out, plain.out);
  for (const char* name : {"a.tga", "b.tga", "c.tga"}) {
    platform::RgbImage picture;
    std::string error;
    ASSERT_TRUE(platform::ReadTga(f.File(name), picture, error)) << name << ": " << error;
    EXPECT_EQ(picture.width, 640);
    EXPECT_EQ(picture.height, 480);
  }

  // Every frame drawn, as a player's screen would be.
  auto every = f.Options(12, 3);
  every.preparePictures = true;
  int drawn = 0;
  every.onFrame = [&](CGameMap& world, int64_t) {
    std::string error;
    if (sim::WriteShot(world, f.File("every.tga"), &error)) ++drawn;
  };
  EXPECT_EQ(RunSim(every).out, plain.out);
  EXPECT_EQ(drawn, 13);
}

TEST(SimShot, UnwritablePictureIsOneLineAndStatusOne) {
  SimFixture f;
  auto o = f.Options(4);
  const auto target = f.File("no-such-folder") / "x.tga";
  o.shots = {{2, target}};
  const auto r = RunSim(o);
  EXPECT_EQ(r.status, sim::kExitFailed);
  const auto lines = Lines(r.err);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().rfind("orlo-sim: " + target.string() + ": ", 0), 0u) << r.err;
}

}  // namespace
