#pragma once
// The headless runner: loads an install and a map or saved game, runs the
// world frame by frame on a virtual clock with no display and no sound, and
// prints state hashes. Everything it prints on `out` depends only on the
// map, the install and the options, so two runs can be compared line by line.
#include <iosfwd>
#include <string>
#include <vector>

#include "tools/sim/SimOptions.h"

namespace sim {

// Runs the world as the options say: 0; 1 after one line on `err` naming
// the file (and line) that could not be used.
int Run(const Options& options, std::ostream& out, std::ostream& err);

// The command line: parses, then prints the help (0), the usage (2) or runs.
int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace sim
