// WAV and KSA files as whole byte vectors.
#include "media/SoundFiles.h"

#include <algorithm>
#include <cstring>

#include "media/Adpcm.h"
#include "media/WaveFile.h"
#include "platform/ByteSpan.h"

std::vector<uint8_t> BuildWave(const PcmSound& sound) {
  const uint32_t dataBytes = uint32_t(sound.samples.size() * 2);
  const uint16_t align = uint16_t(sound.channels * 2);
  std::vector<uint8_t> v;
  // 44 bytes of headers: 12 for RIFF and WAVE, 24 for the "fmt " chunk and 8 for the data chunk's
  // own header.
  v.reserve(44 + dataBytes);
  platform::ByteWriter w(v);
  w.Text("RIFF");
  // The RIFF size leaves out its own tag and size field, hence 36 and not 44.
  w.U32(36 + dataBytes);
  w.Text("WAVE");
  w.Text("fmt ");
  w.U32(16);
  w.U16(1);
  w.U16(sound.channels);
  w.U32(sound.rate);
  // Bytes per second: stereo at 22050 Hz has an align of 4 and gives 88200.
  w.U32(sound.rate * align);
  w.U16(align);
  w.U16(16);
  w.Text("data");
  w.U32(dataBytes);
  for (int16_t s : sound.samples) w.I16(s);
  return v;
}

bool ParseWave(const std::vector<uint8_t>& bytes, PcmSound& sound, std::string& error) {
  WaveLayout w;
  if (!Wave_ReadLayout(bytes, w, error)) return false;
  if (w.dataSize < w.declaredSize) {
    error = "the data chunk runs past the end of the file";
    return false;
  }
  if ((w.tag != 1 && w.tag != 0xFFFE) || w.bits != 16 || (w.channels != 1 && w.channels != 2) || w.rate == 0) {
    error = "only 16-bit PCM, mono or stereo, is supported";
    return false;
  }
  platform::ByteReader in(bytes.data() + w.dataOffset, w.dataSize);
  sound.channels = w.channels;
  sound.rate = w.rate;
  // Only whole frames are kept: 10 data bytes in stereo are 10 / 4 = 2 frames, so 4 samples, and
  // the last 2 bytes are dropped.
  sound.samples.resize(w.dataSize / (2u * w.channels) * w.channels);
  for (int16_t& sample : sound.samples) sample = in.I16();
  return true;
}

int BuildKsa(const PcmSound& sound, std::vector<uint8_t>& out) {
  // The codec is initialised before its other calls, and a nonzero code from any step goes
  // straight back to the caller.
  if (int e = Adpcm_Init(kAdpcmLibraryVersion)) return e;
  const uint32_t pcmSize = uint32_t(sound.samples.size() * 2);
  const int stereo = sound.channels == 2 ? 1 : 0;
  uint32_t size = 0;
  if (int e = Adpcm_GetBufferSize(pcmSize, &size, stereo)) return e;
  std::vector<uint8_t> buf(size);
  if (int e = Adpcm_Encode(sound.samples.data(), pcmSize, buf.data(), size, sound.rate, stereo)) return e;
  // Replaced only after encoding succeeded, so a failure leaves the caller's vector as it was.
  out = std::move(buf);
  return 0;
}

int ParseKsa(const std::vector<uint8_t>& bytes, PcmSound& sound) {
  if (int e = Adpcm_Init(kAdpcmLibraryVersion)) return e;
  uint32_t pcmSize = 0, rate = 0;
  int stereo = 0;
  // A plain cast would wrap a size above 32 bits to a small one; the clamp keeps it at the
  // maximum.
  const uint32_t n = uint32_t(std::min<size_t>(bytes.size(), 0xFFFFFFFFu));
  if (int e = Adpcm_ReadHeader(bytes.data(), n, &pcmSize, &rate, &stereo)) return e;
  std::vector<int16_t> pcm(pcmSize / 2);
  // An empty sound has no samples to decode, and the empty vector may have a null data pointer.
  if (pcmSize > 0) {
    if (int e = Adpcm_Decode(bytes.data(), n, pcm.data())) return e;
  }
  // The sound is filled in last, so an error leaves it untouched.
  sound.samples = std::move(pcm);
  sound.channels = stereo ? 2 : 1;
  sound.rate = rate;
  return 0;
}
