// Sample step: the sounds of archive 0. Effects, voices and ambience are made
// by synthesis and encoded as KSA under the names that the sound sets and the
// voice player build: "_N" + folder + name + ".KSA".
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "media/SoundFiles.h"
#include "platform/File.h"
#include "tools/sample/SampleStep.h"
#include "tools/sample/SoundSynth.h"

namespace {

using sample::synth::Recipe;
using sample::synth::Terrain;

// The sound folder prefix that the sample type database gives (its "REP:").
constexpr const char* kFolder = "SONS\\";

struct Wanted {
  std::string member;  // archive member name
  Recipe recipe;
};

std::string Member(const std::string& name) { return std::string("_N") + kFolder + name + ".KSA"; }

// Every sound of the set: the ambience rows of the type database, its voice
// and work sounds by number, and the effects.
std::vector<Wanted> WantedSounds() {
  std::vector<Wanted> out;
  struct Row {
    const char* name;
    Terrain terrain;
    bool winter;
  };
  const Row rows[] = {
      {"VENT01", Terrain::Forest, false},      {"OISEAU01", Terrain::Forest, false}, {"VAGUE01", Terrain::Sea, false},
      {"GRENOUILLE01", Terrain::Marsh, false}, {"VENT02", Terrain::Mountain, false}, {"VENT03", Terrain::Forest, true},
      {"VAGUE02", Terrain::Sea, true},         {"VENT04", Terrain::Mountain, true},
  };
  uint32_t seed = 21;
  for (const auto& r : rows) out.push_back({Member(r.name), sample::synth::Ambience(r.terrain, r.winter, seed++)});
  for (int n = 1; n <= 16; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "%03d", n);
    out.push_back({Member(name), sample::synth::Voice(n)});
  }
  for (auto& e : sample::synth::Effects()) out.push_back({Member(e.name), e});
  return out;
}

bool WriteSounds(const sample::SampleContext& ctx) {
  for (const auto& w : WantedSounds()) {
    std::string rel = w.member;
    for (char& c : rel) c = c == '\\' ? '/' : c;
    const auto path = ctx.archive0 / rel;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::vector<uint8_t> ksa;
    if (int e = BuildKsa(sample::synth::Render(w.recipe), ksa)) {
      std::fprintf(stderr, "sounds: %s: codec error %d\n", w.member.c_str(), e);
      return false;
    }
    if (!platform::WriteWholeFile(path, ksa)) {
      std::fprintf(stderr, "sounds: cannot write %s\n", path.c_str());
      return false;
    }
  }
  return true;
}

const sample::SampleStepRegistrar kSounds("sounds", sample::kOrderContent, WriteSounds);

}  // namespace
