// Cloud ring drift, cloud scatter/move/wrap and the direction choice of
// wandering objects; decoration never touches the world state hash.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <optional>
#include <set>
#include <tuple>
#include <utility>

#include "data/ArchiveSet.h"
#include "data/Vaultix.h"
#include "data/VaultixWriter.h"
#include "gfx/WskWriter.h"
#include "tests/support/TerrainPicture.h"
#include "tests/world/WorldFixture.h"
#include "world/CloudRing.h"
#include "world/DirectionChoice.h"
#include "world/WavesList.h"

namespace {

// Closeness is 3 for equal directions and falls by one for each eighth of a turn the shorter way
// round, down to 0. The circle closes between 7 and 0, so 7 to 0 scores 2 just as 0 to 1 does.
TEST(DirectionChoice, ClosenessAndNextDirection) {
  struct Case {
    int a, b, closeness, next, score;
  };
  // In the turning rows the score is one less than the closeness reached after the turn. From 0
  // towards 2 the choice is 1, whose closeness to 2 is 2, so the score is 1. From 0 towards 4
  // direction 1 still has closeness 0, which gives -1.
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
    // 99 lies outside the scores in the table, so a call that leaves the result unwritten fails
    // the check below.
    int score = 99;
    EXPECT_EQ(Dir_NextDirection(c.a, c.b, &score), c.next);
    EXPECT_EQ(score, c.score);
  }
  // The score pointer may be null. The opposite direction is wanted here, so the tie rule gives 2
  // + 1.
  EXPECT_EQ(Dir_NextDirection(2, 6, nullptr), 3);
}

// A square ring at distance n has 8 * n cells, and the quarter points lie 2 * n steps apart: top,
// positive x, bottom, negative x. The last entry is the neighbour of the first, so the path
// closes.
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
    // Distinct entries, the size 8 * n and the distance check below together prove that the path
    // visits every cell of the ring exactly once.
    std::set<std::pair<int, int>> distinct(path.begin(), path.end());
    EXPECT_EQ(distinct.size(), path.size());
    for (auto [dx, dy] : path) EXPECT_EQ(std::max(std::abs(dx), std::abs(dy)), n);
  }
}

