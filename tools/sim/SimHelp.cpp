// The runner's usage and help texts.
#include <string>

#include "tools/sim/SimOptions.h"

namespace sim {

// Builds the usage and help texts and keeps the list of byte ranges in which a resaved game may
// differ from the loaded file. HelpText begins with UsageText, so the synopsis is written once,
// then adds the option descriptions and exit statuses. Its closing sentence follows the list from
// ResaveDifferences: with the list empty it states full equality, and a range added there shows up
// in the help by itself. The rest is fixed text, so a changed option, default or limit has to be
// changed here by hand.
const std::vector<ByteRange>& ResaveDifferences() {
  // Every header and record field a save writes is either read back on
  // loading or derived from what is: none may differ.
  static const std::vector<ByteRange> ranges;
  // The list is static, so the reference stays valid after the call and every caller sees the same
  // one.
  return ranges;
}

// The last line ends with a newline too, so more text can follow directly, as it does in HelpText.
std::string UsageText() {
  return "usage: orlo-sim MAP [--install DIR] [--frames N] [--seed S] [--orders FILE] [--hash-every K]\n"
         "                [--save-at F OUT] [--shot-at F OUT.tga] [--dump-at F OUT] [--net-packets]\n"
         "       orlo-sim MAP --host PORT [--players N] [--name NAME] [options above] [network test options]\n"
         "       orlo-sim --join HOST:PORT --name NAME [--install DIR] [--frames N] [--orders FILE] ...\n"
         "       orlo-sim --help\n";
}

std::string HelpText() {
  std::string text = UsageText();
  // One literal, joined from its pieces by the compiler. The newline at its start leaves a blank
  // line after the synopsis, and the one at its end sets the closing sentence apart. Descriptions
  // start after 20 characters, and their continuation lines are padded to the same width.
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
      "  --dump-at F OUT   writes the state the hash walks at frame F as JSON to OUT\n"
      "                    (may repeat; compare two dumps to see where runs part)\n"
      "\n"
      "Network game (lockstep; every process prints the same hash lines):\n"
      "  --host PORT       hosts on TCP PORT, waits at most 60 s for N - 1 players,\n"
      "                    gives rows in join order (row = clan: the host 0, then 1, 2,\n"
      "                    ...; rows nobody took are computer-played) and launches MAP\n"
      "  --players N       players with the host (2 to 8, default 2)\n"
      "  --join HOST:PORT  joins; the map comes by its bare name from the host and is\n"
      "                    found under the install's Custom\\ or Games\\\n"
      "  --name NAME       the player's name (1 to 15 characters, no '|')\n"
      "  --orders FILE     the orders are this player's: orders for a clan it does not\n"
      "                    play are refused and logged\n"
      "  --net-drop PCT, --net-reorder PCT   drop or hold back a share of the frame\n"
      "                    messages received\n"
      "  --net-retry-ms MS the re-request period (default 200)\n"
      "  --net-desync-at F spoils this process's generator after frame F\n"
      "\n"
      "Exit status: 0 done; 1 a map, install, orders or output file could not be used,\n"
      "or no one joined in time (one line on stderr names it); 2 bad arguments;\n"
      "3 a peer's game differs (the host names frame and player); 4 the session was\n"
      "lost; 5 the join was refused.\n"
      "\n";
  const auto& ranges = ResaveDifferences();
  // The two branches differ in how the sentence ends: with a full stop when nothing differs, or
  // with a colon that the loop follows with one line for each range.
  if (ranges.empty()) {
    text += "A game saved at once after loading equals the loaded file byte for byte.\n";
  } else {
    text += "A game saved at once after loading equals the loaded file byte for byte, apart from:\n";
    // Both ends are printed as they are stored: a range with first 4 and last 7 gives "bytes 4-7".
    for (const ByteRange& r : ranges)
      text += "  bytes " + std::to_string(r.first) + "-" + std::to_string(r.last) + "\n";
  }
  return text;
}

}  // namespace sim
