// The command line.
#include "shell/app/CommandLine.h"

#include <charconv>

// Turns the argument list into a ProgramArgs in one pass from left to right, and supplies the
// usage text. Options that need a value consume the word after them, a repeated option keeps its
// last value, and the first bad word ends the parse with a reason.
const char* CommandLineUsage() {
  return "usage: Orlo [--install DIR] [--map FILE] [--window] [--no-video] [--headless [--script FILE] [--step MS] "
         "[--max-ms MS]]";
}

bool ParseCommandLine(const std::vector<std::string>& args, ProgramArgs& out, std::string* error) {
  out = ProgramArgs{};
  const auto fail = [&](const std::string& what) {
    if (error) *error = what;
    return false;
  };
  bool headlessOnly = false;
  std::string headlessOption;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves i past the word it takes. A word that looks like an option is taken too: "--map
    // --window" names a map "--window".
    const auto value = [&](std::string& to) {
      if (i + 1 >= args.size() || args[i + 1].empty()) return false;
      to = args[++i];
      return true;
    };
    // The number must fill the whole word: "10ms", "-5", "0" and values beyond 32 bits fail and
    // leave `to` unchanged.
    const auto millis = [&](uint32_t& to) {
      std::string text;
      if (!value(text)) return false;
      uint32_t v = 0;
      auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
      if (ec != std::errc() || p != text.data() + text.size() || v == 0) return false;
      to = v;
      return true;
    };
    if (a == "--install") {
      if (!value(out.install)) return fail("--install needs a folder");
    } else if (a == "--map") {
      if (!value(out.map)) return fail("--map needs a file");
    } else if (a == "--window") {
      out.window = true;
    } else if (a == "--no-video") {
      out.noVideo = true;
    } else if (a == "--headless") {
      out.headless = true;
    } else if (a == "--script") {
      if (!value(out.script)) return fail("--script needs a file");
      headlessOnly = true, headlessOption = a;
    } else if (a == "--step") {
      if (!millis(out.stepMs)) return fail("--step needs a number of milliseconds above 0");
      headlessOnly = true, headlessOption = a;
    } else if (a == "--max-ms") {
      if (!millis(out.maxMs)) return fail("--max-ms needs a number of milliseconds above 0");
      headlessOnly = true, headlessOption = a;
    } else {
      return fail("unknown option \"" + a + "\"");
    }
  }
  // Checked after the loop so that --headless may come after the options that need it.
  if (headlessOnly && !out.headless) return fail(headlessOption + " goes with --headless");
  return true;
}
