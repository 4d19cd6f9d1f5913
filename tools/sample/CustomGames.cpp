// Sample step: more of Custom\ for the custom games list, beside the three
// maps: the first map of a campaign (the header's campaign mark set), a
// sub-folder with a map, and a file with the map extension that is no map.
#include <cstdio>
#include <filesystem>

#include "data/MapFilePeek.h"
#include "platform/File.h"
#include "tools/sample/SampleStep.h"
#include "world/MapFile.h"

namespace sample {
namespace {

constexpr int kOrderCustomGames = kOrderPack + 60;  // after the maps

bool WriteCustomGames(const SampleContext& ctx) {
  namespace fs = std::filesystem;
  const fs::path custom = ctx.root / "Custom";
  std::string error;
  MapFileData map;
  if (ReadMapFile(custom / "Coast.ter", &map, &error) != kMapFileOk) {
    std::fprintf(stderr, "custom games: %s\n", error.c_str());
    return false;
  }
  map.header.mapListFlag = 1;
  const fs::path prologue = custom / "Prologue.ter";
  if (WriteMapFile(prologue, map, &error) != kMapFileOk || data::MapFile_PeekHeader(prologue) == 0) {
    std::fprintf(stderr, "custom games: %s: no campaign map: %s\n", prologue.c_str(), error.c_str());
    return false;
  }
  std::error_code ec;
  fs::create_directories(custom / "Archives", ec);
  fs::copy_file(custom / "Forest.ter", custom / "Archives" / "Vieille.ter", fs::copy_options::overwrite_existing, ec);
  if (ec) {
    std::fprintf(stderr, "custom games: cannot copy a map into Archives: %s\n", ec.message().c_str());
    return false;
  }
  // Named to come after the first map in byte order: a map named by no one
  // starts the first map file of the folder.
  return platform::WriteWholeFile(custom / "Esquisse.ter", std::string("Carte inachev\xE9"
                                                                       "e : rien \xE0 lire.\n"));
}

const SampleStepRegistrar kCustomGames("custom games", kOrderCustomGames, WriteCustomGames);

}  // namespace
}  // namespace sample
