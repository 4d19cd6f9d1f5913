// The art step of the sample data builder: terrain, fog, markers, flags,
// clouds and waves as engine images in the staged archives. Zoom level 0
// sprites go to the second archive, the other zoom levels to the first.
#include <cstdio>
#include <string>

#include "data/PixelFormat.h"
#include "gfx/WskImage.h"
#include "platform/File.h"
#include "tools/sample/ArtFigures.h"
#include "tools/sample/ArtObjects.h"
#include "tools/sample/ArtTerrain.h"
#include "tools/sample/SampleStep.h"

namespace sample {
namespace {

using namespace art;

const char kSeasonLetter[2] = {'E', 'H'};

std::string ZoomPrefix(int zoom, char letter) { return std::string(1, char('0' + zoom)) + letter; }

const std::filesystem::path& ArchiveFor(const SampleContext& ctx, int zoom) {
  return zoom == 0 ? ctx.archive1 : ctx.archive0;
}

// Writes one member and reads it back through the engine image reader, so a
// file the game could not read never reaches the archives.
bool Emit(const std::filesystem::path& folder, const std::string& member, const WskFileData& file) {
  if (!WriteMember(folder.string(), member, file)) return false;
  std::string rel = member;
  for (char& c : rel)
    if (c == '\\') c = '/';
  std::vector<uint8_t> bytes;
  CWskImage check;
  if (!platform::ReadWholeFile(folder / rel, bytes) || !check.LoadFromMemory(std::move(bytes), member)) {
    std::fprintf(stderr, "art: %s does not read back: %s\n", member.c_str(), check.LastError().c_str());
    return false;
  }
  return true;
}

bool WriteTerrain(const SampleContext& ctx) {
  for (int set = 0; set < kTransitionSets; ++set) {
    const std::string name = std::string(GetTransitionSet(set).name) + ".wsk";
    for (int season = 0; season < 2; ++season) {
      for (int zoom = 0; zoom < 3; ++zoom) {
        const WskFileData file = MakeTerrainImage(set, season, zoom);
        const std::string member = ZoomPrefix(zoom, kSeasonLetter[season]) + name;
        if (!Emit(ArchiveFor(ctx, zoom), member, file)) return false;
        // The editor's tile-table dialog reads the full-size set images from the game folder.
        if (zoom == 0 && !Emit(ctx.root, member, file)) return false;
      }
      const std::vector<uint8_t> corners = MakeCornerFile(set);
      std::filesystem::create_directories(ctx.root / "System");
      const std::string cornerName = std::string(1, kSeasonLetter[season]) + GetTransitionSet(set).name + ".bin";
      if (!platform::WriteWholeFile(ctx.root / "System" / cornerName, corners)) return false;
    }
  }
  return true;
}

bool WriteOverlays(const SampleContext& ctx) {
  for (int zoom = 0; zoom < 3; ++zoom) {
    const auto& folder = ArchiveFor(ctx, zoom);
    const std::string n = ZoomPrefix(zoom, 'N');
    if (!Emit(folder, n + "Fog.wsk", MakeFogImage(zoom))) return false;
    if (!Emit(folder, n + "Sel11.wsk", BuildPalettedFile({DrawSelection(1, zoom)}, false))) return false;
    if (!Emit(folder, n + "Sel22.wsk", BuildPalettedFile({DrawSelection(2, zoom)}, false))) return false;
    if (!Emit(folder, n + "MEdBat.wsk", BuildPalettedFile({DrawBuildingMarker(zoom)}, false))) return false;
    for (bool captain : {false, true}) {
      const WskFileData flag = MakeAnimation(4, true, [&](int f) { return DrawFlag(captain, f, 4, zoom); });
      if (!Emit(folder, n + (captain ? "Drapcap1.wsk" : "Drapeau1.wsk"), flag)) return false;
    }
  }
  for (int season = 0; season < 2; ++season) {
    const std::string letter(1, kSeasonLetter[season]);
    if (!Emit(ctx.archive0, "_" + letter + "Nuages.wsk",
              MakeAnimation(2, false, [&](int f) { return DrawCloud(f, season); })))
      return false;
    for (int zoom = 0; zoom < 2; ++zoom)
      for (int pose = 1; pose <= 8; ++pose) {
        const WskFileData wave = MakeAnimation(6, false, [&](int f) { return DrawWave(pose, f, 6, zoom); });
        if (!Emit(ArchiveFor(ctx, zoom), letter + "Vagues\\Vagues01_" + std::to_string(pose) + ".wsk", wave))
          return false;
      }
  }
  return true;
}

bool WriteArt(const SampleContext& ctx) {
  // The art is made for a 5-6-5 display; palettes are stored as colours, so
  // the game converts them for whatever display it finds.
  PixelFormat_SetDepth(16);
  SpriteLib_Start();
  return WriteTerrain(ctx) && WriteOverlays(ctx);
}

SampleStepRegistrar g_art("art", kOrderContent, WriteArt);

}  // namespace
}  // namespace sample
