// Packs the staged archive folders into ORLO00.BIG and ORLO01.BIG: the last
// step, after every other step has staged its files.
#include <cstdio>

#include "data/VaultixWriter.h"
#include "tools/sample/SampleStep.h"

namespace {

bool PackOne(const std::filesystem::path& staged, const std::filesystem::path& archive) {
  CVaultixWriter writer;
  std::string error;
  if (!writer.AddFolder(staged, &error) || !writer.Write(archive, &error)) {
    std::fprintf(stderr, "orlo-sample: %s: %s\n", archive.c_str(), error.c_str());
    return false;
  }
  std::printf("orlo-sample: %s: %zu members\n", archive.filename().c_str(), writer.MemberCount());
  return true;
}

const sample::SampleStepRegistrar kPack("pack archives", sample::kOrderPack, [](const sample::SampleContext& ctx) {
  return PackOne(ctx.archive0, ctx.root / "ORLO00.BIG") && PackOne(ctx.archive1, ctx.root / "ORLO01.BIG");
});

}  // namespace
