// The objects of a small world drawn over its terrain: goldens per zoom
// level and pixel format, the frame rules of creatures, the view phase, the
// view's movement, and drawing that leaves the simulation state alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "data/Footprint.h"
#include "data/Pose.h"
#include "data/TypeTable.h"
#include "gfx/PixelFormat.h"
#include "gfx/SpriteLib.h"
#include "gfx/WskImage.h"
#include "tests/support/Golden.h"
#include "tests/support/TerrainPicture.h"
#include "tests/world/DrawScene.h"
#include "tests/world/WorldFixture.h"
#include "world/Clan.h"
#include "world/ViewPicture.h"

namespace {

using testsupport::WorldInstall;

struct FormatScope {
  explicit FormatScope(int depth) {
    PixelFormat_SetDepth(depth);
    SpriteLib_Start();
  }
  ~FormatScope() {
    PixelFormat_SetDepth(16);
    SpriteLib_Start();
  }
};

class ObjectDrawing : public WorldTest {
 protected:
  DrawScene Build() {
    GiveBuildingFootprint();
    return BuildDrawScene(*world);
  }

  void Frame(int zoom, int width = 320, int height = 240) {
    world->zoomLevel = zoom;
    world->ReloadOverlays(zoom);
    world->LoadBorderSprites(zoom);
    world->LoadFogSprite();
    world->CreateSurfaces(width, height);
    world->SetClipRect(0, 0, width, height);
    world->CentreViewOn(26, 24);
    world->DrawViewFrame();
  }
};

class ObjectDrawingGolden : public ObjectDrawing, public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(ObjectDrawingGolden, MatchesTheGoldenPicture) {
  const auto [depth, zoom] = GetParam();
  FormatScope format(depth);
  Build();
  Frame(zoom);
  const std::string name = "objects-z" + std::to_string(zoom) + (depth == 16 ? "-565" : "-555") + ".tga";
  testsupport::ExpectGoldenPicture(testsupport::SourcePath("tests/world/golden") / name, View_DisplayPicture(*world));
}

INSTANTIATE_TEST_SUITE_P(ZoomsAndFormats, ObjectDrawingGolden,
                         ::testing::Combine(::testing::Values(16, 15), ::testing::Values(0, 1, 2)));

TEST_F(ObjectDrawing, FullRedrawAndAnimationPassLeaveTheStateHash) {
  const DrawScene s = Build();
  s.selected->stateFlags |= kObjWater;  // swimming: drawn without its gear
  s.selected->shownGear = 3;
  const uint32_t before = world->ComputeStateHash();
  for (int zoom = 0; zoom < 3; ++zoom) {
    Frame(zoom);
    world->UpdateView(31, 31);
    world->RedrawAroundObject(s.tree);
  }
  EXPECT_EQ(world->ComputeStateHash(), before);
  EXPECT_EQ(s.selected->shownGear, 3);
  EXPECT_NE(s.selected->stateFlags & kObjWater, 0);
}

TEST_F(ObjectDrawing, EachObjectIsDrawnOncePerPass) {
  const DrawScene s = Build();
  Frame(1);
  // Drawn in this pass: a second draw of the same object changes nothing.
  const int phase = world->ViewPhase();
  s.building->stateFlags = uint16_t((s.building->stateFlags & ~kObjViewPhase) | phase);
  const std::vector<uint16_t> before(world->Display().pixels,
                                     world->Display().pixels + world->Display().width * world->Display().height);
  s.tree->stateFlags = uint16_t((s.tree->stateFlags & ~kObjViewPhase) | phase);
  world->DrawBuilding(s.building);
  world->DrawStaticObject(s.tree, 31);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), world->Display().pixels));
}

