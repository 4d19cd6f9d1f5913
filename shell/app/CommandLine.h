#pragma once
// The program's command line:
//   Orlo [--install DIR] [--map FILE] [--window] [--no-video]
//        [--headless [--script FILE] [--step MS] [--max-ms MS]]

#include <cstdint>
#include <string>
#include <vector>

struct ProgramArgs {
  std::string install;
  std::string map;
  bool window = false;
  bool noVideo = false;
  bool headless = false;
  std::string script;
  uint32_t stepMs = 10;
  uint32_t maxMs = 600000;
};

// False with a one-line reason for a bad or misplaced option.
bool ParseCommandLine(const std::vector<std::string>& args, ProgramArgs& out, std::string* error);
const char* CommandLineUsage();
