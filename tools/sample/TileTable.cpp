// The tile-type table of the sample set, System\IndexTable.bin: 414 records
// a season built from the frame layout the terrain pictures are drawn by,
// so every quarter sprite points at a frame with the right grounds.
#include <cstdio>

#include "platform/File.h"
#include "tools/sample/ArtTerrain.h"
#include "tools/sample/SampleStep.h"
#include "world/TileFrameLayout.h"
#include "world/TileTypeTable.h"

namespace sample {
namespace {

bool WriteTileTable(const SampleContext& ctx) {
  // The pictures and the table must agree frame by frame.
  const TileCornerSets layout = TileFrame_StandardCornerSets();
  for (int set = 0; set < art::kTransitionSets; ++set)
    if (TileCornerFile_Parse(art::MakeCornerFile(set)) != layout[size_t(set)]) {
      std::fprintf(stderr, "tile table: the terrain pictures of set %d are not laid out as the table expects\n", set);
      return false;
    }
  std::filesystem::create_directories(ctx.root / "System");
  const std::string path = (ctx.root / "System" / kTileTypeFileName).string();
  const TileTypeTableBytes summer = TileFrame_StandardTable(0), winter = TileFrame_StandardTable(1);
  if (!TileTypeTable_Write(path, summer, winter)) {
    std::fprintf(stderr, "tile table: cannot write %s\n", path.c_str());
    return false;
  }
  // Read back as the game reads it.
  for (int season = 0; season < 2; ++season) {
    TileTypeTableBytes back{};
    std::string error;
    if (!TileTypeTable_Read(path, season, &back, &error) || back != (season ? winter : summer)) {
      std::fprintf(stderr, "tile table: %s does not read back: %s\n", path.c_str(), error.c_str());
      return false;
    }
  }
  return true;
}

const SampleStepRegistrar kTileTable("IndexTable.bin", kOrderTexts, WriteTileTable);

}  // namespace
}  // namespace sample
