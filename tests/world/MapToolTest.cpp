// orlo-map: what `info` tells of a map file, how it refuses damaged files and
// bad arguments, and `render` drawing the same picture as the world's own
// frame drawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/File.h"
#include "platform/video/Tga.h"
#include "tests/support/Golden.h"
#include "tests/support/Tool.h"
#include "tests/world/DrawScene.h"
#include "tests/world/WorldFixture.h"
#include "world/Clan.h"
#include "world/GameMapFile.h"

namespace {

using testsupport::WorldInstall;

// Tests run the orlo-map program on files in a temporary folder kept apart from the fixture's
// installation, so a test can pass either folder as the tool's --install.
class MapTool : public WorldTest {
 protected:
  // The drawing scene saved as a map file, with named clans.
  std::filesystem::path SaveScene() {
    BuildDrawScene(*world);
    world->GetClan(0)->name = "Rouge";
    // The quotes inside this name make the info test check JSON escaping, and kind 3 tells this
    // clan apart from clan 0, which is printed with kind 0.
    world->GetClan(1)->name = "Bleu \"du\" Nord";
    world->GetClan(1)->kind = 3;
    const std::filesystem::path path = dir / "scene.ter";
    std::string error;
    // A fatal ASSERT needs a void function and this one returns the path, so a failed save is
    // reported here and the test still goes on with that path.
    EXPECT_EQ(SaveMapFile(*world, path, std::vector<uint8_t>(768), {16, 6}, &error), 0) << error;
    return path;
  }
  testsupport::TempDir dir;
};

// Counts newline characters, not pieces of text: a message without a final newline gives 0. An
// expected 1 therefore asks for one line that is properly ended.
int Lines(const std::string& text) {
  int n = 0;
  for (const char c : text) n += c == '\n';
  return n;
}

TEST_F(MapTool, InfoTellsWhatTheFileHolds) {
  const auto path = SaveScene();
  const testsupport::ToolRun run = testsupport::RunTool("orlo-map", {"info", path.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  // The whole output is compared, so key order, spacing and the final newline are fixed too. The
  // counts by type add up to the object count (3 + 1 + 1 + 1 + 1 = 7), and the types stand in
  // numeric order; as text, 106 would come before 4.
  EXPECT_EQ(run.out,
            "{\"width\":64,\"height\":64,\"season\":0,\"clans\":["
            "{\"index\":0,\"name\":\"Rouge\",\"kind\":0},"
            "{\"index\":1,\"name\":\"Bleu \\\"du\\\" Nord\",\"kind\":3}],"
            "\"objects\":7,\"types\":{\"1\":3,\"4\":1,\"106\":1,\"455\":1,\"531\":1},\"zones\":0}\n");
  EXPECT_TRUE(run.err.empty()) << run.err;
}

TEST_F(MapTool, DamagedFilesGiveOneLineAndExitOne) {
  const auto path = SaveScene();
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(platform::ReadWholeFile(path, bytes));
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  std::vector<uint8_t> badMagic = bytes;
  // Flipping every bit changes the byte whatever its value was. The rest of the file stays whole,
  // so the refusal can come from the first byte alone.
  badMagic[0] ^= 0xFF;
  const Case cases[] = {
      {"cut.ter", std::vector<uint8_t>(bytes.begin(), bytes.begin() + ptrdiff_t(bytes.size() / 2))},
      {"header.ter", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 40)},
      {"magic.ter", badMagic},
      {"empty.ter", {}},
  };
  for (const Case& c : cases) {
    const auto damaged = dir / c.name;
    ASSERT_TRUE(platform::WriteWholeFile(damaged, c.bytes));
    const testsupport::ToolRun run = testsupport::RunTool("orlo-map", {"info", damaged.string()});
    EXPECT_EQ(run.status, 1) << c.name;
    EXPECT_EQ(Lines(run.err), 1) << c.name << ": " << run.err;
    // The message has to name the file it refuses; each case is written under its own name, so a
    // message about another file would not match.
    EXPECT_NE(run.err.find(c.name), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty()) << c.name;
  }
  // A path with no file behind it ends like a damaged one: status 1 and one line on the error
  // stream.
  const testsupport::ToolRun missing = testsupport::RunTool("orlo-map", {"info", (dir / "none.ter").string()});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(Lines(missing.err), 1) << missing.err;
}

TEST_F(MapTool, BadArgumentsExitTwo) {
  const auto path = SaveScene().string();
  // The map itself is good, so a refusal must come from the arguments. Zooms 0 to 2 are drawn by
  // MapToolRender below, which makes 3 and -1 the nearest values outside the range. Status 2 with
  // the usage text keeps these apart from the status 1 of unreadable files.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"draw", path},
      {"info"},
      {"info", path, "extra"},
      {"render", path},
      {"render", path, "--out"},
      {"render", path, "--out", "x.tga", "--zoom", "3"},
      {"render", path, "--out", "x.tga", "--zoom", "-1"},
      {"render", path, "--out", "x.tga", "--format", "888"},
      {"render", path, "--out", "x.tga", "--size", "640"},
      {"render", path, "--out", "x.tga", "--size", "0x0"},
      {"render", path, "--out", "x.tga", "--center", "3;4"},
      {"render", path, "--out", "x.tga", "--clan", "x"},
      {"render", path, "--out", "x.tga", "--colour", "1"},
  };
  for (const auto& args : cases) {
    const testsupport::ToolRun run = testsupport::RunTool("orlo-map", args);
    std::string shown;
    for (const auto& a : args) shown += a + " ";
    EXPECT_EQ(run.status, 2) << shown;
    EXPECT_NE(run.err.find("usage"), std::string::npos) << shown;
  }
}

TEST_F(MapTool, RenderOfABadMapOrInstallExitsOne) {
  const auto path = SaveScene();
  const auto out = dir / "out.tga";
  const auto cut = dir / "cut.ter";
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(platform::ReadWholeFile(path, bytes));
  bytes.resize(100);
  ASSERT_TRUE(platform::WriteWholeFile(cut, bytes));
  // One thing is wrong in each case: a cut map with a good installation, then a good map with a
  // folder that does not exist, then a good map with a folder that exists but holds just this
  // test's own files.
  const std::vector<std::vector<std::string>> cases = {
      {"render", cut.string(), "--out", out.string(), "--install", install.Root().string()},
      {"render", path.string(), "--out", out.string(), "--install", (dir / "nowhere").string()},
      {"render", path.string(), "--out", out.string(), "--install", dir.path().string()},
  };
  for (const auto& args : cases) {
    const testsupport::ToolRun run = testsupport::RunTool("orlo-map", args);
    // Index 1 is the map and index 5 the installation folder, the two arguments that vary between
    // the cases.
    EXPECT_EQ(run.status, 1) << args[1] << " " << args[5];
    EXPECT_EQ(Lines(run.err), 1) << run.err;
    // The cases share one output path, so it is checked after each run: a failed render must leave
    // no picture behind.
    EXPECT_FALSE(std::filesystem::exists(out));
  }
}

TEST_F(MapTool, LoadedObjectsShowTheirSightAgain) {
  // Saved while their sight was in the fog grid; the loaded grid starts
  // empty, so the sight must be added again, buildings' too.
  const auto path = SaveScene();
  CGameMap loaded(path.string().c_str(), 0, nullptr, nullptr);
  ASSERT_TRUE(loaded.LoadError().empty()) << loaded.LoadError();
  // Sight is added for clan 0 before the tiles are resolved below, as the loop compares the fog
  // that results from it.
  loaded.RevealForClan(0);
  int different = 0;
  for (int tx = 0; tx < loaded.GetTileColumns(); ++tx)
    for (int ty = 0; ty < loaded.GetTileRows(); ++ty) {
      loaded.ResolveFogTile(tx, ty);
      world->ResolveFogTile(tx, ty);
      // A tile counts once if one world has a zero word where the other has not, or if the fog
      // frames differ. Other differences between the two words are let through. Counting instead
      // of asserting gives one failure with the number of tiles.
      different +=
          (loaded.GetTileWord(tx, ty) != 0) != (world->GetTileWord(tx, ty) != 0) ||
          CTerrainMap::FogFrameOf(loaded.GetTileWord(tx, ty)) != CTerrainMap::FogFrameOf(world->GetTileWord(tx, ty));
    }
  EXPECT_EQ(different, 0);
  const CGameObject* building = loaded.GetObjectById(0);
  ASSERT_NE(building, nullptr);
  EXPECT_EQ(building->type, WorldInstall::kBuilding);
  EXPECT_TRUE(loaded.IsFootprintWatched(building));
}

// The parameters are the zoom level and the pixel format, in that order.
class MapToolRender : public MapTool, public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(MapToolRender, DrawsTheGoldenPictureOfTheScene) {
  const auto [zoom, format] = GetParam();
  const auto path = SaveScene();
  const auto out = dir / "scene.tga";
  const testsupport::ToolRun run =
      testsupport::RunTool("orlo-map", {"render", path.string(), "--out", out.string(), "--install",
                                        install.Root().string(), "--zoom", std::to_string(zoom), "--clan", "0",
                                        "--center", "26,24", "--size", "320x240", "--format", std::to_string(format)});
  ASSERT_EQ(run.status, 0) << run.err;
  platform::RgbImage picture;
  std::string error;
  ASSERT_TRUE(platform::ReadTga(out, picture, error)) << error;
  // Zoom 1 in format 565, for example, is compared with objects-z1-565.tga, so every pair of
  // parameters needs a golden picture of its own.
  const std::string name = "objects-z" + std::to_string(zoom) + "-" + std::to_string(format) + ".tga";
  testsupport::ExpectGoldenPicture(testsupport::SourcePath("tests/world/golden") / name, picture);
}

// Three zooms with two formats make six tests.
INSTANTIATE_TEST_SUITE_P(ZoomsAndFormats, MapToolRender,
                         ::testing::Combine(::testing::Values(0, 1, 2), ::testing::Values(565, 555)));

// With zoom, clan, centre, size and format left out, the tool must still succeed without a
// message. The picture's size is checked here, not its content.
TEST_F(MapTool, RenderDefaultsToAWholeFrameOfTheMap) {
  const auto path = SaveScene();
  const auto out = dir / "default.tga";
  const testsupport::ToolRun run = testsupport::RunTool(
      "orlo-map", {"render", path.string(), "--out", out.string(), "--install", install.Root().string()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.err.empty()) << run.err;
  platform::RgbImage picture;
  std::string error;
  ASSERT_TRUE(platform::ReadTga(out, picture, error)) << error;
  EXPECT_EQ(picture.width, 640);
  EXPECT_EQ(picture.height, 480);
}

}  // namespace
