// orlo-sna: compiles a scenario's text form into a block file, prints a
// block file's text form, or checks a block file as the game does.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ai/Scenario.h"
#include "ai/ScenarioBlock.h"
#include "ai/ScenarioPool.h"
#include "platform/File.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: orlo-sna build TEXT OUT.sna\n"
               "       orlo-sna dump SNA\n"
               "       orlo-sna check SNA\n");
  return 2;
}

// Returns 1 so that a caller can hand the result straight back as the exit status; `file` is
// whichever of the two paths the fault belongs to.
int Fail(const std::string& file, const std::string& fault) {
  std::fprintf(stderr, "orlo-sna: %s: %s\n", file.c_str(), fault.c_str());
  return 1;
}

// The whole file, refused above the size the game reads.
bool ReadFile(const std::string& path, std::vector<uint8_t>* out, std::string* fault) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  // For a missing file the size comes back as the largest possible number with `ec` set, so `ec`
  // is tested first; otherwise the fault would read as too large.
  if (!ec && size > kScenarioMaxFileBytes) {
    *fault = "larger than 1 MiB";
    return false;
  }
  if (ec || !platform::ReadWholeFile(path, *out)) {
    *fault = "cannot be read";
    return false;
  }
  return true;
}

// Nothing is written until the text has loaded and the compiled block has passed its check, so a
// failure before the write leaves an existing output file as it was.
int Build(const std::string& textPath, const std::string& outPath) {
  std::vector<uint8_t> bytes;
  std::string fault;
  if (!ReadFile(textPath, &bytes, &fault)) return Fail(textPath, fault);
  scenario::CScenarioPool pool;
  fault = pool.LoadText(std::string(bytes.begin(), bytes.end()));
  if (!fault.empty()) return Fail(textPath, fault);
  const std::vector<uint8_t> block = pool.BuildBlock();
  // The same test as the `check` command, so a block that `build` writes also passes `check`.
  fault = scenario::CheckBlock(block);
  if (!fault.empty()) return Fail(textPath, "compiles to a bad block: " + fault);
  if (!platform::WriteWholeFile(outPath, block)) return Fail(outPath, "cannot be written");
  return 0;
}

int Dump(const std::string& path) {
  std::vector<uint8_t> block;
  std::string fault;
  if (!ReadFile(path, &block, &fault)) return Fail(path, fault);
  scenario::CScenarioPool pool;
  // A negative result means failure, with the reason in `fault`.
  if (pool.LoadBlock(block, &fault) < 0) return Fail(path, fault);
  const std::string text = pool.DumpText();
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}

// Prints nothing for a good block; the answer is the exit status alone.
int Check(const std::string& path) {
  std::vector<uint8_t> block;
  std::string fault;
  if (!ReadFile(path, &block, &fault)) return Fail(path, fault);
  fault = scenario::CheckBlock(block);
  return fault.empty() ? 0 : Fail(path, fault);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // The argument count must match exactly: `dump` with two paths falls through to the usage and
  // returns 2, while a fault in a file returns 1.
  if (args.size() == 3 && args[0] == "build") return Build(args[1], args[2]);
  if (args.size() == 2 && args[0] == "dump") return Dump(args[1]);
  if (args.size() == 2 && args[0] == "check") return Check(args[1]);
  return Usage();
}
