// The runner's usage and help texts.
#include <string>

#include "tools/sim/SimOptions.h"

namespace sim {

const std::vector<ByteRange>& ResaveDifferences() {
  // Every header and record field a save writes is either read back on
  // loading or derived from what is: none may differ.
  static const std::vector<ByteRange> ranges;
  return ranges;
}

std::string UsageText() {
  return "usage: orlo-sim MAP [--install DIR] [--frames N] [--seed S] [--orders FILE] [--hash-every K]\n"
         "                [--save-at F OUT] [--shot-at F OUT.tga] [--net-packets]\n"
         "       orlo-sim --help\n";
}

std::string HelpText() {
  std::string text = UsageText();
  text +=
      "\n"
      "Runs a map or saved game headless: no display, no sound, a virtual clock that\n"
      "moves one tick per frame. F counts world frames since the map began; a saved\n"
      "game keeps its count.\n"
      "\n"
      "  --install DIR     the install folder (default: the one orlo-sample registered)\n"
      "  --frames N        frames to run from where the map or save starts (default 1000)\n"
      "  --seed S          seeds the generator of a run that starts at frame 0 (default 1;\n"
      "                    a saved game keeps its own)\n"
      "  --orders FILE     orders, one a line: FRAME OBJECT CODE TARGET X Y (decimal,\n"
      "                    TARGET -1 for none, '#' starts a comment), given at the start\n"
      "                    of FRAME as a player's right click; for group codes TARGET is\n"
      "                    the source, X the destination id and Y the item (-1 none)\n"
      "  --net-packets     each order travels as a 16-byte network packet and is carried\n"
      "                    out from it at the start of its frame (an item that is no raw\n"
      "                    material does not travel: a warning names the order)\n"
      "  --hash-every K    prints 'frame F hash XXXXXXXX' when F is a multiple of K\n"
      "                    (default 100); the run ends with 'final frame F hash XXXXXXXX'\n"
      "  --save-at F OUT   writes the game to OUT when frame F is about to run (may repeat)\n"
      "  --shot-at F OUT   draws frame F into the TGA picture OUT (may repeat)\n"
      "\n"
      "Exit status: 0 done; 1 a map, install, orders or output file could not be used\n"
      "(one line on stderr names it); 2 bad arguments.\n"
      "\n";
  const auto& ranges = ResaveDifferences();
  if (ranges.empty()) {
    text += "A game saved at once after loading equals the loaded file byte for byte.\n";
  } else {
    text += "A game saved at once after loading equals the loaded file byte for byte, apart from:\n";
    for (const ByteRange& r : ranges)
      text += "  bytes " + std::to_string(r.first) + "-" + std::to_string(r.last) + "\n";
  }
  return text;
}

}  // namespace sim
