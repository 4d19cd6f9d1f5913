#pragma once
// Whole-file writers and readers of our sound formats, for the tools, the
// sample data builder and tests: 16-bit PCM WAV and KSA.

#include <cstdint>
#include <string>
#include <vector>

struct PcmSound {
  std::vector<int16_t> samples;  // interleaved when stereo
  uint16_t channels = 1;
  uint32_t rate = 22050;
};

// A canonical WAV: RIFF, a 16-byte "fmt " chunk, "data".
std::vector<uint8_t> BuildWave(const PcmSound& sound);

// Reads a 16-bit PCM WAV of one or two channels through the WAV reader
// (media/WaveFile.h); a data chunk cut short is refused. False with a reason
// on anything else.
bool ParseWave(const std::vector<uint8_t>& bytes, PcmSound& sound, std::string& error);

// Encodes to a whole KSA file; the codec's result code (0 on success).
int BuildKsa(const PcmSound& sound, std::vector<uint8_t>& out);

// Decodes a whole KSA file; the codec's result code (0 on success).
int ParseKsa(const std::vector<uint8_t>& bytes, PcmSound& sound);
