#pragma once
// The program's run: the screen (SDL, or headless with a virtual clock and
// a script), the application, the pump until the main window is gone.
// Exit codes: 0 the main window was destroyed (or another copy runs), 1 a
// start-up failure, a bad option or script line, 2 the headless time limit.

#include <iosfwd>
#include <string>
#include <vector>

int RunProgram(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
