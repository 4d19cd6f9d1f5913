#pragma once
// The one reader of WAV files: where the samples of a RIFF WAVE lie and how
// they are laid out. The tools, the sample builder and the sound manager all
// read WAV through it.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

struct WaveLayout {
  uint16_t tag = 0;  // 1 PCM, 0xFFFE extensible
  uint16_t channels = 0;
  uint32_t rate = 0;
  uint16_t bits = 0;
  size_t dataOffset = 0;      // first sample byte
  size_t dataSize = 0;        // sample bytes the file holds, cut to its end
  uint32_t declaredSize = 0;  // the data chunk's own size, which may claim more
};

// Walks the chunks of `bytes` to the format chunk (its first 16 bytes; a longer
// one, such as 18 bytes, is stepped over) and the first data chunk after it. A
// chunk other than that data chunk that runs past the end is an error. Odd-sized
// chunks come both with the RIFF pad byte and without: the byte is skipped
// only when it is zero and a chunk id follows it.
bool Wave_ReadLayout(std::span<const uint8_t> bytes, WaveLayout& layout, std::string& error);
