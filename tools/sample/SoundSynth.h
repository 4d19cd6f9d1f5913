#pragma once
// Sound synthesis for the sample data set: tones, noise bursts and simple
// chords, shaped into effects, voices and ambience.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "media/SoundFiles.h"

namespace sample::synth {

using Signal = std::vector<double>;

struct Recipe {
  std::string name;  // the effect's own name; empty for voices and ambience
  std::function<Signal()> make;
  double peak;  // loudness, as a share of full scale
};

// Effects of units, buildings and the interface, by name.
std::vector<Recipe> Effects();
// The effect of that name (the first effect when there is none).
Recipe Effect(std::string_view name);

enum class Speaker { Worker, Fighter, Caster, Crew };
// One line of a speaker: one to three syllables; variants 0-3 are different
// lines, higher ones the same lines a little higher.
Recipe Voice(Speaker speaker, int variant);
// An animal's call.
Recipe AnimalCall(int variant);
// A short two-note chime: something was made.
Recipe Chime(int variant);

enum class Terrain { Forest, Sea, Marsh, Mountain };
// An ambience sample that loops cleanly; `seed` varies it.
Recipe Ambience(Terrain terrain, bool winter, uint32_t seed);

// 22050 Hz mono 16-bit, normalised to the recipe's peak, ending on silence.
PcmSound Render(const Recipe& recipe);

}  // namespace sample::synth
