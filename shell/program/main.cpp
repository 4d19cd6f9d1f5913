// The game program Orlo.
#include <iostream>
#include <string>
#include <vector>

#include "shell/app/ProgramRun.h"

// Passes the arguments, less the program name, to RunProgram and returns its result.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return RunProgram(args, std::cout, std::cerr);
}
