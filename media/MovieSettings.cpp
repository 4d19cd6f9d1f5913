/*
 * Saves and loads the settings as 68 bytes, 17 little-endian fields of 32 bits. Both directions
 * run through the one field list in EachField, so they agree on the order, and the Bits and
 * FromBits overloads carry floats as their bit patterns.
 */
#include "media/MovieSettings.h"

#include <bit>
#include <vector>

#include "platform/File.h"

namespace movie {
namespace {

// Must equal the number of calls in EachField: the size check built on it is what keeps the
// reader's indexing inside the file's bytes.
constexpr size_t kFields = 17;

// File order: 1-7, 13-18, 8, 11, 9, 10.
template <typename S, typename F>
void EachField(S& s, F f) {
  f(s.bufferCount);
  f(s.bufferKb);
  f(s.readerPriority);
  f(s.frameRate);
  f(s.soundFrameRate);
  f(s.unused6);
  f(s.waitVerticalBlank);
  f(s.soundEnabled);
  f(s.soundParts);
  f(s.soundRingChunks);
  f(s.soundQueue);
  f(s.pictureQueue);
  f(s.surfaces);
  f(s.unused8);
  f(s.blitWaits);
  f(s.dropLate);
  f(s.pauseRequested);
}

uint32_t Bits(int32_t v) { return uint32_t(v); }
uint32_t Bits(float v) { return std::bit_cast<uint32_t>(v); }
void FromBits(int32_t& v, uint32_t b) { v = int32_t(b); }
void FromBits(float& v, uint32_t b) { v = std::bit_cast<float>(b); }

}  // namespace

bool Movie_WriteSettings(const std::filesystem::path& path, const MovieSettings& s) {
  std::vector<uint8_t> out;
  EachField(s, [&](const auto& v) {
    const uint32_t b = Bits(v);
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(b >> (8 * i)));
  });
  return platform::WriteWholeFile(path, out);
}

bool Movie_ReadSettings(const std::filesystem::path& path, MovieSettings& s) {
  std::vector<uint8_t> in;
  if (!platform::ReadWholeFile(path, in) || in.size() != kFields * 4) return false;
  // Starts as a copy so that fields outside the list, fullScreen and threaded, keep the caller's
  // values.
  MovieSettings read = s;
  size_t at = 0;
  EachField(read, [&](auto& v) {
    FromBits(v, uint32_t{in[at]} | uint32_t{in[at + 1]} << 8 | uint32_t{in[at + 2]} << 16 | uint32_t{in[at + 3]} << 24);
    at += 4;
  });
  s = read;
  return true;
}

}  // namespace movie
