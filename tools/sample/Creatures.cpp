// Sample step: System\Creature.cfg, the type database of the sample set.

#include <cstdio>
#include <filesystem>

#include "data/CreatureCfgWriter.h"
#include "platform/File.h"
#include "tools/sample/SampleCatalog.h"
#include "tools/sample/SampleStep.h"

namespace {

bool WriteCreatureCfg(const sample::SampleContext& ctx) {
  const auto folder = ctx.root / "System";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const auto path = folder / "Creature.cfg";
  if (!platform::WriteWholeFile(path, sample::BuildSampleCreatureCfg())) {
    std::fprintf(stderr, "orlo-sample: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

const sample::SampleStepRegistrar kCreatures("Creature.cfg", sample::kOrderTexts, WriteCreatureCfg);

}  // namespace
