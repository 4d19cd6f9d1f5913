// Cloud ring drift, cloud scatter/move/wrap and the direction choice of
// wandering objects; decoration never touches the world state hash.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <set>
#include <tuple>
#include <utility>

#include "tests/support/TerrainPicture.h"
#include "tests/world/WorldFixture.h"
#include "world/CloudRing.h"
#include "world/DirectionChoice.h"
#include "world/WavesList.h"

namespace {

TEST(DirectionChoice, ClosenessAndNextDirection) {
  struct Case {
    int a, b, closeness, next, score;
  };
  const Case cases[] = {
      {0, 0, 3, 0, 3},   // keeping wins
      {0, 1, 2, 1, 2},   // one step: turn and arrive
      {0, 2, 1, 1, 1},   // two steps: turn one
      {0, 4, 0, 1, -1},  // all score 0: a + 1 wins ties
      {0, 3, 0, 1, 0},  {0, 5, 0, 7, 0}, {0, 6, 1, 7, 1},
      {0, 7, 2, 7, 2},  {7, 0, 2, 0, 2}, {3, -1, 0, 4, -1},  // no wanted direction
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " -> " << c.b);
    EXPECT_EQ(Dir_TurnToward(c.a, c.b), c.closeness);
    int score = 99;
    EXPECT_EQ(Dir_NextDirection(c.a, c.b, &score), c.next);
    EXPECT_EQ(score, c.score);
  }
  EXPECT_EQ(Dir_NextDirection(2, 6, nullptr), 3);
}

TEST(CloudRing, PathIsTheSquareRingFromTheTop) {
  for (int n : {1, 3}) {
    CCloudRing ring(4, 0, n, 3, 100, 250);
    const auto& path = ring.Path();
    ASSERT_EQ(int(path.size()), 8 * n);
    EXPECT_EQ(path[0], std::make_pair(0, -n));
    EXPECT_EQ(path[4 * n], std::make_pair(0, n));
    EXPECT_EQ(path[2 * n], std::make_pair(n, 0));
    EXPECT_EQ(path[6 * n], std::make_pair(-n, 0));
    EXPECT_EQ(path[8 * n - 1], std::make_pair(-1, -n));
    std::set<std::pair<int, int>> distinct(path.begin(), path.end());
    EXPECT_EQ(distinct.size(), path.size());
    for (auto [dx, dy] : path) EXPECT_EQ(std::max(std::abs(dx), std::abs(dy)), n);
  }
}

TEST(CloudRing, StepAndDirectionIndexFollowTheOffset) {
  struct Case {
    int start, offset, base, step, index;
  };
  const Case cases[] = {
      {4, 6, 12, 18, 6},  {4, -6, 12, 6, 2}, {4, 0, 12, 12, 4}, {0, 0, 0, 0, 8},  // index 0 reads 8
      {0, -1, 0, 23, 7},  {8, 0, 0, 0, 8},   {-3, 2, 0, 2, 8},  {7, 6, 21, 3, 1},
      {30, 0, 21, 21, 7},  // start clamped to 23: 69 steps wrap into the ring
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "start " << c.start << " offset " << c.offset);
    CCloudRing ring(c.start, 15, 3, 3, 100, 250);
    ring.SetOffset(c.offset);
    EXPECT_EQ(ring.BaseStep(), c.base);
    EXPECT_EQ(ring.CurrentStep(), c.step);
    EXPECT_EQ(ring.DirectionIndex(), c.index);
    EXPECT_EQ(ring.Drift(), ring.Path()[c.step]);
  }
}

TEST(CloudRing, GameParametersAndStartRanges) {
  for (uint32_t seed = 1; seed < 60; ++seed) {
    CCloudRing ring(4, 15, 3, 3, 100, 250, seed);
    EXPECT_EQ(ring.Count(), 15);
    EXPECT_EQ(ring.RingLength(), 24);
    EXPECT_GE(ring.Offset(), -6);
    EXPECT_LE(ring.Offset(), 6);
    EXPECT_GE(ring.Speed(), 1);
    EXPECT_LE(ring.Speed(), 3);
    for (auto* n = ring.Head(); n; n = n->next) {
      const CGameObject* o = CCloudRing::ObjectOf(n);
      EXPECT_EQ(o->zone, 0xFFFF);
      EXPECT_EQ(o->fineX, 0);
      EXPECT_EQ(o->next, nullptr);
    }
  }
}

