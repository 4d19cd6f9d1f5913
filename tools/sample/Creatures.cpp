// Sample step: System\Creature.cfg, the type database of the sample set.

#include <cstdio>
#include <filesystem>

#include "data/CreatureCfgWriter.h"
#include "data/TypeTable.h"
#include "platform/File.h"
#include "platform/Log.h"
#include "tools/sample/SampleCatalog.h"
#include "tools/sample/SampleStep.h"

namespace {

bool WriteCreatureCfg(const sample::SampleContext& ctx) {
  const auto folder = ctx.root / "System";
  // The error code is not checked here; if the folder could not be made, the write below fails and
  // reports it.
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const auto path = folder / "Creature.cfg";
  if (!platform::WriteWholeFile(path, sample::BuildSampleCreatureCfg())) {
    std::fprintf(stderr, "orlo-sample: cannot write %s\n", path.c_str());
    return false;
  }
  // Read it back with the game's reader: any warning fails the step.
  int warnings = 0;
  // The sink refers to the local warnings counter, so the previous sink must be back before this
  // function returns. Info messages are dropped.
  auto previous = platform::SetLogSink([&](platform::LogLevel level, std::string_view text) {
    if (level != platform::LogLevel::Info) {
      ++warnings;
      std::fprintf(stderr, "orlo-sample: %.*s\n", int(text.size()), text.data());
    }
  });
  {
    // The table lives only while the counting sink is installed, so warnings from parsing and from
    // listing the names both count.
    CTypeTable table(path);
    table.Parse();
    std::printf("  %zu sprite names and %zu sound names for the art and sound steps\n",
                sample::ListSampleSprites(table).size(), sample::ListSampleSounds(table).size());
  }
  platform::SetLogSink(previous);
  return warnings == 0;
}

// Runs at the texts stage because the art step parses this Creature.cfg for its sprite names.
const sample::SampleStepRegistrar kCreatures("Creature.cfg", sample::kOrderTexts, WriteCreatureCfg);

}  // namespace
