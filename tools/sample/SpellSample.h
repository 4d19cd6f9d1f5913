#pragma once
// The sample spells: the System\ScriptMagie.cfg text and the engine images of
// every sprite it names, so the spell table reads it without a warning.
#include <string>
#include <vector>

#include "gfx/WskWriter.h"

namespace sample {

struct SpellSprite {
  std::string member;  // archive member name ("0NBOULEFEU1b.WSK")
  int zoom = 0;        // 0 goes to the second archive, 1 and 2 to the first
  WskFileData file;
};

std::string BuildSampleScriptMagie();
std::vector<SpellSprite> BuildSampleSpellSprites();

}  // namespace sample
