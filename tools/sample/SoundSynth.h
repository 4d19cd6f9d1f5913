#pragma once
// Sound synthesis for the sample data set: tones, noise bursts and simple
// chords, shaped into effects, voices and ambience.

#include <cstdint>
#include <functional>
#include <string>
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
// A voice of the speaker that the number picks: one to three syllables.
Recipe Voice(int number);

enum class Terrain { Forest, Sea, Marsh, Mountain };
// An ambience sample that loops cleanly; `seed` varies it.
Recipe Ambience(Terrain terrain, bool winter, uint32_t seed);

// 22050 Hz mono 16-bit, normalised to the recipe's peak, ending on silence.
PcmSound Render(const Recipe& recipe);

}  // namespace sample::synth
