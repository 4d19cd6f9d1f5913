// Sample step: the sounds of archive 0, one for every name that the sample
// type database builds (voices and work sounds by number, ambience rows),
// plus a few interface and world effects. All are made by synthesis and
// encoded as KSA under the member names that the sound sets and the voice
// player build: "_N" + folder + name + ".KSA".
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "data/TypeTable.h"
#include "media/SoundFiles.h"
#include "platform/File.h"
#include "tools/sample/SampleCatalog.h"
#include "tools/sample/SampleStep.h"
#include "tools/sample/SoundSynth.h"

namespace {

namespace synth = sample::synth;

// The folder of the extra effects: the one the sample type database gives.
constexpr const char* kFolder = "SONS\\";

struct Wanted {
  std::string member;  // archive member name
  synth::Recipe recipe;
};

bool Has(std::string_view text, std::string_view word) { return text.find(word) != std::string_view::npos; }

// The sound that suits what plays it ("fighter CREATURE_002 order voice",
// "workshop VATELIER step sound", "ambience sea, winter", ...).
synth::Recipe RecipeFor(const sample::SampleSound& s, int variant) {
  const std::string_view p = s.purpose;
  if (p.rfind("ambience", 0) == 0) {
    const bool winter = Has(p, "winter");
    const synth::Terrain t = Has(p, "sea")        ? synth::Terrain::Sea
                             : Has(p, "marsh")    ? synth::Terrain::Marsh
                             : Has(p, "mountain") ? synth::Terrain::Mountain
                                                  : synth::Terrain::Forest;
    return synth::Ambience(t, winter, 21 + uint32_t(variant));
  }
  if (p.rfind("effect ", 0) == 0) {
    const std::string_view name = p.substr(7, p.find(':') - 7);
    return synth::Effect(name);
  }
  if (Has(p, "step sound")) return synth::Effect(Has(p, "workshop") ? "CONSTR01" : "COUPE01");
  if (Has(p, "product sound")) return synth::Chime(variant);
  if (p.rfind("worker", 0) == 0) return synth::Voice(synth::Speaker::Worker, variant);
  if (p.rfind("fighter", 0) == 0) return synth::Voice(synth::Speaker::Fighter, variant);
  if (p.rfind("caster", 0) == 0) return synth::Voice(synth::Speaker::Caster, variant);
  if (p.rfind("boat", 0) == 0) return synth::Voice(synth::Speaker::Crew, variant);
  if (p.rfind("wild animal", 0) == 0) return synth::AnimalCall(variant);
  if (p.rfind("main building", 0) == 0) return synth::Effect("ALARME01");
  if (p.rfind("workshop", 0) == 0) return synth::Effect("COUPE01");
  return synth::Effect("CLIC01");
}

bool WantedSounds(const sample::SampleContext& ctx, std::vector<Wanted>& out) {
  const auto cfg = ctx.root / "System" / "Creature.cfg";
  if (!std::filesystem::exists(cfg)) {
    std::fprintf(stderr, "sounds: %s is missing: the sound names come from it\n", cfg.c_str());
    return false;
  }
  CTypeTable types(cfg);
  types.Parse();
  // Each speaker counts its own variants, so its voices and order voices differ.
  std::vector<std::pair<std::string, int>> seen;
  for (const auto& s : sample::ListSampleSounds(types)) {
    std::string speaker = s.purpose;
    for (const char* tail : {" order voice", " voice"}) {
      if (speaker.size() > std::strlen(tail) && speaker.ends_with(tail)) {
        speaker.resize(speaker.size() - std::strlen(tail));
        break;
      }
    }
    int variant = -1;
    for (auto& [who, count] : seen) {
      if (who == speaker) variant = count++;
    }
    if (variant < 0) {
      variant = 0;
      seen.push_back({speaker, 1});
    }
    out.push_back({s.file, RecipeFor(s, variant)});
  }
  for (auto& e : synth::Effects()) out.push_back({std::string("_N") + kFolder + e.name + ".KSA", e});
  return true;
}

bool WriteSounds(const sample::SampleContext& ctx) {
  std::vector<Wanted> wanted;
  if (!WantedSounds(ctx, wanted)) return false;
  for (const auto& w : wanted) {
    std::string rel = w.member;
    for (char& c : rel) c = c == '\\' ? '/' : c;
    const auto path = ctx.archive0 / rel;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::vector<uint8_t> ksa;
    if (int e = BuildKsa(synth::Render(w.recipe), ksa)) {
      std::fprintf(stderr, "sounds: %s: codec error %d\n", w.member.c_str(), e);
      return false;
    }
    if (!platform::WriteWholeFile(path, ksa)) {
      std::fprintf(stderr, "sounds: cannot write %s\n", path.c_str());
      return false;
    }
  }
  std::printf("  %zu sounds\n", wanted.size());
  return true;
}

const sample::SampleStepRegistrar kSounds("sounds", sample::kOrderContent, WriteSounds);

}  // namespace
