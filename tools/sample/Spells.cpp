// The spells step of the sample data builder: System\ScriptMagie.cfg and the
// sprites it names (zoom level 0 in the second archive, 1 and 2 in the first).
#include <cstdio>

#include "gfx/PixelFormat.h"
#include "platform/File.h"
#include "tools/sample/ArtCanvas.h"
#include "tools/sample/SampleStep.h"
#include "tools/sample/SpellSample.h"

namespace sample {
namespace {

bool WriteSpells(const SampleContext& ctx) {
  PixelFormat_SetDepth(16);
  PixelFormat_Apply();
  std::filesystem::create_directories(ctx.root / "System");
  const std::string text = BuildSampleScriptMagie();
  if (!platform::WriteWholeFile(ctx.root / "System" / "ScriptMagie.cfg",
                                std::vector<uint8_t>(text.begin(), text.end()))) {
    std::fprintf(stderr, "spells: cannot write System/ScriptMagie.cfg\n");
    return false;
  }
  for (const SpellSprite& s : BuildSampleSpellSprites()) {
    const auto& folder = s.zoom == 0 ? ctx.archive1 : ctx.archive0;
    if (!art::WriteMember(folder.string(), s.member, s.file)) {
      std::fprintf(stderr, "spells: cannot write %s\n", s.member.c_str());
      return false;
    }
  }
  return true;
}

SampleStepRegistrar g_spells("spells", kOrderContent, WriteSpells);

}  // namespace
}  // namespace sample
