// Border ("[z][E|H]F_bords.wsk", 14 frames) and access ("[z][E|H]F_Acces.wsk",
// 8 frames) tile pictures in the staged archives, and the game palette
// System\GamPal.pal whose first 32 colours are the clan colours.
#include <cstdio>

#include "gfx/WskImage.h"
#include "platform/File.h"
#include "tools/sample/ArtTerrain.h"
#include "tools/sample/SampleStep.h"
#include "world/ClanColours.h"

namespace sample {
namespace {

bool EmitChecked(const std::filesystem::path& folder, const std::string& member, const WskFileData& file, int frames) {
  if (!art::WriteMember(folder.string(), member, file)) return false;
  std::vector<uint8_t> bytes;
  CWskImage check;
  if (!platform::ReadWholeFile(folder / member, bytes) || !check.LoadFromMemory(std::move(bytes), member) ||
      check.GetFrameCount() != frames) {
    std::fprintf(stderr, "terrain frames: %s does not read back with %d frames\n", member.c_str(), frames);
    return false;
  }
  return true;
}

bool WriteTerrainFrames(const SampleContext& ctx) {
  static const char kSeason[2] = {'E', 'H'};
  for (int zoom = 0; zoom < 3; ++zoom) {
    // Zoom level 0 goes to the second archive, the others to the first.
    const auto& folder = zoom == 0 ? ctx.archive1 : ctx.archive0;
    for (int season = 0; season < 2; ++season) {
      const std::string prefix = std::string(1, char('0' + zoom)) + kSeason[season];
      if (!EmitChecked(folder, prefix + "F_bords.wsk", art::MakeTileFrameImage(14, false, season, zoom), 14) ||
          !EmitChecked(folder, prefix + "F_Acces.wsk", art::MakeTileFrameImage(8, true, season, zoom), 8))
        return false;
    }
  }
  const std::string palette = (ctx.root / "System" / "GamPal.pal").string();
  std::string error;
  if (!GamePalette_Write(palette, GamePalette_Build(GamePalette_StandardClans()), &error)) {
    std::fprintf(stderr, "terrain frames: %s\n", error.c_str());
    return false;
  }
  return true;
}

const SampleStepRegistrar kTerrainFrames("terrain frames", kOrderContent, WriteTerrainFrames);

}  // namespace
}  // namespace sample
