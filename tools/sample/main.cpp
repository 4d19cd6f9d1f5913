// Writes the sample install folder, step by step, and registers it as the
// game's install.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "tools/sample/SampleStep.h"

namespace sample {

namespace {
// Runs registered steps one after another against a single output folder. Each SampleStepRegistrar
// adds its name, order and function to one shared list; main sorts a copy of that list and calls
// each function with the same context. The two stage folders are emptied and made anew before the
// first step. A step that returns false ends the run with status 1 and leaves .stage behind; it is
// removed only after the last step succeeds.
struct Step {
  std::string name;
  int order;
  SampleStepFn fn;
};
std::vector<Step>& Steps() {
  // Built on the first call, so a registrar constructed during static initialisation finds the
  // list ready, whatever order the source files are initialised in.
  static std::vector<Step> steps;
  return steps;
}
}  // namespace

SampleStepRegistrar::SampleStepRegistrar(std::string name, int order, SampleStepFn fn) {
  Steps().push_back({std::move(name), order, std::move(fn)});
}

}  // namespace sample

int main(int argc, char** argv) {
  if (argc != 2 || argv[1][0] == '-') {
    std::fprintf(stderr, "usage: orlo-sample OUTPUT_FOLDER\n");
    return 2;
  }
  namespace fs = std::filesystem;
  sample::SampleContext ctx;
  ctx.root = fs::absolute(argv[1]);
  ctx.archive0 = ctx.root / ".stage" / "ORLO00";
  ctx.archive1 = ctx.root / ".stage" / "ORLO01";
  std::error_code ec;
  fs::remove_all(ctx.root / ".stage", ec);
  for (const auto& d : {ctx.root, ctx.archive0, ctx.archive1}) {
    fs::create_directories(d, ec);
    if (ec) {
      std::fprintf(stderr, "orlo-sample: cannot create %s: %s\n", d.c_str(), ec.message().c_str());
      return 1;
    }
  }
  auto steps = sample::Steps();
  std::stable_sort(steps.begin(), steps.end(), [](const auto& a, const auto& b) {
    return a.order != b.order ? a.order < b.order : a.name < b.name;
  });
  for (const auto& s : steps) {
    std::printf("orlo-sample: %s\n", s.name.c_str());
    if (!s.fn(ctx)) {
      std::fprintf(stderr, "orlo-sample: step '%s' failed\n", s.name.c_str());
      return 1;
    }
  }
  fs::remove_all(ctx.root / ".stage", ec);
  std::printf("orlo-sample: wrote %s\n", ctx.root.c_str());
  return 0;
}
