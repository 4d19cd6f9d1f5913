#pragma once
// Movies made by our writer for the movie tests: flat-colour scenes with a
// moving bar, silent or with a sine soundtrack.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "media/MovieReader.h"
#include "media/SoundFiles.h"
#include "tools/movie/MovieFileWriter.h"

namespace moviefixture {

inline std::vector<uint16_t> Picture(int width, int height, int k) {
  std::vector<uint16_t> p(size_t(width) * height, uint16_t(0x1082 * (k % 7)));
  for (int y = 0; y < height; ++y)
    for (int x = (k * 16) % width; x < std::min(width, (k * 16) % width + 32); ++x) p[size_t(y) * width + x] = 0xF800;
  return p;
}

inline PcmSound Sine(int channels, uint32_t rate, double seconds) {
  PcmSound s;
  s.channels = uint16_t(channels);
  s.rate = rate;
  const int frames = int(rate * seconds);
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c) s.samples.push_back(int16_t(8000 * std::sin(i * 0.01 * (c + 1))));
  return s;
}

// pictures of width x height; channels 0 = silent.
inline std::vector<uint8_t> Make(int pictures, int height = 48, int channels = 0, int width = 640) {
  movie::CMovieFileWriter w(width, height);
  if (channels) {
    std::string error;
    w.SetSound(Sine(channels, 22050, pictures / 15.0), error);
  }
  for (int k = 0; k < pictures; ++k) w.AddPicture(Picture(width, height, k));
  return w.Finish();
}

inline uint64_t Hash(const uint16_t* p, size_t n) {
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

// The pictures a decoder holds after each record of Make's movie.
inline std::vector<uint64_t> ReferenceHashes(int pictures, int height = 48) {
  vx6::CMovieFrameEncoder e(height, 16, 90);
  std::vector<uint64_t> out;
  for (int k = 0; k < pictures; ++k) {
    const auto p = Picture(640, height, k);
    if (k % 32 == 0)
      e.Intra(p.data());
    else
      e.Inter(p.data());
    out.push_back(Hash(e.Decoded().data(), e.Decoded().size()));
  }
  return out;
}

struct Walk {
  int code = 0;  // the code that ended the walk (-11 at a clean end)
  int pictures = 0;
  int soundChunks = 0;
  int groups = 0;
  std::vector<std::vector<uint8_t>> payloads;
};

// Reads groups and chunks as the player's reader does, to the end or the
// first error; never more steps than `limit`.
inline Walk WalkMovie(movie::CMovieReader& r, int limit = 100000) {
  Walk w;
  while (limit-- > 0) {
    if (r.AtEnd()) {
      w.code = movie::kMovieEnd;
      return w;
    }
    if (int e = r.ReadGroupSize()) {
      w.code = e;
      return w;
    }
    ++w.groups;
    while (!r.GroupUsedUp() && limit-- > 0) {
      if (int e = r.ReadChunkHead()) {
        w.code = e;
        return w;
      }
      std::vector<uint8_t> payload((r.ChunkPayload() + 3) & ~3u);
      const int e = r.ReadPayload(payload.data(), uint32_t(payload.size()));
      payload.resize(r.ChunkPayload());
      r.SkipPadded(r.ChunkPayload());
      if (movie::Movie_IsPictureTag(r.ChunkTag()))
        ++w.pictures;
      else
        ++w.soundChunks;
      w.payloads.push_back(std::move(payload));
      if (e) {
        w.code = e;
        return w;
      }
      if (r.AtEnd()) break;
    }
  }
  w.code = movie::kMovieStopped;
  return w;
}

}  // namespace moviefixture
