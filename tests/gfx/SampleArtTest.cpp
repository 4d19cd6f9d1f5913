// The generated sample art: tiles that join, corners that match the corner
// files, figures that turn, clan colours in the clan range, files that read.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "gfx/PixelFormat.h"
#include "gfx/WskDecode.h"
#include "gfx/WskImage.h"
#include "tools/sample/ArtFigures.h"
#include "tools/sample/ArtObjects.h"
#include "tools/sample/ArtTerrain.h"

namespace {

using namespace sample::art;

TEST(SampleArt, TerrainDiamondsFillExactlyTheirShape) {
  for (int zoom = 0; zoom < 3; ++zoom) {
    const int w = DiamondWidth(zoom), h = DiamondHeight(zoom);
    // A quarter covers 2 x 2 cells of 48 x 24 pixels at zoom 0.
    EXPECT_EQ(w, 96 >> zoom);
    EXPECT_EQ(h, 48 >> zoom);
    for (int frame : {0, 9, 16, 40, 71}) {
      const Canvas c = DrawTerrainFrame(2, frame, 1, zoom);
      ASSERT_EQ(c.Width(), w);
      ASSERT_EQ(c.Height(), h);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          // Map-space position of the pixel centre: inside the quarter when both lie in [0, 1).
          const double a = 2.0 * (x + 0.5) / w, b = (2.0 * (y + 0.5) - h) / h;
          const double u = (a - b) / 2, v = (a + b) / 2;
          const bool inside = u >= 0 && u < 1 && v >= 0 && v < 1;
          EXPECT_EQ(c.Level(x, y), inside ? 31 : 0) << zoom << " " << frame << " " << x << "," << y;
        }
    }
  }
}

TEST(SampleArt, QuartersOfATileLeaveNoHoles) {
  // Four quarters placed as the terrain drawing places them (one cell is
  // W x W / 2 pixels, W = 48 >> zoom) cover the tile's diamond exactly once.
  for (int zoom = 0; zoom < 3; ++zoom) {
    const int w = DiamondWidth(zoom), h = DiamondHeight(zoom), cell = 48 >> zoom;
    std::vector<int> cover(size_t(2 * w) * (2 * h), 0);
    const int origin[4][2] = {{0, h}, {cell, h - cell / 2}, {2 * cell, h}, {cell, h + cell / 2}};
    for (const auto& o : origin) {
      const Canvas c = DrawTerrainFrame(0, 3, 0, zoom);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          if (c.Level(x, y)) ++cover[size_t(o[1] - h / 2 + y) * (2 * w) + size_t(o[0] + x)];
    }
    for (int y = 0; y < 2 * h; ++y)
      for (int x = 0; x < 2 * w; ++x) {
        const double a = 2.0 * (x + 0.5) / (2 * w), b = (2.0 * (y + 0.5) - 2 * h) / (2 * h);
        const double u = (a - b) / 2, v = (a + b) / 2;
        const bool inside = u >= 0 && u < 1 && v >= 0 && v < 1;
        EXPECT_EQ(cover[size_t(y) * (2 * w) + size_t(x)], inside ? 1 : 0) << zoom << " " << x << "," << y;
      }
  }
}

TEST(SampleArt, CornerFilesDescribeTheFrames) {
  for (int set = 0; set < kTransitionSets; ++set) {
    const auto bytes = MakeCornerFile(set);
    ASSERT_EQ(bytes.size(), 4u + 4u * kTerrainFramesPerSet);
    EXPECT_EQ(bytes[0], kTerrainFramesPerSet);
    const TransitionSet& ts = GetTransitionSet(set);
    std::set<int> masks;
    for (int f = 0; f < kTerrainFramesPerSet; ++f) {
      const auto c = TerrainFrameCorners(set, f);
      int mask = 0;
      for (int k = 0; k < 4; ++k) {
        EXPECT_TRUE(c[k] == ts.first || c[k] == ts.second);
        if (c[k] != ts.first) mask |= 1 << k;
      }
      masks.insert(mask);
      // Stored as corners 0, 1, 3, 2; a frame left out of the file as zeros.
      EXPECT_EQ(bytes[4 + 4 * f + 2], IsClassifiedFrame(set, f) ? c[3] : 0);
      EXPECT_EQ(bytes[4 + 4 * f + 3], IsClassifiedFrame(set, f) ? c[2] : 0);
    }
    EXPECT_EQ(masks.size(), 16u);  // every shape has pictures
  }
}

TEST(SampleArt, FilesReadBackWithClanRange) {
  PixelFormat_SetDepth(16);
  SpriteLib_Start();
  const WskFileData files[] = {
      MakeTerrainImage(0, 0, 1),
      MakeFogImage(2),
      MakeFigureImage(Figure::Fighter, Pose::Walk, 3, 6, 0),
      MakeBoatImage(BoatPart::Sail, 5, 1, 1),
      MakeBuildingImage(Building::Main, 1, 1, 2, 1, 0),
      MakeAnimation(3, false, [](int f) { return DrawTree(Tree::Conifer, f, 0, 1, 0, 2); }),
      MakeAnimation(8, false, [](int f) { return DrawCursor(CursorShape(f), 0); }),
  };
  for (const WskFileData& file : files) {
    CWskImage img;
    ASSERT_TRUE(img.LoadFromMemory(Wsk_Write(file))) << img.LastError();
    for (int n = 1; n <= img.GetFrameCount(); ++n) {
      img.GoToFrame(n);
      DecodedFrame frame;
      std::string why;
      ASSERT_TRUE(Wsk_DecodeCurrentFrame(img, &frame, &why)) << why;
    }
  }
  CWskImage fighter;
  ASSERT_TRUE(fighter.LoadFromMemory(Wsk_Write(files[2])));
  EXPECT_EQ(fighter.GetClanFirst(), kClanFirst);
  EXPECT_EQ(fighter.GetClanCount(), kClanCount);
  WskFrameInfo info;
  fighter.GetFrameInfo(&info);
  // The anchor is at the feet: the hot spot puts the picture above and around it.
  EXPECT_LT(info.hotX, 0);
  EXPECT_LT(info.hotY, -info.height / 2);
  // The body is clan-coloured.
  const Canvas c = DrawFigure(Figure::Worker, Pose::Stand, 0, 0, 1, 0).canvas;
  int clan = 0;
  for (int8_t v : c.Clan()) clan += v >= 0;
  EXPECT_GT(clan, 40);
}