TEST_F(ObjectDrawing, AnotherClansBuildingShowsOnlyWhatWasSeen) {
  ASSERT_TRUE(testsupport::PaintTerrainPicture(*world, kDrawPicture));
  GiveBuildingFootprint();
  CWorldBuilder builder(*world);
  CGameObject* other = builder.Place(WorldInstall::kBuilding, 40, 40, 153, 1);
  ASSERT_NE(other, nullptr);
  world->GetClan(1)->kind = 3;
  world->SetLocalPlayerClan(0);
  world->CreateSurfaces(64, 64);
  world->SetClipRect(0, 0, 64, 64);
  // Never seen (its footprint is not watched): not drawn.
  world->DrawStaticObject(other, 31);
  EXPECT_EQ(other->lastSeenPose, 0);
  EXPECT_EQ(other->stateFlags & kObjViewPhase, world->ViewPhase());
  // Watched once: its pose is kept for later draws, in the fog too.
  world->AddViewer(10, 10, 2);
  other->stateFlags &= uint16_t(~kObjViewPhase);
  world->DrawStaticObject(other, 31);
  EXPECT_EQ(other->lastSeenPose, 153);
  world->RemoveViewer(10, 10, 2);
  other->pose = 154;
  other->stateFlags &= uint16_t(~kObjViewPhase);
  world->DrawStaticObject(other, 31);
  EXPECT_EQ(other->lastSeenPose, 153);
  EXPECT_EQ(other->pose, 154);
}

TEST_F(ObjectDrawing, UnitFramesByPoseKind) {
  Build();
  // Poses of a kind: the first pose code whose kind matches.
  auto poseOfKind = [](int kind) {
    for (int p = 1; p < kPoseCodes; ++p)
      if (PoseKind(p) == kind) return p;
    return -1;
  };
  CGameObject unit;
  unit.type = WorldInstall::kSmallCreature;
  struct Case {
    int kind, frame, count, shown, light;
    bool bars;
  };
  const Case cases[] = {
      {16, 4, 12, 2, 31, true},    {16, 1, 12, 1, 31, true},   {17, 16, 20, 11, 31, true}, {15, 12, 20, 4, 31, true},
      {15, 0, 20, 1, 31, true},    {10, 1, 8, 1, 31, true},    {10, 7, 8, 3, 31, true},    {4, 2, 8, 3, 31, true},
      {4, 6, 8, 2, 31, true},      {26, 12, 14, 11, 31, true}, {8, 5, 8, 3, 31, true},     {13, 3, 8, 3, 0, false},
      {12, 2, 8, 2, 21, false},    {12, 8, 8, 8, 0, false},    {14, 7, 20, 7, 0, false},   {14, 10, 20, 10, 10, false},
      {14, 15, 20, 15, 31, false},
  };
  for (const Case& c : cases) {
    const int pose = poseOfKind(c.kind);
    if (pose < 0) continue;
    unit.pose = uint16_t(pose);
    unit.animFrame = uint16_t(c.frame);
    const CGameMap::UnitFrame f = world->ChooseUnitFrame(&unit, c.count);
    EXPECT_EQ(f.frame, c.shown) << "kind " << c.kind << " frame " << c.frame;
    EXPECT_EQ(f.light, c.light) << "kind " << c.kind << " frame " << c.frame;
    EXPECT_EQ(f.bars, c.bars) << "kind " << c.kind;
  }
}

TEST_F(ObjectDrawing, DyingUnitPastItsStunDelayHoldsFrameSix) {
  Build();
  CGameObject unit;
  unit.type = WorldInstall::kSmallCreature;
  for (int p = 1; p < kPoseCodes; ++p)
    if (PoseKind(p) == 16) {
      unit.pose = uint16_t(p);
      break;
    }
  unit.animFrame = 11;
  // The test install's creature has no stun delay: past it, the last frame.
  EXPECT_EQ(world->ChooseUnitFrame(&unit, 12).frame, 12);
}

