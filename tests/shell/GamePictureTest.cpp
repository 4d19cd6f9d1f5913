// The sample map as the game shows it at 800 x 600: a golden picture after
// 20 frames, then clouds drifting and waves stepping.
#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "tests/shell/GameShellSupport.h"
#include "tests/support/Golden.h"
#include "world/CloudRing.h"
#include "world/GameMap.h"

namespace {

using shelltest::ShellHarness;

// The frame counter of the state after `frames` more frames.
bool RunFrames(ShellHarness& h, uint32_t frames) {
  const uint32_t target = h.State()->frameCounter + frames;
  return h.PumpUntil([&] { return h.State()->frameCounter >= target; }, int(frames) * 4);
}

std::map<const CGameObject*, std::pair<int, int>> CloudPlaces(CGameMap& world) {
  std::map<const CGameObject*, std::pair<int, int>> places;
  if (CCloudRing* ring = world.CloudRing())
    for (auto* n = ring->Head(); n; n = n->next) {
      const CGameObject* o = CCloudRing::ObjectOf(n);
      places[o] = {o->fineX, o->fineY};
    }
  return places;
}

TEST(GamePictureOnSample, TwentyFramesGoldenThenCloudsDriftAndWavesStep) {
  shelltest::HarnessOptions o;
  o.resolution = 1;
  ShellHarness h(o);
  ASSERT_TRUE(shelltest::StartOnMap(h));
  // The pointer over the panel, away from the part compared.
  h.Move(20, 20);
  ASSERT_TRUE(RunFrames(h, 20));
  const platform::RgbImage shot = h.System().Screenshot();
  ASSERT_EQ(shot.width, 800);
  ASSERT_EQ(shot.height, 600);
  testsupport::ExpectGoldenPicture(testsupport::SourcePath("tests/shell/golden") / "SampleMap20.tga",
                                   testsupport::CropRgb(shot, {360, 200, 600, 380}));

  CGameMap& world = *h.World();
  const auto clouds = CloudPlaces(world);
  struct WaveStep {
    CGameObject* wave;
    int frame, sub;
  };
  std::vector<WaveStep> waves;
  for (auto& row : world.Waves().Rows())
    for (auto& node : row)
      if (node.wave) waves.push_back({node.wave.get(), node.wave->animFrame, node.wave->subCounter});
  ASSERT_FALSE(clouds.empty()) << "the sample map has clouds";
  ASSERT_FALSE(waves.empty()) << "the sample map has waves";

  // One refresh per frame: a wave steps once every four (one further, or
  // back to 0 past its sprite's frames; a wave at 0 shows frame 1 first).
  int steps = 0;
  for (int f = 0; f < 40; ++f) {
    ASSERT_TRUE(RunFrames(h, 1));
    for (WaveStep& w : waves) {
      if (w.frame == 0) w.frame = 1;
      const int now = w.wave->animFrame;
      if (++w.sub < 4) {
        EXPECT_EQ(now, w.frame) << "frame " << f;
      } else {
        w.sub = 0;
        EXPECT_TRUE(now == w.frame + 1 || now == 0) << "frame " << f << ": " << w.frame << " -> " << now;
        steps += now == w.frame + 1;
      }
      w.frame = now;
    }
  }
  EXPECT_GT(steps, 0);
  int moved = 0;
  for (const auto& [cloud, place] : CloudPlaces(world)) moved += clouds.count(cloud) && clouds.at(cloud) != place;
  EXPECT_GT(moved, 0) << "clouds drift";
  RecordProperty("waves", int(waves.size()));
}

}  // namespace
