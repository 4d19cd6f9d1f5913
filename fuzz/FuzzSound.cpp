// Sound files of fuzzed bytes: the first byte picks the reader (a KSA decoded
// whole, a KSA decoded as a stream in uneven pieces, a WAV), the rest is the
// file. The decoders write into buffers of exactly the size they announce.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzQuiet.h"
#include "media/Adpcm.h"
#include "media/SoundFiles.h"

namespace {

void WholeKsa(const std::vector<uint8_t>& bytes) {
  if (Adpcm_Init(kAdpcmLibraryVersion) != ADPCM_OK) __builtin_trap();
  const uint32_t n = static_cast<uint32_t>(bytes.size());
  uint32_t pcmSize = 0, rate = 0;
  int stereo = 0;
  if (Adpcm_ReadHeader(bytes.data(), n, &pcmSize, &rate, &stereo) != ADPCM_OK) return;
  // The announced size is bounded by the body: four samples per byte at most.
  if (pcmSize > uint64_t{n} * 4 + 4) __builtin_trap();
  std::vector<uint8_t> pcm(pcmSize);
  Adpcm_Decode(bytes.data(), n, pcm.data());
  PcmSound sound;
  ParseKsa(bytes, sound);
}

void StreamKsa(const std::vector<uint8_t>& bytes, uint8_t pieceSeed) {
  if (Adpcm_Init(kAdpcmLibraryVersion) != ADPCM_OK) __builtin_trap();
  StreamDatas stream;
  if (Adpcm_InitDecodeStream(bytes.data(), static_cast<uint32_t>(bytes.size()), &stream) != ADPCM_OK) return;
  const size_t channels = stream.fStereo ? 2 : 1;
  uint32_t frames = pieceSeed % 61 + 1;
  for (int round = 0; round < 100000; ++round) {
    std::vector<int16_t> pcm(frames * channels);
    int16_t* out = pcm.data();
    uint32_t leftover = 0;
    if (Adpcm_DecodeStream(&out, &stream, frames, &leftover) != ADPCM_OK) return;
    if (leftover > frames || out != pcm.data() + (frames - leftover) * channels) __builtin_trap();
    if (leftover > 0) return;
    frames = frames * 7 % 509 + 1;
  }
  __builtin_trap();  // a stream that never ends
}

void Wave(const std::vector<uint8_t>& bytes) {
  PcmSound sound;
  std::string error;
  if (ParseWave(bytes, sound, error)) {
    if (sound.channels != 1 && sound.channels != 2) __builtin_trap();
    if (sound.samples.size() * 2 > bytes.size()) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzquiet::Install();
  if (size < 1) return 0;
  const std::vector<uint8_t> bytes(data + 1, data + size);
  switch (data[0] % 3) {
    case 0:
      WholeKsa(bytes);
      break;
    case 1:
      StreamKsa(bytes, data[0]);
      break;
    default:
      Wave(bytes);
      break;
  }
  return 0;
}
