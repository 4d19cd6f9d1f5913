// The art step of the sample data builder: terrain, fog, markers, flags,
// clouds and waves as engine images in the staged archives. Zoom level 0
// sprites go to the second archive, the other zoom levels to the first.
#include <cstdio>
#include <map>
#include <string>

#include "data/InterfaceMsgTable.h"
#include "data/TypeTable.h"
#include "gfx/PixelFormat.h"
#include "gfx/WskImage.h"
#include "platform/File.h"
#include "platform/Log.h"
#include "tools/sample/ArtFigures.h"
#include "tools/sample/ArtObjects.h"
#include "tools/sample/ArtSprites.h"
#include "tools/sample/ArtTerrain.h"
#include "tools/sample/SampleStep.h"
#include "ui/GuiScript.h"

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

// The shape a cursor name stands for, by the order that names it.
CursorShape ShapeOfOrder(std::string_view order, int variant) {
  if (variant == 1) return CursorShape::Forbidden;
  if (order == "AVANCER" || order == "ALLER_DANS" || order == "FORMATION_JOINDRE") return CursorShape::Move;
  if (order == "ATTAQUER" || order == "CHASSER" || order == "SOUMETTRE") return CursorShape::Attack;
  if (order == "CONSTRUIRE" || order == "REPARER") return CursorShape::Build;
  if (order == "EXPLOITER" || order == "PECHER" || order == "TRAVAILLER_DANS" || order == "TRANSPORTER")
    return CursorShape::Harvest;
  if (order == "EMBARQUER" || order == "ACCOSTER") return CursorShape::Board;
  if (order == "LANCER_SORT") return CursorShape::Magic;
  if (order == "STOP" || order == "FORMATION_DISSOUDRE" || order == "FORMATION_EXTRAIRE") return CursorShape::Forbidden;
  return CursorShape::Arrow;
}

// Cursor shapes: every name the written order table gives (read back with
// the game's reader), under the GUI script's bitmap folder, in archive 0.
bool WriteCursors(const SampleContext& ctx) {
  ui::CGuiScript script("INTERF.CFG");
  const std::string* prefix = script.Load(ctx.root) == 1 ? script.FindPath(0) : nullptr;
  if (!prefix) {
    std::fprintf(stderr, "art: no GUI script bitmap folder; cursor shapes not written\n");
    return true;
  }
  data::CInterfaceMsgTable table;
  {
    // Only the cursor words are wanted here; the build entries need the type
    // database's names, which this step does not load.
    const platform::LogSink old = platform::SetLogSink([](platform::LogLevel, std::string_view) {});
    table.Load(ctx.root, data::MsgTableNames{});
    platform::SetLogSink(old);
  }
  std::map<std::string, std::pair<CursorShape, int>> cursors;  // name -> shape, frame
  auto add = [&](std::string_view words, CursorShape shape, int frame) {
    while (!words.empty()) {
      const size_t end = words.find(' ');
      const std::string_view name = words.substr(0, end);
      if (!name.empty()) cursors.emplace(std::string(name), std::make_pair(shape, frame));
      if (end == std::string_view::npos) break;
      words.remove_prefix(end + 1);
    }
  };
  for (int i = 0; i < data::CInterfaceMsgTable::kNoSelectionCount; ++i)
    add(table.GetNoSelectionName(i), CursorShape::Arrow, 0);
  for (int order = 0; order < data::CInterfaceMsgTable::kOrderCount; ++order) {
    const std::string_view name = data::CInterfaceMsgTable::OrderName(order);
    add(table.GetDefaultOrderName(order), ShapeOfOrder(name, 0), 0);
    for (int variant = 0; variant < data::CInterfaceMsgTable::kVariantCount; ++variant)
      for (int which = 0; which < 2; ++which)
        add(table.GetInterfaceOrderWord(order, variant, which), ShapeOfOrder(name, variant), which);
  }
  for (const auto& [name, shape] : cursors) {
    const CursorShape s = shape.first;
    const int frame = shape.second;
    if (!Emit(ctx.archive0, *prefix + name + ".wsk",
              MakeAnimation(1, false, [&](int) { return DrawCursor(s, frame); })))
      return false;
  }
  return true;
}

// Every sprite name the type database builds for the sample types, from the
// one shared list, read from the Creature.cfg the texts step wrote.
bool WriteCatalogSprites(const SampleContext& ctx) {
  CTypeTable types(ctx.root / "System" / "Creature.cfg");
  types.Parse();
  const std::vector<SampleSprite> sprites = ListSampleSprites(types);
  if (sprites.empty()) {
    std::fprintf(stderr, "art: the sample types name no sprites\n");
    return false;
  }
  for (const SampleSprite& s : sprites) {
    // Emblems and other names without a zoom digit go to the first archive.
    const auto& folder = s.zoom < 0 ? ctx.archive0 : ArchiveFor(ctx, s.zoom);
    if (!Emit(folder, s.file, DrawCatalogSprite(s))) return false;
  }
  return true;
}

bool WriteArt(const SampleContext& ctx) {
  // The art is made for a 5-6-5 display; palettes are stored as colours, so
  // the game converts them for whatever display it finds.
  PixelFormat_SetDepth(16);
  PixelFormat_Apply();
  return WriteTerrain(ctx) && WriteOverlays(ctx) && WriteCursors(ctx) && WriteCatalogSprites(ctx);
}

SampleStepRegistrar g_art("art", kOrderContent, WriteArt);

}  // namespace
}  // namespace sample
