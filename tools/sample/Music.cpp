// Sample step: the front-end music (a play list and three calm chord
// progressions in archive 0) and the in-game CD tracks of the install's
// Audio folder. Stereo 22050 Hz, made by synthesis and encoded as KSA.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "media/SoundFiles.h"
#include "platform/File.h"
#include "tools/sample/SampleCatalog.h"
#include "tools/sample/SampleStep.h"

namespace {

constexpr uint32_t kRate = 22050;
const double kTwoPi = 2 * std::acos(-1.0);

// Semitones above A 220 Hz.
double Note(int semitones) { return 220.0 * std::pow(2.0, semitones / 12.0); }

// A chord's notes as semitones: root, third, fifth.
struct Chord {
  int root;
  bool minor;
};

// Adds a soft note: slow attack, long release, a touch of the octave, each
// voice placed a little left or right.
void AddNote(std::vector<double>& left, std::vector<double>& right, double start, double seconds, double freq,
             double amp, double pan) {
  const size_t from = size_t(start * kRate), count = size_t(seconds * kRate);
  for (size_t i = 0; i < count && from + i < left.size(); ++i) {
    const double t = double(i) / kRate;
    const double attack = std::min(1.0, t / 0.25), release = std::min(1.0, (seconds - t) / 0.4);
    const double env = std::max(0.0, std::min(attack, release));
    const double v = amp * env * (std::sin(kTwoPi * freq * t) + 0.25 * std::sin(kTwoPi * 2 * freq * t));
    left[from + i] += v * (1 - pan);
    right[from + i] += v * (1 + pan);
  }
}

// Chords of `beat` seconds each, with a slow melody of chord tones above.
PcmSound Progression(const std::vector<Chord>& chords, double beat, int seed) {
  const double seconds = beat * double(chords.size());
  std::vector<double> left(size_t(seconds * kRate)), right(left.size());
  for (size_t c = 0; c < chords.size(); ++c) {
    const Chord& ch = chords[c];
    const double start = beat * double(c);
    const int third = ch.minor ? 3 : 4;
    AddNote(left, right, start, beat, Note(ch.root - 12), 0.16, 0.0);
    AddNote(left, right, start, beat, Note(ch.root), 0.10, -0.3);
    AddNote(left, right, start, beat, Note(ch.root + third), 0.09, 0.3);
    AddNote(left, right, start, beat, Note(ch.root + 7), 0.08, -0.1);
    const int tones[] = {ch.root + 12, ch.root + 12 + third, ch.root + 19};
    for (int k = 0; k < 2; ++k)
      AddNote(left, right, start + k * beat / 2, beat / 2, Note(tones[(c + k + size_t(seed)) % 3]), 0.07, 0.15);
  }
  PcmSound s;
  s.channels = 2;
  s.rate = kRate;
  s.samples.reserve(left.size() * 2);
  for (size_t i = 0; i < left.size(); ++i) {
    s.samples.push_back(int16_t(std::clamp(left[i], -1.0, 1.0) * 30000));
    s.samples.push_back(int16_t(std::clamp(right[i], -1.0, 1.0) * 30000));
  }
  return s;
}

bool WriteKsa(const std::filesystem::path& root, const std::string& member, const PcmSound& sound) {
  std::string rel = member;
  for (char& c : rel) c = c == '\\' ? '/' : c;
  const auto path = root / rel;
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  std::vector<uint8_t> ksa;
  if (int e = BuildKsa(sound, ksa)) {
    std::fprintf(stderr, "music: %s: codec error %d\n", member.c_str(), e);
    return false;
  }
  if (!platform::WriteWholeFile(path, ksa)) {
    std::fprintf(stderr, "music: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

bool WriteMusic(const sample::SampleContext& ctx) {
  // C F G A minor E minor D minor, from A.
  const Chord C{3, false}, F{8, false}, G{10, false}, Am{0, true}, Em{7, true}, Dm{5, true};
  // The front end: 7 s, 6.4 s and 7.2 s.
  const std::vector<PcmSound> front = {Progression({C, Am, F, G}, 1.75, 0), Progression({Am, F, C, G}, 1.6, 1),
                                       Progression({F, G, Em, Am}, 1.8, 2)};
  for (size_t i = 0; i < front.size(); ++i) {
    if (!WriteKsa(ctx.archive0, sample::kSampleMusicTracks[i], front[i])) return false;
  }
  const std::string list = sample::kSampleMusicPlayListText;
  std::string rel = sample::kSampleMusicPlayList;
  for (char& c : rel) c = c == '\\' ? '/' : c;
  if (!platform::WriteWholeFile(ctx.root / rel, std::vector<uint8_t>(list.begin(), list.end()))) {
    std::fprintf(stderr, "music: cannot write %s\n", rel.c_str());
    return false;
  }
  // The maps: 10 s each.
  const std::vector<PcmSound> maps = {Progression({Dm, F, C, G, Am}, 2.0, 0), Progression({C, G, Am, Em, F}, 2.0, 1),
                                      Progression({Am, Dm, G, C, Em}, 2.0, 2)};
  for (size_t i = 0; i < maps.size(); ++i) {
    if (!WriteKsa(ctx.root, sample::kSampleCdTracks[i], maps[i])) return false;
  }
  std::printf("  %zu music tracks, %zu CD tracks\n", front.size(), maps.size());
  return true;
}

const sample::SampleStepRegistrar kMusic("music", sample::kOrderContent, WriteMusic);

}  // namespace