// The base step is start times ring size, and the offset is added modulo the ring length of 24.
// The index is the step divided by 3, with 0 read as 8. Start 7 and offset 6 give 21 + 6 = 27,
// which wraps to step 3 and index 1.
TEST(CloudRing, StepAndDirectionIndexFollowTheOffset) {
  struct Case {
    int start, offset, base, step, index;
  };
  // A negative start counts as 0: start -3 with offset 2 gives base 0 and step 2, and 2 / 3 = 0
  // reads as index 8. Offset -1 from base 0 must wrap backwards to 23, not stay negative.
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

// The seed picks the first offset and speed, so many seeds are tried against the ranges. The
// offset may reach 6 either way, which is two direction indexes of 3 steps.
TEST(CloudRing, GameParametersAndStartRanges) {
  for (uint32_t seed = 1; seed < 60; ++seed) {
    CCloudRing ring(4, 15, 3, 3, 100, 250, seed);
    EXPECT_EQ(ring.Count(), 15);
    EXPECT_EQ(ring.RingLength(), 24);
    EXPECT_GE(ring.Offset(), -6);
    EXPECT_LE(ring.Offset(), 6);
    EXPECT_GE(ring.Speed(), 1);
    EXPECT_LE(ring.Speed(), 3);
    // The ring is walked through its own nodes, and ObjectOf leads from a node to its cloud
    // object. The object's own next link is no part of this list and stays null.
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
  // The cases start at the upper limits, at the lower limits and in the middle, so a wander past
  // either end would show for some seed.
  const Case cases[] = {{6, 3}, {-6, 1}, {0, 2}};
  for (const Case& c : cases) {
    for (uint32_t seed = 1; seed < 40; ++seed) {
      CCloudRing ring(4, 0, 3, 3, 100, 250, seed);
      ring.SetOffset(c.offset);
      ring.SetSpeed(c.speed);
      // Both countdowns are set to 2, so offset and speed first get a chance to change on the
      // second Step. The change is random and may be none, hence the bounds of one below.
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
      // 12 is the base step, start 4 times ring size 3. Offsets from -6 to 6 therefore keep the
      // step between 6 and 18.
      EXPECT_EQ(ring.CurrentStep(), (12 + ring.Offset() + 24) % 24);
    }
  }
}

// The cloud area is a diamond in map x and y but a plain rectangle in p and q. The corners of
// kArea, in order, have (p, q) of (0, -512), (1024, -512), (1024, 512) and (0, 512).
class CloudsTest : public WorldTest {
 protected:
  // p = x + y in 0 .. 1024, q = y - x in -512 .. 512 (map units).
  static constexpr CGameMap::CloudArea kArea{256, -256, 768, 256, 256, 768, -256, 256};

  // P and Q work on fine coordinates, which are sixteenths of a map unit, so the limits they are
  // compared with carry a factor of 16.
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
    // The clan field follows from the frame: frames 0, 1 and 2 give 20, 10 and 0.
    EXPECT_EQ(o->clan, 20 - 10 * o->animFrame);
    EXPECT_EQ(o->x, o->fineX >> 4);
    EXPECT_EQ(o->y, o->fineY >> 4);
    // Clouds may stand up to 16 map units outside the area on each side. For p this allows -256 to
    // 16640 in sixteenths.
    EXPECT_GE(P(o), 16 * (0 - 16));
    EXPECT_LE(P(o), 16 * (1024 + 16));
    EXPECT_GE(Q(o), 16 * (-512 - 16));
    EXPECT_LE(Q(o), 16 * (512 + 16));
  }
}

TEST_F(CloudsTest, CloudsLeavingAnEdgeComeBackOnTheOpposite) {
  world->SetCloudArea(kArea);
  CGameObject cloud;
  // The edges at which a cloud wraps include the 16 unit margin, so top is 16 * -528 = -8448 and
  // bottom is 8448.
  const int top = 16 * (-512 - 16), bottom = 16 * (512 + 16);
  const int left = 16 * (0 - 16), right = 16 * (1024 + 16);
  struct Case {
    int p, q;        // just past an edge
    bool onQ;        // the new place lies on a Q edge (else a P edge)
    int edge;        // that edge's value
    int minX, maxX;  // the x span it lands in (sixteenths, max exclusive)
  };
  // A cloud that leaves by the top lands on the bottom edge, between the fourth corner (x -256)
  // and the third (x 256), with the margin added at the low end. The distance of 2 past an edge
  // keeps p and q even, so halving them below loses nothing.
  const Case cases[] = {
      {512 * 16, top - 2, true, bottom, 16 * (-256 - 16), 16 * 256},
      {right + 2, 0, false, left, 16 * (-256 - 16), 16 * 256},
      {512 * 16, bottom + 2, true, top, 16 * 256, 16 * (768 + 16)},
      {left - 2, 0, false, right, 16 * 256, 16 * (768 + 16)},
  };
  for (const Case& c : cases) {
    // The place along the opposite edge is drawn at random, so each case is repeated to test the
    // span and not one lucky draw.
    for (int i = 0; i < 20; ++i) {
      SCOPED_TRACE(testing::Message() << "p " << c.p << " q " << c.q);
      // This inverts P and Q: x = (p - q) / 2 and y = (p + q) / 2.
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
  // Fine (100, 200) gives p 300 and q 100, well within the limits, so the cloud must keep its
  // exact place.
  cloud.fineY = 200;
  world->WrapCloud(&cloud);
  EXPECT_EQ(std::make_pair(cloud.fineX, cloud.fineY), std::make_pair(100, 200));
}

// In both areas the y values and the fourth corner's x are 0, so both expect the same start: 0
// less the 16 unit margin, or -256 in sixteenths.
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
    // No value is checked here. The moves have to get through wraps over these empty spans without
    // failing, for instance on a random draw from a range of 0.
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
  // Map position (256, 256) has p 512 and q 0, the centre of kArea, so one move stays far from the
  // edges.
  for (auto* n = ring->Head(); n; n = n->next) CCloudRing::ObjectOf(n)->fineY = 16 * 256;
  world->zoomLevel = 1;
  world->GestDeplNuages();
  EXPECT_EQ(world->zoomLevel, 1);  // each cloud's own zoom is put back
  // A move adds speed times drift in sixteenths. At speed 2 a drift of (0, 3) would add 6 to fineY
  // and leave fineX alone.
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
  // The generator state is compared besides the hash, because a single draw taken by the
  // decoration would shift the later random results of the world itself.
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

// The sub counter runs from 0 to 3. The step taken at 3 resets it and moves the frame on, and a
// frame beyond the last becomes 0. Frame 7 with last frame 5 also goes to 0, so a frame already
// out of range recovers.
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
  // Wave_Make takes a cell that is two map units wide: cell (3, 4) becomes x 6 and y 8, and in
  // sixteenths 96 and 128.
  auto wave = Wave_Make(3, 4);
  EXPECT_EQ(std::make_tuple(int(wave->type), int(wave->pose), int(wave->animFrame), int(wave->x), int(wave->y),
                            wave->fineX, wave->fineY),
            std::make_tuple(770, 1, 1, 6, 8, 96, 128));
}

class WavesTest : public ::testing::Test {
 protected:
  // Makes a world of one terrain throughout. It returns a value, so it has to use EXPECT_TRUE: the
  // ASSERT macros work only in functions returning void.
  std::unique_ptr<CGameMap> Paint(char tile) {
    auto world = std::make_unique<CGameMap>(64, 64, 0, nullptr, nullptr, 7);
    EXPECT_TRUE(testsupport::PaintTerrainPicture(*world, std::vector<std::string>(16, std::string(16, tile))));
    return world;
  }
  // Counts the nodes that hold a wave. A node without one is normal, as it marks a water cell
  // where a wave could stand.
  static int CountWaves(CGameMap& world) {
    int n = 0;
    for (const auto& row : world.Waves().Rows())
      for (const auto& node : row) n += node.wave != nullptr;
    return n;
  }
  // As a fixture member the install outlives the worlds, which are locals of the test bodies.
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
    // The first node found sets the base, so the test relies on the spacing of the rows and not on
    // the absolute diagonal where the list begins.
    std::optional<int> base;
    const auto& rows = world->Waves().Rows();
    for (size_t i = 0; i < rows.size(); ++i) {
      int lastX = INT32_MIN;
      for (const auto& node : rows[i]) {
        ++nodes;
        // A wave cell is half as wide as a terrain cell, hence the shift by one. Class 2 is the
        // water that the '~' picture paints.
        EXPECT_EQ(world->GetTileClass(node.cx >> 1, node.cy >> 1), 2);
        // A row keeps cy - cx, the next row is one lower on the screen.
        if (!base) base = node.cy - node.cx - int(i);
        EXPECT_EQ(node.cy - node.cx, *base + int(i));
        // Strictly rising cx also rules out the same cell appearing twice in a row.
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
  // BuildWaves leaves some nodes empty and the first refresh fills more of them. Resetting the
  // waves afterwards keeps the nodes, so the count of 0 after the next refresh shows that empty
  // nodes are not filled again.
  const int refreshed = CountWaves(*world);
  EXPECT_GT(refreshed, built);
  for (int i = 0; i < world->Waves().RowCount(); ++i)
    for (auto& node : world->Waves().Row(i)) node.wave.reset();
  world->RefreshWaves();
  EXPECT_EQ(CountWaves(*world), 0);
  // A rebuild frees the old nodes; a wave stopped at frame 0 starts again.
  world->BuildWaves();
  // Row 1 is an odd row, the kind that may get waves when built. Its gaps are filled by hand so
  // that the whole row can be checked for the restart.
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

namespace {

// A sea world over the test install, whose archives also hold six-frame
// wave sprites and cloud sprites (the install has none), drawn at zoom 1.
class DecorationDrawing : public ::testing::Test {
 protected:
  // The drawing tests derive their frame indexes from this count, and the art written below has
  // exactly as many frames.
  static constexpr int kWaveFrames = 6;
  // The order matters: the art has to be in the archives before the world loads its sprites, and
  // the terrain has to be painted before BuildWaves looks for water. The view is centred on the
  // middle of the 64 by 64 map.
  void SetUp() override {
    AddDecorationArt();
    world = std::make_unique<CGameMap>(64, 64, 0, nullptr, nullptr, 7);
    ASSERT_TRUE(testsupport::PaintTerrainPicture(*world, std::vector<std::string>(16, std::string(16, '~'))));
    world->zoomLevel = 1;
    world->ReloadOverlays(1);
    world->LoadBorderSprites(1);
    world->CreateSurfaces(320, 240);
    world->SetClipRect(0, 0, 320, 240);
    world->CentreViewOn(32, 32);
    world->BuildWaves();
    // Every water cell of the list gets a wave, so some stand in view.
    for (int i = 0; i < world->Waves().RowCount(); ++i)
      for (auto& node : world->Waves().Row(i))
        if (!node.wave) node.wave = Wave_Make(node.cx, node.cy);
  }
  // The world is released here, while the install it was loaded from still exists.
  void TearDown() override { world.reset(); }

  // Builds a sprite file of 8 by 8 frames, each filled with one colour index. Frame k uses colour
  // + k, so the waves use 200 to 205 and differ from frame to frame. The palette gives each index
  // its own value in the third byte.
  static std::vector<uint8_t> Picture(int colour, int frames) {
    WskFileData f;
    f.palette.assign(768, 0);
    for (int i = 0; i < 256; ++i) f.palette[size_t(3 * i + 2)] = uint8_t(i);
    for (int k = 0; k < frames; ++k) {
      std::vector<uint8_t> pixels(64, uint8_t(colour + k)), opacity(64, 31);
      f.frames.push_back(Wsk_MakeFrame8(8, 8, pixels, opacity, -4, -4, false));
    }
    return Wsk_Write(f);
  }
  // Both archives rewritten with their members plus the decoration art.
  void AddDecorationArt() {
    for (const char* file : {"ORLO00.BIG", "ORLO01.BIG"}) {
      const auto path = install.Root() / file;
      CVaultix in(kVaultixVersion);
      ASSERT_EQ(in.OpenArchive(path), 0);
      CVaultixWriter out;
      // Existing members are copied into memory first, since the new archive is written over the
      // same path. Without them the world would lose the install's other art.
      for (const VaultixEntry* e = in.FirstMember(); e; e = e->next) {
        int handle = 0;
        ASSERT_EQ(in.OpenMember(e->name, &handle), 0);
        std::vector<uint8_t> bytes(e->size);
        ASSERT_EQ(in.ReadMember(handle, bytes.data(), e->size), 0);
        in.CloseMember(handle);
        out.AddBytes(e->name, std::move(bytes));
      }
      // The reader is closed before Write replaces the file it was reading.
      in.CloseArchive();
      // Two season letters with eight wave poses and one cloud sprite each add 18 members to each
      // archive.
      for (const char* season : {"E", "H"}) {
        for (int pose = 1; pose <= 8; ++pose)
          out.AddBytes(std::string(season) + "Vagues\\Vagues01_" + std::to_string(pose) + ".wsk",
                       Picture(200, kWaveFrames));
        out.AddBytes(std::string("_") + season + "Nuages.wsk", Picture(100, 1));
      }
      ASSERT_TRUE(out.Write(path));
    }
    // The archive set is destroyed and created again so that later loads work from the rewritten
    // files.
    ArchiveSet_Destroy();
    ArchiveSet_Create();
  }
  // Returns a copy, so a picture taken earlier can be compared after the display has been drawn
  // over.
  std::vector<uint16_t> DisplayPixels() const {
    const SurfaceRecord& d = world->Display();
    return {d.pixels, d.pixels + d.width * d.height};
  }
  // The node keeps ownership of the wave, so the pointer is good only until the list is freed or
  // rebuilt. Without a wave the result is null.
  CGameObject* FirstWave() {
    for (int i = 0; i < world->Waves().RowCount(); ++i)
      for (auto& node : world->Waves().Row(i))
        if (node.wave) return node.wave.get();
    return nullptr;
  }

  // Members are destroyed in reverse order, so install has to be declared before world.
  testsupport::WorldInstall install;
  std::unique_ptr<CGameMap> world;
};

TEST_F(DecorationDrawing, TheViewsPassDrawsTheWavesOverTheSea) {
  world->DrawViewFrame(false);
  const auto withWaves = DisplayPixels();
  // Freeing the list leaves the sea and the view as they were, so the differing pixels come from
  // the waves. The limit of 64 is the pixel count of one 8 by 8 picture.
  world->Waves().Free();
  world->DrawViewFrame(false);
  const auto without = DisplayPixels();
  size_t changed = 0;
  for (size_t i = 0; i < without.size(); ++i) changed += withWaves[i] != without[i];
  EXPECT_GT(changed, 64u);
}

TEST_F(DecorationDrawing, WavesAdvanceOneFrameEveryFourFramesAndWrapPastTheSprite) {
  world->DrawViewFrame(false);  // the view learns the sprite's frame count
  CGameObject* wave = FirstWave();
  ASSERT_NE(wave, nullptr);
  wave->animFrame = 1;
  wave->subCounter = 0;
  // Drawing alone never advances a wave.
  for (int i = 0; i < 8; ++i) world->UpdateView(31, 31);
  EXPECT_EQ(wave->animFrame, 1);
  // Both passes run in each round and the frame is recorded after them, so entry i holds the state
  // after i + 1 rounds.
  std::vector<int> frames;
  for (int frame = 0; frame < 4 * (kWaveFrames + 1); ++frame) {
    world->UpdateTimedObjects();
    world->UpdateView(31, 31);
    frames.push_back(wave->animFrame);
  }
  // 1 for four frames, 2 for four, ..., 6, then 0 for one frame and 1 again.
  EXPECT_EQ(frames[2], 1);
  EXPECT_EQ(frames[3], 2);
  EXPECT_EQ(frames[7], 3);
  // With six frames, entry 22 is the last to show 6 and entry 23 shows 0. Entry 24 is already 1,
  // as the restart from 0 does not wait for four steps.
  EXPECT_EQ(frames[4 * kWaveFrames - 2], kWaveFrames);
  EXPECT_EQ(frames[4 * kWaveFrames - 1], 0);
  EXPECT_EQ(frames[4 * kWaveFrames], 1);
}

TEST_F(DecorationDrawing, CloudAreaIsTheViewsFullScreenQuadrilateral) {
  const auto& q = world->ScreenQuad();
  const CGameMap::CloudArea& a = world->GetCloudArea();
  EXPECT_EQ((std::array<int, 8>{a.ax, a.ay, a.bx, a.by, a.cx, a.cy, a.dx, a.dy}),
            (std::array<int, 8>{q[0], q[1], q[2], q[3], q[4], q[5], q[6], q[7]}));
  // A jump scatters the clouds over the new area.
  world->SetMinimapPoint(10, 50);
  ASSERT_EQ(world->CentreOnMinimapPoint(), 1);
  const CGameMap::CloudArea& moved = world->GetCloudArea();
  EXPECT_EQ(moved.ax, world->ScreenQuad()[0]);
  for (auto* n = world->CloudRing()->Head(); n; n = n->next) {
    const CGameObject* o = CCloudRing::ObjectOf(n);
    // The fourth corner has the lowest x + y and the second the highest, as in kArea, and the 16
    // unit margin applies here too.
    EXPECT_GE(o->fineX + o->fineY, 16 * (moved.dx + moved.dy - 16));
    EXPECT_LE(o->fineX + o->fineY, 16 * (moved.bx + moved.by + 16));
  }
}

TEST_F(DecorationDrawing, FortyFramesOfCloudStepsMoveTheClouds) {
  CCloudRing* ring = world->CloudRing();
  ASSERT_NE(ring, nullptr);
  EXPECT_TRUE(ring->Reseeded());
  // The area is the whole screen at the farthest zoom: gather the clouds in
  // the middle of this smaller view so that they show.
  for (auto* n = ring->Head(); n; n = n->next) {
    // The last cloud of the ring stands at x 32 and the others one map unit further, at 33.
    CCloudRing::ObjectOf(n)->fineX = 16 * 32 + 16 * (n->next != nullptr);
    CCloudRing::ObjectOf(n)->fineY = 16 * 32;
  }
  std::vector<std::pair<int, int>> before;
  for (auto* n = ring->Head(); n; n = n->next)
    before.emplace_back(CCloudRing::ObjectOf(n)->fineX, CCloudRing::ObjectOf(n)->fineY);
  const auto picture = DisplayPixels();
  // No view frame is drawn in this loop, so a changed display comes from the cloud calls
  // themselves.
  for (int frame = 0; frame < 40; ++frame) {
    world->StepCloudRing();
    world->GestDeplNuages();
  }
  int moved = 0, i = 0;
  // Both lists are sorted so that the comparison depends on the positions and not on the order of
  // the ring.
  std::sort(before.begin(), before.end());
  std::vector<std::pair<int, int>> after;
  for (auto* n = ring->Head(); n; n = n->next, ++i)
    after.emplace_back(CCloudRing::ObjectOf(n)->fineX, CCloudRing::ObjectOf(n)->fineY);
  std::sort(after.begin(), after.end());
  for (size_t k = 0; k < after.size(); ++k) moved += after[k] != before[k];
  EXPECT_EQ(moved, ring->CloudCount());
  EXPECT_NE(DisplayPixels(), picture);  // the clouds were drawn
}

TEST_F(DecorationDrawing, NewWorldsStartTheirDecorationAfresh) {
  auto positions = [](CGameMap& w) {
    std::vector<std::tuple<int, int, int>> p;
    for (auto* n = w.CloudRing()->Head(); n; n = n->next)
      p.emplace_back(CCloudRing::ObjectOf(n)->type, CCloudRing::ObjectOf(n)->fineX, CCloudRing::ObjectOf(n)->fineY);
    return p;
  };
  auto first = std::make_unique<CGameMap>(64, 64, 0, nullptr, nullptr, 3);
  // The first world wanders before the others are made, so a state shared between worlds would
  // show up in the later ones.
  for (int i = 0; i < 300; ++i) first->StepCloudRing();
  auto second = std::make_unique<CGameMap>(64, 64, 0, nullptr, nullptr, 3);
  auto third = std::make_unique<CGameMap>(64, 64, 0, nullptr, nullptr, 3);
  // Made alike, scattered alike and wandering alike: nothing carried over.
  EXPECT_EQ(positions(*second), positions(*third));
  for (int i = 0; i < 300; ++i) {
    second->StepCloudRing();
    third->StepCloudRing();
  }
  EXPECT_EQ(second->CloudRing()->Offset(), third->CloudRing()->Offset());
  EXPECT_EQ(second->CloudRing()->Speed(), third->CloudRing()->Speed());
  // By now the three worlds have taken 300 steps each from the same start, so the first must agree
  // although it ran earlier.
  EXPECT_EQ(first->CloudRing()->Offset(), second->CloudRing()->Offset());
}

TEST_F(DecorationDrawing, TheWorldHashIsTheSameWithAndWithoutDecorationSteps) {
  auto plain = std::make_unique<CGameMap>(64, 64, 0, nullptr, nullptr, 7);
  ASSERT_TRUE(testsupport::PaintTerrainPicture(*plain, std::vector<std::string>(16, std::string(16, '~'))));
  // The plain world gets the same terrain, waves and building as the drawn one, so the two differ
  // by the decoration, the drawing and the waves added in SetUp.
  plain->BuildWaves();
  for (CGameMap* w : {world.get(), plain.get()}) {
    CWorldBuilder builder(*w);
    ASSERT_NE(builder.Place(testsupport::WorldInstall::kBuilding, 20, 20, 153, 0), nullptr);
  }
  for (int frame = 0; frame < 40; ++frame) {
    for (CGameMap* w : {world.get(), plain.get()}) {
      w->StepFrame();
      w->UpdateObjects();
      w->UpdateTimedObjects();
    }
    // Only the drawn world runs the decoration and the view.
    world->StepCloudRing();
    world->ScrollAndRedraw(0, 0, 0);
    world->UpdateView(31, 31);
    world->GestDeplNuages();
    // The hashes are compared in each frame, so a failure names the first frame in which the
    // worlds part.
    ASSERT_EQ(world->ComputeStateHash(), plain->ComputeStateHash()) << "frame " << frame;
  }
}

}  // namespace