TEST(CloudRing, WanderingStaysInBoundsAndWaitsForItsPeriods) {
  struct Case {
    int offset, speed;
  };
  const Case cases[] = {{6, 3}, {-6, 1}, {0, 2}};
  for (const Case& c : cases) {
    for (uint32_t seed = 1; seed < 40; ++seed) {
      CCloudRing ring(4, 0, 3, 3, 100, 250, seed);
      ring.SetOffset(c.offset);
      ring.SetSpeed(c.speed);
      ring.SetCountdowns(2, 2);
      ring.Step();  // countdowns 2 -> 1: nothing changes yet
      EXPECT_EQ(ring.Offset(), c.offset);
      EXPECT_EQ(ring.Speed(), c.speed);
      ring.Step();
      EXPECT_LE(std::abs(ring.Offset() - c.offset), 1);
      EXPECT_GE(ring.Offset(), -6);
      EXPECT_LE(ring.Offset(), 6);
      EXPECT_LE(std::abs(ring.Speed() - c.speed), 1);
      EXPECT_GE(ring.Speed(), 1);  // a speed of 1 never falls
      EXPECT_LE(ring.Speed(), 3);  // the largest never rises
      EXPECT_EQ(ring.CurrentStep(), (12 + ring.Offset() + 24) % 24);
    }
  }
}

class CloudsTest : public WorldTest {
 protected:
  // p = x + y in 0 .. 1024, q = y - x in -512 .. 512 (map units).
  static constexpr CGameMap::CloudArea kArea{256, -256, 768, 256, 256, 768, -256, 256};

  static int P(const CGameObject* o) { return o->fineX + o->fineY; }
  static int Q(const CGameObject* o) { return o->fineY - o->fineX; }
};

TEST_F(CloudsTest, ScatterGivesTypesLayersAndPlacesInsideTheArea) {
  world->SetCloudArea(kArea);
  world->ScatterClouds();
  CCloudRing* ring = world->CloudRing();
  ASSERT_NE(ring, nullptr);
  for (auto* n = ring->Head(); n; n = n->next) {
    const CGameObject* o = CCloudRing::ObjectOf(n);
    EXPECT_GE(o->type, 762);
    EXPECT_LE(o->type, 769);
    EXPECT_LE(o->animFrame, 2);
    EXPECT_EQ(o->clan, 20 - 10 * o->animFrame);
    EXPECT_EQ(o->x, o->fineX >> 4);
    EXPECT_EQ(o->y, o->fineY >> 4);
    EXPECT_GE(P(o), 16 * (0 - 16));
    EXPECT_LE(P(o), 16 * (1024 + 16));
    EXPECT_GE(Q(o), 16 * (-512 - 16));
    EXPECT_LE(Q(o), 16 * (512 + 16));
  }
}

