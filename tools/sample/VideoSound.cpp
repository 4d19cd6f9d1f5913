// Soundtracks of the sample videos: the intro's theme, chords rising for a
// victory and falling for a defeat, wind or birds for the seasons.
#include <algorithm>
#include <cmath>

#include "tools/sample/SoundSynth.h"
#include "tools/sample/VideoScenes.h"

namespace sample::video {
namespace {

constexpr uint32_t kRate = 22050;
const double kTwoPi = 2 * std::acos(-1.0);

struct Voice {
  double start, seconds, semitones, amp, pan;  // pan -1 left .. 1 right
};

// Soft notes (A 220 Hz = 0 semitones) mixed into `channels`.
PcmSound Mix(const std::vector<Voice>& voices, int channels, double seconds) {
  const size_t frames = size_t(seconds * kRate);
  std::vector<double> l(frames), r(frames);
  for (const Voice& v : voices) {
    const double f = 220.0 * std::pow(2.0, v.semitones / 12.0);
    const size_t from = size_t(v.start * kRate);
    for (size_t i = 0; from + i < frames && i < size_t(v.seconds * kRate); ++i) {
      const double t = double(i) / kRate;
      const double env = std::max(0.0, std::min({1.0, t / 0.05, (v.seconds - t) / 0.3}));
      const double x = v.amp * env * (std::sin(kTwoPi * f * t) + 0.3 * std::sin(kTwoPi * 2 * f * t));
      l[from + i] += x * (1 - v.pan) / 2;
      r[from + i] += x * (1 + v.pan) / 2;
    }
  }
  PcmSound s;
  s.channels = uint16_t(channels);
  s.rate = kRate;
  for (size_t i = 0; i < frames; ++i) {
    if (channels == 1) {
      s.samples.push_back(int16_t(std::clamp(l[i] + r[i], -1.0, 1.0) * 28000));
    } else {
      s.samples.push_back(int16_t(std::clamp(l[i], -1.0, 1.0) * 28000));
      s.samples.push_back(int16_t(std::clamp(r[i], -1.0, 1.0) * 28000));
    }
  }
  return s;
}

// Major or minor triads on the given roots, one after the other.
std::vector<Voice> Chords(const std::vector<int>& roots, const std::vector<bool>& minor, double beat) {
  std::vector<Voice> v;
  for (size_t c = 0; c < roots.size(); ++c) {
    const double at = beat * double(c);
    const int root = roots[c], third = minor[c] ? 3 : 4;
    v.push_back({at, beat, double(root - 12), 0.22, 0});
    v.push_back({at, beat, double(root), 0.14, -0.5});
    v.push_back({at, beat, double(root + third), 0.12, 0.5});
    v.push_back({at, beat, double(root + 7), 0.11, -0.2});
  }
  return v;
}

// An ambience cut to length and faded out.
PcmSound Ambience(bool winter, double seconds) {
  PcmSound s = synth::Render(synth::Ambience(synth::Terrain::Forest, winter, winter ? 7 : 3));
  s.samples.resize(std::min(s.samples.size(), size_t(seconds * kRate)), 0);
  const size_t fade = kRate / 5;
  for (size_t i = 0; i < fade && i < s.samples.size(); ++i) {
    int16_t& x = s.samples[s.samples.size() - 1 - i];
    x = int16_t(x * double(i) / fade);
  }
  return s;
}

}  // namespace

PcmSound VideoSound(const std::string& file, int channels, double seconds) {
  if (file.find("HIVER") != std::string::npos) return Ambience(true, seconds);
  if (file.find("ETE") != std::string::npos) return Ambience(false, seconds);
  if (file.find("VICTOIRE") != std::string::npos)
    return Mix(Chords({3, 8, 10, 15}, {false, false, false, false}, seconds / 4), channels, seconds);
  if (file.find("PERDU") != std::string::npos)
    return Mix(Chords({12, 8, 5, 0}, {true, false, true, true}, seconds / 4), channels, seconds);
  // The intro's theme: C, A minor, F, G with a melody above.
  std::vector<Voice> v = Chords({3, 0, 8, 10}, {false, true, false, false}, seconds / 4);
  const int melody[] = {15, 19, 22, 19, 15, 12, 20, 24, 20, 22, 26, 27};
  const double step = seconds / 12;
  for (int i = 0; i < 12; ++i) v.push_back({i * step, step, double(melody[i]), 0.12, i % 2 ? 0.4 : -0.4});
  return Mix(v, channels, seconds);
}

}  // namespace sample::video
