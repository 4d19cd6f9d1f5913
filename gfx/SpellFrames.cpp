// Frame counts of spell sprites for the spell table, read from engine images.
#include "data/SpellTable.h"
#include "gfx/WskImage.h"

int Gfx_CountWskFrames(int archive, const std::string& name) {
  CWskImage image(archive, name, 0);
  // A file without a header counts as one picture.
  return image.IsLoaded() ? image.GetFrameCount() : 1;
}

void Gfx_InstallSpellFrameCounter() { SpellTable_SetFrameCounter(Gfx_CountWskFrames); }