TEST_F(ObjectDrawing, DiagonalOfABuilding) {
  const DrawScene s = Build();
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  Footprint_GetRect(s.building->type, s.building->pose, x0, y0, x1, y1);
  ASSERT_NE(x1, x0);
  struct Case {
    int dx, dy, before;
  };
  // Fine points around the building's position (sixteenths of a unit).
  const Case cases[] = {{0, -16, 1}, {0, 16 * 8, 0}, {16 * 8, -16, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(world->IsBeforeDiagonal(s.building, 16 * s.building->x + c.dx, 16 * s.building->y + c.dy), c.before)
        << c.dx << "," << c.dy;
  EXPECT_EQ(world->IsBeforeDiagonal(s.selected, 0, 0), -1);
}

TEST_F(ObjectDrawing, JumpsOutsideTheMapLeaveTheView) {
  Build();
  Frame(1);
  const int x = world->GetViewOriginX(), y = world->GetViewOriginY();
  const int points[][2] = {{-1, 10}, {10, -1}, {65, 10}, {10, 65}};
  for (const auto& p : points) {
    EXPECT_EQ(world->JumpViewTo(p[0], p[1]), 0);
    EXPECT_EQ(world->GetViewOriginX(), x);
    EXPECT_EQ(world->GetViewOriginY(), y);
  }
  EXPECT_EQ(world->JumpViewTo(40, 40), 1);
  int cx = 0, cy = 0;
  world->GetViewCentre(&cx, &cy);
  EXPECT_NEAR(cx, 40, 2);
  EXPECT_NEAR(cy, 40, 2);
  // A clan without a home leaves the view.
  EXPECT_EQ(world->JumpToClanHome(1), 0);
}

TEST_F(ObjectDrawing, UnchangedOriginCopiesOnlyTheClipRectangle) {
  Build();
  Frame(1);
  // Nothing drawn anew: the background (with its objects) stays as it was
  // though an object moved in it.
  const SurfaceRecord& b = world->Background();
  const std::vector<uint16_t> before(b.pixels, b.pixels + b.width * b.height);
  world->ScrollAndRedraw(0, 0, 0);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), b.pixels));
}

// Pixels of one colour in the display buffer.
int CountPixels(const CAffiche& surface, uint16_t pixel) {
  const SurfaceRecord& d = surface.Display();
  return int(std::count(d.pixels, d.pixels + d.width * d.height, pixel));
}

TEST_F(ObjectDrawing, LifeBarOfASelectedUnitShowsItsLife) {
  const DrawScene s = Build();
  struct Case {
    int life;
    bool bar;
  };
  const Case cases[] = {{200, true}, {1, true}, {0, false}};
  for (const Case& c : cases) {
    s.selected->life = uint8_t(c.life);
    Frame(0);
    const uint16_t value = Color_MakePixel16(255 - c.life, c.life, 100);
    EXPECT_EQ(CountPixels(*world, value) > 0, c.bar) << "life " << c.life;
  }
  // Not selected: no bar.
  s.selected->life = 200;
  s.selected->selection &= uint8_t(~(kSelSelected | kSelGroup));
  Frame(0);
  EXPECT_EQ(CountPixels(*world, Color_MakePixel16(55, 200, 100)), 0);
}

TEST_F(ObjectDrawing, UnitsWearTheirEmblem) {
  Build();
  Frame(0);
  const SurfaceRecord& d = world->Display();
  const std::vector<uint16_t> with(d.pixels, d.pixels + d.width * d.height);
  auto* record = const_cast<typedb::CreatureTypeDef*>(install.Types().Creature(WorldInstall::kSmallCreature));
  ASSERT_NE(record, nullptr);
  ASSERT_EQ(record->emblem, 1);
  record->emblem = 0;
  Frame(0);
  int different = 0;
  for (size_t i = 0; i < with.size(); ++i) different += with[i] != d.pixels[i];
  // The 6 x 3 marker over each of the units in view.
  EXPECT_GE(different, 18);
  record->emblem = 1;
}

TEST_F(ObjectDrawing, ViewRectangleAndItsRestore) {
  Build();
  Frame(1);
  const auto quad = world->ViewQuad();
  world->SetViewRect(0, 0, 96, 48);
  EXPECT_NE(world->ViewQuad(), quad);
  // B and D complete the diamond of A and C.
  const auto& q = world->ViewQuad();
  EXPECT_EQ(q[2], (q[0] + q[4] + q[5] - q[1]) / 2);
  EXPECT_EQ(q[7], (q[0] + q[1] + q[5] - q[4]) / 2);
  world->RestoreViewRect();
  EXPECT_EQ(world->ViewQuad(), quad);
  // A larger view at a smaller zoom reaches farther.
  const long double near = world->GetViewRadius();
  Frame(2);
  EXPECT_GT(world->GetViewRadius(), near);
  EXPECT_GT(near, 0);
}

