#pragma once
// The network options of the runner's command line.
#include <string>
#include <vector>

#include "tools/sim/SimOptions.h"

namespace sim {

// Takes the network option at args[*i] (and its value, moving *i on):
// 1 taken, 0 not a network option, -1 a bad value (*error says why).
int ParseNetOption(const std::vector<std::string>& args, size_t* i, Options* o, std::string* error);
// After the whole line: what the options lack or contradict; empty when fine.
std::string CheckNetOptions(const Options& o, bool haveMap);

}  // namespace sim