TEST_F(CloudsTest, CloudsLeavingAnEdgeComeBackOnTheOpposite) {
  world->SetCloudArea(kArea);
  CGameObject cloud;
  const int top = 16 * (-512 - 16), bottom = 16 * (512 + 16);
  const int left = 16 * (0 - 16), right = 16 * (1024 + 16);
  struct Case {
    int p, q;        // just past an edge
    bool onQ;        // the new place lies on a Q edge (else a P edge)
    int edge;        // that edge's value
    int minX, maxX;  // the x span it lands in (sixteenths, max exclusive)
  };
  const Case cases[] = {
      {512 * 16, top - 2, true, bottom, 16 * (-256 - 16), 16 * 256},
      {right + 2, 0, false, left, 16 * (-256 - 16), 16 * 256},
      {512 * 16, bottom + 2, true, top, 16 * 256, 16 * (768 + 16)},
      {left - 2, 0, false, right, 16 * 256, 16 * (768 + 16)},
  };
  for (const Case& c : cases) {
    for (int i = 0; i < 20; ++i) {
      SCOPED_TRACE(testing::Message() << "p " << c.p << " q " << c.q);
      cloud.fineX = (c.p - c.q) / 2;
      cloud.fineY = (c.p + c.q) / 2;
      world->WrapCloud(&cloud);
      EXPECT_EQ(c.onQ ? Q(&cloud) : P(&cloud), c.edge);
      EXPECT_GE(cloud.fineX, c.minX);
      EXPECT_LT(cloud.fineX, c.maxX);
      EXPECT_EQ(cloud.x, cloud.fineX >> 4);
      EXPECT_EQ(cloud.y, cloud.fineY >> 4);
    }
  }
  // Inside the area nothing moves.
  cloud.fineX = 100;
  cloud.fineY = 200;
  world->WrapCloud(&cloud);
  EXPECT_EQ(std::make_pair(cloud.fineX, cloud.fineY), std::make_pair(100, 200));
}

TEST_F(CloudsTest, EmptyOrInvertedAreaSpansGiveNoRandomPart) {
  // Spans of 0 and below: every draw must fall back to the span's start.
  const CGameMap::CloudArea flat{-16, 0, -16, 0, -16, 0, 0, 0};
  const CGameMap::CloudArea inverted{-40, 0, -60, 0, -50, 0, 0, 0};
  for (const auto& area : {flat, inverted}) {
    world->SetCloudArea(area);
    world->ScatterClouds();
    for (auto* n = world->CloudRing()->Head(); n; n = n->next) {
      EXPECT_EQ(CCloudRing::ObjectOf(n)->fineX, 16 * (0 - 16));
    }
    for (int i = 0; i < 30; ++i) world->GestDeplNuages();
  }
}

TEST_F(CloudsTest, MovingFollowsTheDriftAndKeepsTheZoom) {
  world->SetCloudArea(kArea);
  world->ScatterClouds();
  CCloudRing* ring = world->CloudRing();
  ring->SetOffset(0);
  ring->SetSpeed(2);
  // Put every cloud in the middle so that none wraps.
  for (auto* n = ring->Head(); n; n = n->next) CCloudRing::ObjectOf(n)->fineX = 16 * 256;
  for (auto* n = ring->Head(); n; n = n->next) CCloudRing::ObjectOf(n)->fineY = 16 * 256;
  world->zoomLevel = 1;
  world->GestDeplNuages();
  EXPECT_EQ(world->zoomLevel, 1);  // each cloud's own zoom is put back
  const auto [vx, vy] = ring->Drift();
  for (auto* n = ring->Head(); n; n = n->next) {
    const CGameObject* o = CCloudRing::ObjectOf(n);
    EXPECT_EQ(o->fineX, 16 * 256 + 2 * vx);
    EXPECT_EQ(o->fineY, 16 * 256 + 2 * vy);
    EXPECT_EQ(o->x, o->fineX >> 4);
  }
}

TEST_F(CloudsTest, DecorationLeavesTheStateHashAlone) {
  const uint32_t hash = world->ComputeStateHash();
  const uint32_t randomState = world->Random().State();
  world->ScatterClouds();
  for (int i = 0; i < 300; ++i) {
    world->CloudRing()->Step();
    world->GestDeplNuages();
  }
  EXPECT_EQ(world->ComputeStateHash(), hash);
  EXPECT_EQ(world->Random().State(), randomState);
}

}  // namespace

