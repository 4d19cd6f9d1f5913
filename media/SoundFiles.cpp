// WAV and KSA files as whole byte vectors.
#include "media/SoundFiles.h"

#include <algorithm>
#include <cstring>

#include "media/Adpcm.h"

namespace {

void Put16(std::vector<uint8_t>& v, uint16_t x) {
  v.push_back(uint8_t(x));
  v.push_back(uint8_t(x >> 8));
}
void Put32(std::vector<uint8_t>& v, uint32_t x) {
  Put16(v, uint16_t(x));
  Put16(v, uint16_t(x >> 16));
}
void PutId(std::vector<uint8_t>& v, const char* id) {
  for (int i = 0; i < 4; ++i) v.push_back(uint8_t(id[i]));
}
uint32_t Get32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

}  // namespace

std::vector<uint8_t> BuildWave(const PcmSound& sound) {
  const uint32_t dataBytes = uint32_t(sound.samples.size() * 2);
  const uint16_t align = uint16_t(sound.channels * 2);
  std::vector<uint8_t> v;
  v.reserve(44 + dataBytes);
  PutId(v, "RIFF");
  Put32(v, 36 + dataBytes);
  PutId(v, "WAVE");
  PutId(v, "fmt ");
  Put32(v, 16);
  Put16(v, 1);
  Put16(v, sound.channels);
  Put32(v, sound.rate);
  Put32(v, sound.rate * align);
  Put16(v, align);
  Put16(v, 16);
  PutId(v, "data");
  Put32(v, dataBytes);
  for (int16_t s : sound.samples) Put16(v, uint16_t(s));
  return v;
}

bool ParseWave(const std::vector<uint8_t>& bytes, PcmSound& sound, std::string& error) {
  const size_t n = bytes.size();
  if (n < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    error = "not a RIFF WAVE file";
    return false;
  }
  bool haveFormat = false;
  uint16_t channels = 0, bits = 0, tag = 0;
  uint32_t rate = 0;
  size_t pos = 12;
  while (pos + 8 <= n) {
    const uint8_t* h = bytes.data() + pos;
    const uint64_t size = Get32(h + 4);
    const size_t body = pos + 8;
    if (size > n - body) {
      error = "a chunk runs past the end of the file";
      return false;
    }
    if (std::memcmp(h, "fmt ", 4) == 0) {
      if (size < 16) {
        error = "the format chunk is too short";
        return false;
      }
      tag = Get16(&bytes[body]);
      channels = Get16(&bytes[body + 2]);
      rate = Get32(&bytes[body + 4]);
      bits = Get16(&bytes[body + 14]);
      haveFormat = true;
    } else if (std::memcmp(h, "data", 4) == 0) {
      if (!haveFormat) {
        error = "the data chunk comes before the format chunk";
        return false;
      }
      if ((tag != 1 && tag != 0xFFFE) || bits != 16 || (channels != 1 && channels != 2) || rate == 0) {
        error = "only 16-bit PCM, mono or stereo, is supported";
        return false;
      }
      const size_t frames = size / (2u * channels);
      sound.channels = channels;
      sound.rate = rate;
      sound.samples.resize(frames * channels);
      for (size_t i = 0; i < sound.samples.size(); ++i) sound.samples[i] = int16_t(Get16(&bytes[body + 2 * i]));
      return true;
    }
    pos = body + size + (size & 1);
  }
  error = haveFormat ? "no data chunk" : "no format chunk";
  return false;
}

int BuildKsa(const PcmSound& sound, std::vector<uint8_t>& out) {
  if (int e = Adpcm_Init(kAdpcmLibraryVersion)) return e;
  const uint32_t pcmSize = uint32_t(sound.samples.size() * 2);
  const int stereo = sound.channels == 2 ? 1 : 0;
  uint32_t size = 0;
  if (int e = Adpcm_GetBufferSize(pcmSize, &size, stereo)) return e;
  std::vector<uint8_t> buf(size);
  if (int e = Adpcm_Encode(sound.samples.data(), pcmSize, buf.data(), size, sound.rate, stereo)) return e;
  out = std::move(buf);
  return 0;
}

int ParseKsa(const std::vector<uint8_t>& bytes, PcmSound& sound) {
  if (int e = Adpcm_Init(kAdpcmLibraryVersion)) return e;
  uint32_t pcmSize = 0, rate = 0;
  int stereo = 0;
  const uint32_t n = uint32_t(std::min<size_t>(bytes.size(), 0xFFFFFFFFu));
  if (int e = Adpcm_ReadHeader(bytes.data(), n, &pcmSize, &rate, &stereo)) return e;
  std::vector<int16_t> pcm(pcmSize / 2);
  if (pcmSize > 0) {
    if (int e = Adpcm_Decode(bytes.data(), n, pcm.data())) return e;
  }
  sound.samples = std::move(pcm);
  sound.channels = stereo ? 2 : 1;
  sound.rate = rate;
  return 0;
}