TEST(SampleArt, FiguresTurnAndWalk) {
  std::set<std::vector<uint8_t>> seen;
  for (int d = 0; d < 8; ++d) seen.insert(DrawFigure(Figure::Fighter, Pose::Stand, d, 0, 1, 0).canvas.Levels());
  EXPECT_GE(seen.size(), 6u);  // directions look different (a few are mirror-alike in shape)
  const auto a = DrawFigure(Figure::Worker, Pose::Walk, 2, 0, 4, 0).canvas.Levels();
  const auto b = DrawFigure(Figure::Worker, Pose::Walk, 2, 1, 4, 0).canvas.Levels();
  EXPECT_NE(a, b);  // legs swing
  const auto dead = DrawFigure(Figure::Worker, Pose::Die, 2, 3, 4, 0).canvas;
  int lowest = dead.Height(), highest = 0;
  for (int y = 0; y < dead.Height(); ++y)
    for (int x = 0; x < dead.Width(); ++x)
      if (dead.Level(x, y) == 31) lowest = std::min(lowest, y), highest = std::max(highest, y);
  EXPECT_LT(highest - lowest, dead.Height() / 2);  // lying down
}

}  // namespace

#include <map>

#include "data/TypeTable.h"
#include "platform/File.h"
#include "tests/support/TempDir.h"
#include "tools/sample/ArtSprites.h"
#include "tools/sample/SampleCatalog.h"

namespace {

TEST(SampleArt, EveryKindOfCatalogNameGetsAPicture) {
  testsupport::TempDir dir;
  ASSERT_TRUE(platform::WriteWholeFile(dir / "Creature.cfg", sample::BuildSampleCreatureCfg()));
  CTypeTable types(dir / "Creature.cfg");
  types.Parse();
  const std::vector<sample::SampleSprite> sprites = sample::ListSampleSprites(types);
  ASSERT_FALSE(sprites.empty());
  // One of each kind and animation is drawn; the names come from the shared list.
  std::map<std::pair<int, std::string>, const sample::SampleSprite*> picks;
  for (const auto& s : sprites) {
    // The quarter-size pictures keep the test quick.
    auto& pick = picks[std::make_pair(int(s.kind), s.animation.substr(0, 6))];
    if (!pick || (s.zoom == 2 && pick->zoom != 2)) pick = &s;
  }
  for (const auto& [key, s] : picks) {
    const WskFileData file = DrawCatalogSprite(*s);
    CWskImage img;
    ASSERT_TRUE(img.LoadFromMemory(Wsk_Write(file), s->file)) << s->file << ": " << img.LastError();
    EXPECT_GE(img.GetFrameCount(), sample::SpritePictures(*s)) << s->file;
    const bool creature = s->kind == sample::SampleKind::Worker || s->kind == sample::SampleKind::Fighter ||
                          s->kind == sample::SampleKind::Archer || s->kind == sample::SampleKind::Caster;
    if (creature) {
      EXPECT_EQ(img.GetClanCount(), kClanCount) << s->file;
    }
  }
}

// A boat afloat and the hull it docks as share one footprint: a solid
// middle that boarders walk up to (a hull without one could never be
// boarded from the shore) inside a free ring where its people land.
TEST(SampleArt, BoatsAndDockedHullsHaveASolidMiddle) {
  testsupport::TempDir dir;
  ASSERT_TRUE(platform::WriteWholeFile(dir / "Creature.cfg", sample::BuildSampleCreatureCfg()));
  CTypeTable types(dir / "Creature.cfg");
  types.Parse();
  int boats = 0, hulls = 0;
  for (const auto& s : sample::ListSampleSprites(types)) {
    const bool boat = s.kind == sample::SampleKind::Boat && s.animation.rfind("sinking", 0) != 0;
    if ((!boat && s.kind != sample::SampleKind::BoatHull) || s.zoom != 2) continue;
    SCOPED_TRACE(s.file);
    ++(boat ? boats : hulls);
    const WskFileData file = DrawCatalogSprite(s);
    ASSERT_TRUE(file.footprint.has_value());
    const WskFootprint& f = *file.footprint;
    ASSERT_EQ(f.width * f.height, f.cells.size());
    int solid = 0;
    for (size_t i = 0; i < f.cells.size(); ++i) {
      const size_t column = i % f.width, row = i / f.width;
      const bool edge = column == 0 || row == 0 || column + 1 == f.width || row + 1 == f.height;
      if (f.cells[i] != 0) ++solid;
      if (edge) EXPECT_EQ(f.cells[i], 0) << "the ring is free at " << column << ", " << row;
    }
    EXPECT_GT(solid, 0);
  }
  EXPECT_GT(boats, 0);
  EXPECT_GT(hulls, 0);
}

}  // namespace