namespace {

TEST(Waves, EveryFourthStepAdvancesTheFrameAndWrapsPastTheLast) {
  struct Case {
    int frame, sub, last, frameAfter, subAfter;
  };
  const Case cases[] = {{1, 0, 5, 1, 1}, {1, 2, 5, 1, 3}, {1, 3, 5, 2, 0},
                        {5, 3, 5, 0, 0}, {0, 3, 5, 1, 0}, {7, 3, 5, 0, 0}};
  for (const Case& c : cases) {
    auto wave = Wave_Make(3, 4);
    wave->animFrame = uint16_t(c.frame);
    wave->subCounter = uint8_t(c.sub);
    Wave_Advance(wave.get(), c.last);
    EXPECT_EQ(wave->animFrame, c.frameAfter) << c.frame << "/" << c.sub;
    EXPECT_EQ(wave->subCounter, c.subAfter) << c.frame << "/" << c.sub;
  }
  auto wave = Wave_Make(3, 4);
  EXPECT_EQ(std::make_tuple(int(wave->type), int(wave->pose), int(wave->animFrame), int(wave->x), int(wave->y),
                            wave->fineX, wave->fineY),
            std::make_tuple(770, 1, 1, 6, 8, 96, 128));
}

class WavesTest : public ::testing::Test {
 protected:
  std::unique_ptr<CGameMap> Paint(char tile) {
    auto world = std::make_unique<CGameMap>(64, 64, 0, nullptr, nullptr, 7);
    EXPECT_TRUE(testsupport::PaintTerrainPicture(*world, std::vector<std::string>(16, std::string(16, tile))));
    return world;
  }
  static int CountWaves(CGameMap& world) {
    int n = 0;
    for (const auto& row : world.Waves().Rows())
      for (const auto& node : row) n += node.wave != nullptr;
    return n;
  }
  testsupport::WorldInstall install;
};

TEST_F(WavesTest, OnlyWaterCellsJoinAndEachRowIsOneScreenLine) {
  struct Case {
    char tile;
    bool nodes;
  };
  for (const Case& c : {Case{'~', true}, Case{'.', false}}) {
    SCOPED_TRACE(c.tile);
    auto world = Paint(c.tile);
    world->BuildWaves();
    int nodes = 0;
    std::optional<int> base;
    const auto& rows = world->Waves().Rows();
    for (size_t i = 0; i < rows.size(); ++i) {
      int lastX = INT32_MIN;
      for (const auto& node : rows[i]) {
        ++nodes;
        EXPECT_EQ(world->GetTileClass(node.cx >> 1, node.cy >> 1), 2);
        // A row keeps cy - cx, the next row is one lower on the screen.
        if (!base) base = node.cy - node.cx - int(i);
        EXPECT_EQ(node.cy - node.cx, *base + int(i));
        EXPECT_GT(node.cx, lastX);
        lastX = node.cx;
        if (node.wave) {
          EXPECT_EQ(i % 2, 1u);  // only the second row of a diagonal starts with waves
          EXPECT_EQ(node.wave->x, 2 * node.cx);
          EXPECT_EQ(node.wave->fineY, 32 * node.cy);
        }
      }
    }
    EXPECT_EQ(nodes > 0, c.nodes);
  }
}

TEST_F(WavesTest, OnlyTheFirstRefreshAddsWavesAndAStoppedWaveRestarts) {
  auto world = Paint('~');
  world->BuildWaves();
  const int built = CountWaves(*world);
  world->RefreshWaves();
  const int refreshed = CountWaves(*world);
  EXPECT_GT(refreshed, built);
  for (int i = 0; i < world->Waves().RowCount(); ++i)
    for (auto& node : world->Waves().Row(i)) node.wave.reset();
  world->RefreshWaves();
  EXPECT_EQ(CountWaves(*world), 0);
  // A rebuild frees the old nodes; a wave stopped at frame 0 starts again.
  world->BuildWaves();
  for (auto& node : world->Waves().Row(1)) {
    if (!node.wave) node.wave = Wave_Make(node.cx, node.cy);
    node.wave->animFrame = 0;
  }
  world->RefreshWaves();
  for (auto& node : world->Waves().Row(1)) EXPECT_EQ(node.wave->animFrame, 1);
}

TEST_F(WavesTest, WavesLeaveTheStateHashAlone) {
  auto world = Paint('~');
  const uint32_t hash = world->ComputeStateHash();
  const uint32_t randomState = world->Random().State();
  world->BuildWaves();
  for (int i = 0; i < 20; ++i) world->RefreshWaves();
  EXPECT_EQ(world->ComputeStateHash(), hash);
  EXPECT_EQ(world->Random().State(), randomState);
}

}  // namespace