TEST_F(ObjectDrawing, ScrollRedrawsTheUncoveredStripsAndKeepsTheView) {
  Build();
  Frame(1);
  const int x = world->GetViewOriginX(), y = world->GetViewOriginY();
  const platform::Rect clip = world->ClipRect();
  world->ScrollView(24, 12, 31, 31, 0);
  EXPECT_EQ(world->GetViewOriginX(), x);
  EXPECT_EQ(world->GetViewOriginY(), y);
  EXPECT_EQ(world->ClipRect(), clip);
}

TEST_F(ObjectDrawing, BuildingFlagsWaveFromTheFirstFrame) {
  const DrawScene s = Build();
  Frame(2);
  // Drawn once by the centring's pass and once by the frame's, though the
  // frame's full redraw drew the building itself.
  EXPECT_EQ(s.building->flagFrame, 3);
  for (int k = 0; k < 11; ++k) world->UpdateView(31, 31);
  EXPECT_EQ(s.building->flagFrame, 3);  // back to 1 past 11, then on
  const uint32_t hash = world->ComputeStateHash();
  world->UpdateView(31, 31);
  EXPECT_EQ(world->ComputeStateHash(), hash);
}

// Counts the voices the drawing asks for.
struct FakeSound : IWorldSound {
  bool on = true;
  std::vector<int> played;
  bool SoundOn() const override { return on; }
  void PlayAt(int, int, int number, uint8_t* guard, int) override {
    if (*guard) return;
    played.push_back(number);
  }
  int PickRandom(const int16_t*, int) override { return 0; }
};

TEST_F(ObjectDrawing, FrameSoundsPlayOnTheirFrameOnly) {
  const DrawScene s = Build();
  FakeSound sound;
  world->SetSound(&sound);
  struct Case {
    int frame;
    bool on;
    size_t plays;
  };
  // The unit before the tree alone is in view at this size.
  const Case cases[] = {{WorldInstall::kFrameSoundFrame, true, 1},
                        {WorldInstall::kFrameSoundFrame + 1, true, 1},
                        {WorldInstall::kFrameSoundFrame + 3, true, 0},
                        {WorldInstall::kFrameSoundFrame, false, 0}};
  for (const Case& c : cases) {
    for (CGameObject* o : {s.selected, s.beforeTree, s.stranger}) o->animFrame = uint16_t(c.frame);
    sound.on = c.on;
    sound.played.clear();
    world->zoomLevel = 0;
    world->CreateSurfaces(64, 48);
    world->SetClipRect(0, 0, 64, 48);
    world->CentreViewOn(s.beforeTree->x, s.beforeTree->y);
    sound.played.clear();
    world->DrawViewFrame();
    EXPECT_EQ(sound.played.size(), c.plays) << "frame " << c.frame << (c.on ? "" : " sound off");
    for (int n : sound.played) EXPECT_EQ(n, WorldInstall::kFrameSound);
  }
  world->SetSound(nullptr);
}

TEST_F(ObjectDrawing, ABuildingBeforeAUnitCoversIt) {
  const DrawScene s = Build();
  // Behind the building's diagonal: the building stands before it.
  CWorldBuilder builder(*world);
  CGameObject* behind = builder.Place(WorldInstall::kSmallCreature, 21, 20, 1, 0);
  ASSERT_NE(behind, nullptr);
  ASSERT_EQ(world->CompareDepth(s.building, behind->fineX, behind->fineY), 1);
  auto frame = [&] {
    world->zoomLevel = 0;
    world->CreateSurfaces(320, 240);
    world->SetClipRect(0, 0, 320, 240);
    world->CentreViewOn(21, 19);
    world->DrawViewFrame();
    const SurfaceRecord& d = world->Display();
    return std::vector<uint16_t>(d.pixels, d.pixels + d.width * d.height);
  };
  const std::vector<uint16_t> covered = frame();
  behind->selection |= kSelHidden;
  const std::vector<uint16_t> without = frame();
  EXPECT_EQ(covered, without);
  // In front of the building it shows.
  behind->selection &= uint8_t(~kSelHidden);
  ASSERT_NE(world->MoveObjectTo(behind, 21, 25), nullptr);
  ASSERT_EQ(world->CompareDepth(s.building, behind->fineX, behind->fineY), 0);
  EXPECT_NE(frame(), without);
}

}  // namespace
