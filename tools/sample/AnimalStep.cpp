// Sample step: System\Animaux.cfg, the tuning of the wild species, written
// by the game's own writer and read back by its reader.
#include <cstdio>
#include <filesystem>

#include "data/AnimalCfg.h"
#include "platform/File.h"
#include "tools/sample/SampleCatalog.h"
#include "tools/sample/SampleStep.h"

namespace {

bool WriteAnimalCfg(const sample::SampleContext& ctx) {
  const auto rows = sample::SampleAnimalRows();
  // The first sample type with this id gives the name; an id without one gives an empty string.
  const auto nameOf = [](int type) -> std::string {
    for (const auto& t : sample::SampleTypes())
      if (t.typeId == type) return t.name;
    return std::string();
  };
  const std::string text = animalcfg::Write(rows, nameOf);
  const auto path = ctx.root / "System" / "Animaux.cfg";
  std::error_code ec;
  // The error code is not looked at, because a folder that could not be made shows up as a failed
  // write below.
  std::filesystem::create_directories(path.parent_path(), ec);
  if (!platform::WriteWholeFile(path, text)) {
    std::fprintf(stderr, "orlo-sample: cannot write %s\n", path.c_str());
    return false;
  }
  // Each row falls back to its type's defaults before parsing. A plain copy of rows would compare
  // equal even if Parse stored nothing.
  auto again = rows;
  for (auto& r : again) r = animalcfg::DefaultRow(r[animalcfg::kType]);
  // again keeps the order of rows, so an index found here fits both; -1 means no row has that
  // type.
  const auto rowOf = [&](int type) {
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i][animalcfg::kType] == type) return int(i);
    return -1;
  };
  if (animalcfg::Parse(text, rowOf, again) != animalcfg::ReadResult::kOk || again != rows) {
    std::fprintf(stderr, "orlo-sample: %s does not read back\n", path.c_str());
    return false;
  }
  return true;
}

const sample::SampleStepRegistrar kAnimals("Animaux.cfg", sample::kOrderTexts, WriteAnimalCfg);

}  // namespace
