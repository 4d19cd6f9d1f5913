// orlo-sim: runs a map or saved game headless and prints state hashes.
#include <iostream>
#include <string>
#include <vector>

#include "tools/sim/SimRun.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const int status = sim::Main(args, std::cout, std::cerr);
  std::cout.flush();
  return status;
}
