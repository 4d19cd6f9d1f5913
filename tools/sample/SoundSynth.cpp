// Synthesis of the sample sounds. Everything is deterministic: the same
// sample set on every run.
#include "tools/sample/SoundSynth.h"

#include <algorithm>
#include <cmath>

namespace sample::synth {

namespace {

constexpr double kRate = 22050;
constexpr double kTau = 6.283185307179586;

Signal Silence(double seconds) { return Signal(size_t(seconds * kRate), 0.0); }

// Deterministic noise, so the sample set is the same on every run.
class Noise {
 public:
  explicit Noise(uint32_t seed) : s_(seed ? seed : 0x9E3779B9u) {}
  double Next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return double(s_) / 2147483648.0 - 1.0;
  }

 private:
  uint32_t s_;
};

double Envelope(double t, double attack, double decay) {
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

// Adds a tone with harmonics `partials` (relative amplitudes) into `out` from `start`.
void AddTone(Signal& out, double start, double seconds, double freq, double amp, double attack, double decay,
             std::vector<double> partials = {1.0}, double glide = 0) {
  const size_t from = size_t(start * kRate), n = size_t(seconds * kRate);
  double phase = 0;
  for (size_t i = 0; i < n && from + i < out.size(); ++i) {
    const double t = i / kRate;
    const double f = freq * (1 + glide * t / seconds);
    phase += kTau * f / kRate;
    double v = 0;
    for (size_t h = 0; h < partials.size(); ++h) v += partials[h] * std::sin(phase * double(h + 1));
    out[from + i] += amp * Envelope(t, attack, decay) * v;
  }
}

// Noise through a one-pole low-pass (cutoff 0..1), shaped by an envelope.
void AddNoise(Signal& out, double start, double seconds, double amp, double cutoff, double attack, double decay,
              uint32_t seed) {
  Noise noise(seed);
  const size_t from = size_t(start * kRate), n = size_t(seconds * kRate);
  double y = 0;
  for (size_t i = 0; i < n && from + i < out.size(); ++i) {
    y += cutoff * (noise.Next() - y);
    out[from + i] += amp * Envelope(i / kRate, attack, decay) * y;
  }
}

// Slowly swelling band of noise (wind, surf): `rate` swells a second.
void AddSwell(Signal& out, double amp, double cutoff, double rate, double depth, uint32_t seed) {
  Noise noise(seed);
  double lo = 0, lo2 = 0;
  const double seconds = out.size() / kRate;
  // Whole cycles over the length, so the loop joins.
  const double cycles = std::max(1.0, std::round(rate * seconds));
  for (size_t i = 0; i < out.size(); ++i) {
    lo += cutoff * (noise.Next() - lo);
    lo2 += cutoff * (lo - lo2);
    const double swell = 1 - depth * 0.5 * (1 + std::cos(kTau * cycles * i / double(out.size())));
    out[i] += amp * swell * (lo - 0.5 * lo2) * 3;
  }
}

// Short falling-and-rising chirps of a bird.
void AddBird(Signal& out, double start, double freq, int chirps, double amp) {
  for (int c = 0; c < chirps; ++c)
    AddTone(out, start + c * 0.11, 0.07, freq * (1 + 0.08 * (c % 2)), amp, 0.005, 0.03, {1.0, 0.2}, -0.25);
}

// A frog's croak: a low buzz pulsed a few times.
void AddCroak(Signal& out, double start, double freq, double amp) {
  for (int p = 0; p < 4; ++p) AddTone(out, start + p * 0.045, 0.04, freq, amp, 0.004, 0.02, {1.0, 0.7, 0.5, 0.3, 0.2});
}

// A syllable: a buzzing source shaped by two vowel resonances.
void AddSyllable(Signal& out, double start, double seconds, double pitch, double f1, double f2, double amp) {
  const size_t from = size_t(start * kRate), n = size_t(seconds * kRate);
  double phase = 0, b1 = 0, b1v = 0, b2 = 0, b2v = 0;
  auto resonate = [](double x, double f, double& y, double& v) {
    const double w = kTau * f / kRate;
    v += w * (x - y) - 0.08 * v;
    y += w * v;
    return y;
  };
  for (size_t i = 0; i < n && from + i < out.size(); ++i) {
    const double t = i / kRate;
    const double p = pitch * (1 + 0.06 * std::sin(kTau * 5 * t) - 0.1 * t / seconds);
    phase += p / kRate;
    const double saw = 2 * (phase - std::floor(phase)) - 1;
    const double v = 0.6 * resonate(saw, f1, b1, b1v) + 0.4 * resonate(saw, f2, b2, b2v);
    const double env = std::min(1.0, t / 0.02) * std::min(1.0, (seconds - t) / 0.05);
    out[from + i] += amp * env * v;
  }
}

// Fades the ends in and out so that a loop or a cut never clicks.
void Fade(Signal& s, double seconds) {
  const size_t n = std::min(s.size() / 2, size_t(seconds * kRate));
  for (size_t i = 0; i < n; ++i) {
    const double g = double(i) / n;
    s[i] *= g;
    s[s.size() - 1 - i] *= g;
  }
}

// Ends every sound on silence: a cut tail clicks.
void FadeOut(Signal& s, double seconds) {
  const size_t n = std::min(s.size(), size_t(seconds * kRate));
  for (size_t i = 0; i < n; ++i) s[s.size() - 1 - i] *= double(i) / n;
}

PcmSound ToPcm(Signal s, double peak = 0.7) {
  FadeOut(s, 0.01);
  double max = 1e-9;
  for (double v : s) max = std::max(max, std::fabs(v));
  PcmSound pcm;
  pcm.channels = 1;
  pcm.rate = uint32_t(kRate);
  pcm.samples.reserve(s.size());
  for (double v : s) pcm.samples.push_back(int16_t(std::lround(v / max * peak * 32767)));
  return pcm;
}

}  // namespace

// Effects of units, buildings and the interface.
std::vector<Recipe> Effects() {
  return {
      {"CLIC01",
       [] {
         Signal s = Silence(0.08);
         AddTone(s, 0, 0.08, 1800, 1, 0.001, 0.012, {1, 0.3});
         return s;
       },
       0.5},
      {"CONSTR01",
       [] {  // hammer on wood: a knock and its ring
         Signal s = Silence(0.35);
         AddNoise(s, 0, 0.05, 1, 0.5, 0.001, 0.01, 11);
         AddTone(s, 0, 0.3, 180, 0.8, 0.001, 0.06, {1, 0.5, 0.25});
         return s;
       },
       0.8},
      {"COUPE01",
       [] {  // an axe in a trunk
         Signal s = Silence(0.4);
         AddNoise(s, 0, 0.12, 1, 0.35, 0.002, 0.03, 12);
         AddTone(s, 0, 0.35, 110, 0.9, 0.002, 0.08, {1, 0.4});
         return s;
       },
       0.8},
      {"EPEE01",
       [] {  // blades meeting: inharmonic ringing
         Signal s = Silence(0.6);
         AddNoise(s, 0, 0.03, 0.6, 0.9, 0.001, 0.008, 13);
         for (double f : {1320.0, 1870.0, 2630.0}) AddTone(s, 0, 0.6, f, 0.4, 0.001, 0.15);
         return s;
       },
       0.6},
      {"EPEE02",
       [] {
         Signal s = Silence(0.5);
         AddNoise(s, 0, 0.03, 0.6, 0.9, 0.001, 0.008, 14);
         for (double f : {1180.0, 1710.0, 2950.0}) AddTone(s, 0, 0.5, f, 0.4, 0.001, 0.12);
         return s;
       },
       0.6},
      {"FLECHE01",
       [] {  // an arrow: a quick rising swish
         Signal s = Silence(0.3);
         AddNoise(s, 0, 0.3, 1, 0.25, 0.12, 0.05, 15);
         AddTone(s, 0, 0.25, 500, 0.2, 0.1, 0.05, {1}, 1.0);
         return s;
       },
       0.5},
      {"MAGIE01",
       [] {  // a spell: a rising arpeggio of a major chord with shimmer
         Signal s = Silence(1.0);
         const double notes[] = {523.25, 659.25, 783.99, 1046.5};
         for (int i = 0; i < 4; ++i) AddTone(s, i * 0.09, 1.0 - i * 0.09, notes[i], 0.5, 0.01, 0.35, {1, 0.2, 0.1});
         AddNoise(s, 0, 1.0, 0.08, 0.9, 0.3, 0.3, 16);
         Fade(s, 0.05);
         return s;
       },
       0.6},
      {"FANFARE01",
       [] {  // a small victory chord, two steps
         Signal s = Silence(1.2);
         for (double f : {392.0, 493.88, 587.33}) AddTone(s, 0, 0.35, f, 0.4, 0.02, 0.5, {1, 0.5, 0.3, 0.2});
         for (double f : {523.25, 659.25, 783.99}) AddTone(s, 0.35, 0.85, f, 0.45, 0.02, 0.6, {1, 0.5, 0.3, 0.2});
         Fade(s, 0.08);
         return s;
       },
       0.7},
      {"ALARME01",
       [] {  // a bell struck twice
         Signal s = Silence(1.0);
         for (double at : {0.0, 0.45}) {
           for (double f : {880.0, 2090.0, 2840.0}) AddTone(s, at, 1.0 - at, f, f == 880 ? 0.6 : 0.25, 0.002, 0.25);
         }
         return s;
       },
       0.65},
      {"EAU01",
       [] {  // a splash
         Signal s = Silence(0.6);
         AddNoise(s, 0, 0.6, 1, 0.3, 0.01, 0.12, 17);
         AddTone(s, 0.02, 0.2, 700, 0.3, 0.005, 0.05, {1}, -0.6);
         return s;
       },
       0.6},
      {"COR01",
       [] {  // an alarm horn: two long low calls, the second rising
         Signal s = Silence(1.6);
         AddTone(s, 0, 0.7, 147, 0.7, 0.08, 0.12, {1, 0.8, 0.55, 0.35, 0.2});
         AddTone(s, 0.8, 0.8, 165, 0.7, 0.08, 0.2, {1, 0.8, 0.55, 0.35, 0.2}, 0.1);
         Fade(s, 0.05);
         return s;
       },
       0.75},
      {"CRI01",
       [] {  // a short pained shout
         Signal s = Silence(0.4);
         AddSyllable(s, 0, 0.3, 220, 700, 1200, 0.8);
         return s;
       },
       0.7},
      {"CRI02",
       [] {  // a long falling cry
         Signal s = Silence(0.8);
         AddSyllable(s, 0, 0.65, 260, 650, 1000, 0.8);
         AddTone(s, 0.05, 0.6, 240, 0.2, 0.02, 0.2, {1, 0.4}, -0.5);
         return s;
       },
       0.7},
      {"IMPACT01",
       [] {  // an arrow striking: a dry thud and a quiver
         Signal s = Silence(0.3);
         AddNoise(s, 0, 0.04, 1, 0.4, 0.001, 0.01, 19);
         AddTone(s, 0, 0.25, 320, 0.5, 0.001, 0.06, {1, 0.3});
         return s;
       },
       0.6},
      {"EXPLO01",
       [] {  // a spell striking: a burst with a falling roar
         Signal s = Silence(0.9);
         AddNoise(s, 0, 0.9, 1, 0.2, 0.005, 0.25, 20);
         AddTone(s, 0, 0.6, 90, 0.6, 0.005, 0.2, {1, 0.5}, -0.4);
         return s;
       },
       0.75},
      {"CRAQUE01",
       [] {  // timber breaking: crackles over a groan
         Signal s = Silence(0.9);
         for (int k = 0; k < 6; ++k) AddNoise(s, k * 0.09, 0.05, 0.8, 0.6, 0.001, 0.015, 21 + k);
         AddTone(s, 0, 0.9, 85, 0.6, 0.02, 0.3, {1, 0.6, 0.3}, -0.2);
         return s;
       },
       0.75},
      {"PIOCHE01",
       [] {  // a pick on rock: a bright click and a stony rattle
         Signal s = Silence(0.35);
         AddNoise(s, 0, 0.15, 1, 0.7, 0.001, 0.03, 27);
         AddTone(s, 0, 0.3, 1450, 0.4, 0.001, 0.05, {1, 0.5, 0.2});
         return s;
       },
       0.7},
      {"SCIE01",
       [] {  // a saw: two strokes of rasping noise
         Signal s = Silence(0.9);
         for (double at : {0.0, 0.45}) {
           AddNoise(s, at, 0.4, 0.9, 0.5, 0.05, 0.3, 28);
           AddTone(s, at, 0.4, 240, 0.25, 0.05, 0.3, {1, 0.7, 0.5, 0.3}, 0.3);
         }
         Fade(s, 0.03);
         return s;
       },
       0.6},
      {"CARILLON01",
       [] {  // two bright notes: something was made
         Signal s = Silence(0.8);
         AddTone(s, 0, 0.4, 1046.5, 0.5, 0.005, 0.2, {1, 0.3});
         AddTone(s, 0.15, 0.65, 1318.5, 0.5, 0.005, 0.3, {1, 0.3});
         return s;
       },
       0.6},
      {"MORT01",
       [] {  // a fall: a dull thump
         Signal s = Silence(0.45);
         AddTone(s, 0, 0.45, 70, 1, 0.003, 0.1, {1, 0.3}, -0.3);
         AddNoise(s, 0, 0.1, 0.5, 0.15, 0.002, 0.03, 18);
         return s;
       },
       0.8},
  };
}

namespace {

Signal ForestSound(bool winter, uint32_t seed) {
  Signal s = Silence(4.0);
  AddSwell(s, winter ? 0.5 : 0.25, 0.05, 0.5, 0.6, seed);
  const int birds = winter ? 1 : 4;
  for (int b = 0; b < birds; ++b) AddBird(s, 0.4 + b * 0.85, 2600 + 350 * ((seed + b) % 4), 2 + (b % 3), 0.35);
  Fade(s, 0.2);
  return s;
}

Signal SeaSound(bool winter, uint32_t seed) {
  Signal s = Silence(4.0);
  AddSwell(s, 1, winter ? 0.12 : 0.08, 0.5, 0.9, seed);
  Fade(s, 0.2);
  return s;
}

Signal MarshSound(bool winter, uint32_t seed) {
  Signal s = Silence(3.0);
  AddSwell(s, 0.15, 0.04, 0.34, 0.5, seed);
  const int croaks = winter ? 1 : 5;
  for (int c = 0; c < croaks; ++c) AddCroak(s, 0.2 + c * 0.55, 95 + 12 * (c % 3), 0.5);
  Fade(s, 0.2);
  return s;
}

Signal MountainSound(bool winter, uint32_t seed) {
  Signal s = Silence(4.0);
  AddSwell(s, 1, winter ? 0.2 : 0.1, 0.75, 0.8, seed);
  AddTone(s, 0, 4.0, winter ? 520 : 410, 0.05, 1.5, 2.0, {1}, 0.1);  // a thin whistle in the gusts
  Fade(s, 0.2);
  return s;
}

}  // namespace

Recipe Voice(Speaker speaker, int variant) {
  struct Line {
    double pitch;                // the speaker
    std::vector<double> vowels;  // first resonance of each syllable
  };
  // Four lines a speaker: "yes", "ready", "hm", "go".
  static const Line kLines[4][4] = {
      {{130, {700, 400}}, {130, {300, 650, 500}}, {135, {550}}, {125, {650, 300}}},  // worker
      {{105, {600, 600}}, {100, {350, 700}}, {110, {750}}, {100, {500, 400, 700}}},  // fighter
      {{190, {400, 800}}, {200, {300, 500, 700}}, {185, {650}}, {195, {800, 350}}},  // caster
      {{150, {500, 500}}, {145, {700, 300}}, {160, {400}}, {150, {600, 450}}},       // boat crew
  };
  const int k = variant < 0 ? 0 : variant;
  Line v = kLines[int(speaker)][k % 4];
  v.pitch *= 1 + 0.04 * (k / 4 % 4);  // more lines: a slightly higher voice
  return {"",
          [v] {
            Signal s = Silence(0.18 * v.vowels.size() + 0.15);
            for (size_t i = 0; i < v.vowels.size(); ++i) {
              AddSyllable(s, 0.05 + 0.18 * i, 0.16, v.pitch * (1 + 0.05 * (i % 2)), v.vowels[i],
                          v.vowels[i] * 2.4 + 300, 1.0);
            }
            return s;
          },
          0.7};
}

Recipe AnimalCall(int variant) {
  const double pitch = 220 + 40 * (variant % 4);
  const uint32_t seed = 40 + uint32_t(variant);
  return {"",
          [=] {
            // A bleat: a wavering low buzz with a breath of noise.
            Signal s = Silence(0.6);
            AddTone(s, 0.02, 0.5, pitch, 0.7, 0.04, 0.25, {1, 0.6, 0.4, 0.25, 0.15}, -0.15);
            AddTone(s, 0.02, 0.5, pitch * 1.01, 0.3, 0.04, 0.25, {1, 0.5}, -0.1);
            AddNoise(s, 0.02, 0.4, 0.15, 0.3, 0.05, 0.15, seed);
            return s;
          },
          0.6};
}

Recipe Chime(int variant) {
  const double root = 660 * (1 + 0.06 * (variant % 3));
  return {"",
          [=] {
            // Something made: two notes a fifth apart, like a small bell.
            Signal s = Silence(0.8);
            AddTone(s, 0, 0.8, root, 0.6, 0.003, 0.25, {1, 0.3, 0.15});
            AddTone(s, 0.12, 0.68, root * 1.5, 0.5, 0.003, 0.25, {1, 0.3, 0.15});
            return s;
          },
          0.6};
}

Recipe Effect(std::string_view name) {
  for (auto& e : Effects()) {
    if (e.name == name) return e;
  }
  return Effects().front();
}

Recipe Ambience(Terrain terrain, bool winter, uint32_t seed) {
  switch (terrain) {
    case Terrain::Forest:
      return {"", [=] { return ForestSound(winter, seed); }, 0.45};
    case Terrain::Sea:
      return {"", [=] { return SeaSound(winter, seed); }, 0.5};
    case Terrain::Marsh:
      return {"", [=] { return MarshSound(winter, seed); }, winter ? 0.4 : 0.45};
    case Terrain::Mountain:
      break;
  }
  return {"", [=] { return MountainSound(winter, seed); }, 0.45};
}

PcmSound Render(const Recipe& recipe) { return ToPcm(recipe.make(), recipe.peak); }

}  // namespace sample::synth
