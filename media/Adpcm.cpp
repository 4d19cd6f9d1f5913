// 4-bit IMA ADPCM coding of 16-bit PCM and the KSA file header.
#include "media/Adpcm.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/ByteSpan.h"

namespace {

// Set by a successful Adpcm_Init and never cleared here; the buffer and stream functions return an
// error until then.
bool g_initialised = false;

// Has no terminating zero, so it is compared and written with an explicit length of 8.
constexpr char kMagic[8] = {'Z', 'E', 'L', 'T', '_', 'K', 'S', 'A'};
constexpr int kMajor = 1;
constexpr int kMinor = 20;

// Indexed by Channel::index, which UpdateIndex holds within 0..88.
constexpr int32_t kStepTable[89] = {
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
// Indexed by the low three bits of a code, so the sign plays no part: small differences shrink the
// step slowly, large ones grow it quickly.
constexpr int32_t kIndexAdjust[8] = {-1, -1, -1, -1, 2, 4, 6, 8};
// Code replacements that keep a reconstructed value inside 16 bits.
constexpr uint8_t kAbove[16] = {9, 0, 1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 14, 15, 15};
// Each entry names a code with a higher difference: 14 becomes 13, 9 crosses over to the positive
// 0, and 7 stays because nothing is higher. kAbove does the same downwards.
constexpr uint8_t kBelow[16] = {1, 2, 3, 4, 5, 6, 7, 7, 1, 0, 9, 10, 11, 12, 13, 14};

// Indexed by AdpcmResult, so the order must follow the enum and the count must match the range
// check in Adpcm_GetErrorText.
const char* const kErrorTexts[17] = {
    "The request completed successfully.",
    "Wrong Adpcm library version.",
    "You must call Adpcm_Init() first.",
    "PcmSize parameter must be even (Pcm samples are 16 bits).",
    "PcmSize parameter must not be 0.",
    "PcmSize parameter must not be NULL.",
    "PcmBuf parameter must not be NULL.",
    "Frequency parameter must not be NULL.",
    "AdpcmSize parameter must not be 0.",
    "AdpcmSize parameter must not be NULL.",
    "AdpcmBuf parameter must not be NULL.",
    "fStereo parameter must not be NULL.",
    "StreamDatas parameter must not be NULL.",
    "File is not a valid KSA file.",
    "Invalid KSA file version.",
    "Unknown ErrorCode parameter",
    "szOutStr parameter must not be NULL.",
};

// Gives "1.20": four characters and the terminator fill the five bytes exactly.
void VersionText(char out[5]) { std::snprintf(out, 5, "%1d.%02d", kMajor, kMinor); }

// 0, or the code of the first header check that fails.
int CheckHeader(const uint8_t* buf, uint32_t size) {
  // A buffer that cannot hold the header is not a KSA file at all.
  if (size < kKsaHeaderSize || std::memcmp(buf, kMagic, 8) != 0) return ADPCM_ERR_BAD_MAGIC;
  char version[5];
  VersionText(version);
  // The header stores the version without a terminator, hence four bytes; any other version, older
  // or newer, is refused.
  if (std::memcmp(buf + 8, version, 4) != 0) return ADPCM_ERR_BAD_VERSION;
  return ADPCM_OK;
}

struct HeaderInfo {
  uint32_t frames;  // cut to what the body holds
  uint32_t frequency;
  bool stereo;
  int32_t left, right;
};

// Expects a buffer that passed CheckHeader: with fewer than 32 bytes the subtraction for the body
// size would wrap to a huge number.
HeaderInfo ParseHeader(const uint8_t* buf, uint32_t size) {
  HeaderInfo h;
  platform::ByteReader in(buf, size);
  // Skips the 8 magic bytes and the 4 version characters.
  in.Seek(12);
  const uint32_t declared = in.U32();
  h.frequency = in.U32();
  h.left = in.I32();
  h.right = in.I32();
  h.stereo = (in.U32() & 1) != 0;
  const uint64_t body = size - kKsaHeaderSize;
  // A stereo frame takes one byte and a mono frame half a byte, so a 100-byte body holds 100
  // stereo or 200 mono frames. A larger declared count is cut to this.
  const uint64_t held = h.stereo ? body : body * 2;
  uint64_t frames = std::min<uint64_t>(declared, held);
  // PcmSize is 32 bits: never promise more bytes than it can count.
  const uint64_t maxFrames = 0xFFFFFFFFu / (h.stereo ? 4u : 2u);
  h.frames = uint32_t(std::min(frames, maxFrames));
  return h;
}

// The fields fill the 32 header bytes exactly and must keep the order in which ParseHeader reads
// them.
void WriteHeader(uint8_t* buf, uint32_t frames, uint32_t frequency, int32_t left, int32_t right, bool stereo) {
  char version[5];
  VersionText(version);
  platform::ByteWriter out(buf, kKsaHeaderSize);
  out.Text(std::string_view(kMagic, sizeof kMagic));
  out.Text(std::string_view(version, 4));
  out.U32(frames);
  out.U32(frequency);
  out.I32(left);
  out.I32(right);
  out.U32(stereo ? 1u : 0u);
}

// The index counts samples, not bytes, so stereo callers interleave left and right themselves.
// Loading by bytes fixes the order as little-endian.
int16_t PcmSample(const uint8_t* pcm, uint32_t index) { return int16_t(platform::LoadLe16(pcm + 2 * index)); }

// Coding state of one channel. The step repeats kStepTable[index], so the two must change
// together.
struct Channel {
  int32_t predictor;
  int32_t index;
  int32_t step;
};

// Must run once per code, after the code's difference was taken with the old step. From index 0,
// code 7 leads to index 8 and step 16, while code 0 would give -1 and is clamped to 0.
void UpdateIndex(Channel& c, uint8_t code) {
  c.index = std::clamp(c.index + kIndexAdjust[code & 7], 0, 88);
  c.step = kStepTable[c.index];
}

// Encodes one sample; returns its code and leaves the clamped difference in `diff`.
uint8_t EncodeOne(Channel& c, int32_t sample, int32_t& diff) {
  // Two 16-bit values can lie up to 65535 apart: from -20000 to 20000 the difference is cut to
  // 32767, and later samples catch up.
  diff = std::clamp(sample - c.predictor, -32768, 32767);
  uint8_t code = Adpcm_EncodeSample(c.step, diff);
  // The predictor follows what the decoder will rebuild, not the true sample, so quantising errors
  // do not pile up.
  int32_t value = c.predictor + Adpcm_DecodeSample(c.step, code);
  // Rounding can push the rebuilt value out of range. With predictor 32760, step 97 and sample
  // 32767, code 0 gives 32772; kAbove turns it into code 9, which gives 32724. The test repeats
  // because one replacement may not be enough.
  for (;;) {
    if (value > 32767) {
      code = kAbove[code];
    } else if (value < -32768) {
      code = kBelow[code];
    } else {
      break;
    }
    value = c.predictor + Adpcm_DecodeSample(c.step, code);
  }
  c.predictor = value;
  // Uses the final code, after any replacement, since that is the one the decoder sees.
  UpdateIndex(c, code);
  return code;
}

// Mirrors the end of EncodeOne: the difference is added with the current step before the step
// moves on.
inline int16_t DecodeOne(Channel& c, uint8_t code) {
  // The predictor wraps like the 32-bit register it is; only its low 16 bits are heard.
  c.predictor = int32_t(uint32_t(c.predictor) + uint32_t(Adpcm_DecodeSample(c.step, code)));
  UpdateIndex(c, code);
  return int16_t(uint16_t(c.predictor));
}

// Running nibble writer shared by both encoders.
struct NibbleWriter {
  // These refer to the caller's stream fields, so the write position and a half-filled byte live
  // in StreamDatas.
  uint8_t*& out;
  int& toggle;
  uint8_t& pending;
  // The first code of a pair waits in the high nibble and the second completes the byte: codes 3
  // and 10 become 0x3A.
  void Put(uint8_t code) {
    if (toggle == 0) {
      pending = uint8_t(code << 4);
      toggle = 1;
    } else {
      *out++ = uint8_t(pending | (code & 0x0F));
      pending = 0;
      toggle = 0;
    }
  }
  // Writes the last code of an odd mono count with a zero low nibble. After an even number of
  // codes it does nothing.
  void Flush() {
    if (toggle != 0) {
      *out++ = pending;
      pending = 0;
      toggle = 0;
    }
  }
};

// Encodes all remaining frames in one go, so pcm must hold that many, counted from its start.
void EncodeFrames(StreamDatas& s, const uint8_t* pcm) {
  Channel l{s.leftPredictor, s.leftIndex, s.leftStep};
  Channel r{s.rightPredictor, s.rightIndex, s.rightStep};
  NibbleWriter w{s.out, s.nibbleToggle, s.byte};
  const int channels = s.fStereo ? 2 : 1;
  for (uint32_t f = 0; f < s.remainingFrames; ++f) {
    s.leftCode = EncodeOne(l, PcmSample(pcm, f * channels), s.leftDiff);
    w.Put(s.leftCode);
    if (s.fStereo) {
      s.rightCode = EncodeOne(r, PcmSample(pcm, f * channels + 1), s.rightDiff);
      w.Put(s.rightCode);
    }
  }
  w.Flush();
  // With no frames left, a repeated call writes nothing.
  s.remainingFrames = 0;
  s.leftPredictor = l.predictor;
  s.leftIndex = l.index;
  s.leftStep = l.step;
  s.rightPredictor = r.predictor;
  s.rightIndex = r.index;
  s.rightStep = r.step;
}

// Prepares an encode state and writes the header; the buffers are checked.
void StartEncode(StreamDatas& s, const uint8_t* pcm, uint32_t pcmSize, uint8_t* adpcm, uint32_t frequency, int stereo) {
  // Clears everything, so a used stream state can be started again.
  s = StreamDatas{};
  s.fStereo = stereo ? 1 : 0;
  s.frequency = frequency;
  s.totalFrames = s.remainingFrames = stereo ? pcmSize / 4 : pcmSize / 2;
  // Each channel starts on its first sample, so its first code is a zero difference.
  s.leftPredictor = s.totalFrames > 0 ? PcmSample(pcm, 0) : 0;
  s.rightPredictor = stereo && s.totalFrames > 0 ? PcmSample(pcm, 1) : 0;
  s.leftIndex = s.rightIndex = 0;
  s.leftStep = s.rightStep = kStepTable[0];
  // Comes after the predictors are set, because the header carries them as the decoder's starting
  // values.
  WriteHeader(adpcm, s.totalFrames, frequency, s.leftPredictor, s.rightPredictor, stereo != 0);
  s.out = adpcm + kKsaHeaderSize;
}

// A 16-bit stereo frame is 4 bytes, so a size of 6 would end in half a frame.
bool StereoSizeBad(uint32_t pcmSize, int stereo) { return stereo && pcmSize % 4 != 0; }

}  // namespace

// Bits 4, 2 and 1 add the whole, half and quarter step to a fixed eighth, and bit 8 negates the
// sum. With step 16, code 5 gives 2 + 16 + 4 = 22 and code 13 gives -22.
int32_t Adpcm_DecodeSample(int32_t step, uint8_t code) {
  int32_t d = (step >> 3);
  if (code & 4) d += step;
  if (code & 2) d += step >> 1;
  if (code & 1) d += step >> 2;
  return (code & 8) ? -d : d;
}

// Takes off the step, its half and its quarter in turn where they fit. Step 16 and difference -25
// give 8 | 4 | 2 = 14, which decodes to -26. Larger magnitudes saturate at code 7 or 15.
uint8_t Adpcm_EncodeSample(int32_t step, int32_t diff) {
  uint8_t code = 0;
  int32_t m = diff;
  if (diff < 0) {
    code = 8;
    m = -diff;
  }
  if (m >= step) {
    code |= 4;
    m -= step;
  }
  if (m >= step >> 1) {
    code |= 2;
    m -= step >> 1;
  }
  if (m >= step >> 2) code |= 1;
  return code;
}

// Must succeed before the other calls. A wrong version leaves an earlier success in force.
int Adpcm_Init(int version) {
  if (version != kAdpcmLibraryVersion) return ADPCM_ERR_VERSION;
  g_initialised = true;
  return ADPCM_OK;
}

// The 33 is the header plus one byte for rounding: 6 bytes of mono PCM are 3 codes in 2 bytes, and
// 6 / 4 + 33 = 34.
int Adpcm_GetBufferSize(uint32_t PcmSize, uint32_t* AdpcmSize, int fStereo) {
  if (!g_initialised) return ADPCM_ERR_NOT_INITIALISED;
  if (PcmSize == 0) return ADPCM_ERR_PCMSIZE_ZERO;
  if (StereoSizeBad(PcmSize, fStereo)) return ADPCM_ERR_PCMSIZE_ODD;
  if (!AdpcmSize) return ADPCM_ERR_ADPCMSIZE_NULL;
  *AdpcmSize = PcmSize / 4 + 33;
  return ADPCM_OK;
}

int Adpcm_Encode(const void* PcmBuf, uint32_t PcmSize, void* AdpcmBuf, uint32_t AdpcmSize, uint32_t Frequency,
                 int fStereo) {
  if (!g_initialised) return ADPCM_ERR_NOT_INITIALISED;
  if (!PcmBuf) return ADPCM_ERR_PCMBUF_NULL;
  if (PcmSize == 0) return ADPCM_ERR_PCMSIZE_ZERO;
  if (!AdpcmBuf) return ADPCM_ERR_ADPCMBUF_NULL;
  // The size must equal the one from Adpcm_GetBufferSize; a larger buffer is refused too.
  if (AdpcmSize == 0 || AdpcmSize != PcmSize / 4 + 33) return ADPCM_ERR_ADPCMSIZE;
  if (StereoSizeBad(PcmSize, fStereo)) return ADPCM_ERR_PCMSIZE_ODD;
  StreamDatas s;
  auto* pcm = static_cast<const uint8_t*>(PcmBuf);
  StartEncode(s, pcm, PcmSize, static_cast<uint8_t*>(AdpcmBuf), Frequency, fStereo);
  EncodeFrames(s, pcm);
  return ADPCM_OK;
}

// Writes the header and takes the starting predictors from the first samples, but encodes nothing
// yet. The stream keeps a pointer into AdpcmBuf, which must live until Adpcm_EncodeStream is done.
int Adpcm_InitEncodeStream(StreamDatas* Stream, const void* PcmBuf, uint32_t PcmSize, void* AdpcmBuf,
                           uint32_t Frequency, int fStereo) {
  if (!g_initialised) return ADPCM_ERR_NOT_INITIALISED;
  if (!Stream) return ADPCM_ERR_STREAM_NULL;
  if (!PcmBuf) return ADPCM_ERR_PCMBUF_NULL;
  if (PcmSize == 0) return ADPCM_ERR_PCMSIZE_ZERO;
  if (!AdpcmBuf) return ADPCM_ERR_ADPCMBUF_NULL;
  if (StereoSizeBad(PcmSize, fStereo)) return ADPCM_ERR_PCMSIZE_ODD;
  StartEncode(*Stream, static_cast<const uint8_t*>(PcmBuf), PcmSize, static_cast<uint8_t*>(AdpcmBuf), Frequency,
              fStereo);
  return ADPCM_OK;
}

// One call encodes the whole sound, so PcmBuf must hold all the PCM announced at the start, not
// just a piece.
int Adpcm_EncodeStream(StreamDatas* Stream, const void* PcmBuf) {
  if (!g_initialised) return ADPCM_ERR_NOT_INITIALISED;
  if (!Stream) return ADPCM_ERR_STREAM_NULL;
  if (!PcmBuf) return ADPCM_ERR_PCMBUF_NULL;
  EncodeFrames(*Stream, static_cast<const uint8_t*>(PcmBuf));
  return ADPCM_OK;
}

// The outputs are written only after every check has passed, so a failing call leaves them alone.
int Adpcm_ReadHeader(const void* AdpcmBuf, uint32_t AdpcmSize, uint32_t* PcmSize, uint32_t* Frequency, int* fStereo) {
  if (!g_initialised) return ADPCM_ERR_NOT_INITIALISED;
  if (!AdpcmBuf) return ADPCM_ERR_ADPCMBUF_NULL;
  if (!PcmSize) return ADPCM_ERR_PCMSIZE_NULL;
  if (!Frequency) return ADPCM_ERR_FREQUENCY_NULL;
  if (!fStereo) return ADPCM_ERR_STEREO_NULL;
  auto* buf = static_cast<const uint8_t*>(AdpcmBuf);
  if (int e = CheckHeader(buf, AdpcmSize)) return e;
  const HeaderInfo h = ParseHeader(buf, AdpcmSize);
  *fStereo = h.stereo ? 1 : 0;
  *PcmSize = h.frames * (h.stereo ? 4 : 2);
  *Frequency = h.frequency;
  return ADPCM_OK;
}

int Adpcm_Decode(const void* AdpcmBuf, uint32_t AdpcmSize, void* PcmBuf) {
  if (!g_initialised) return ADPCM_ERR_NOT_INITIALISED;
  if (!AdpcmBuf) return ADPCM_ERR_ADPCMBUF_NULL;
  if (!PcmBuf) return ADPCM_ERR_PCMBUF_NULL;
  auto* buf = static_cast<const uint8_t*>(AdpcmBuf);
  if (int e = CheckHeader(buf, AdpcmSize)) return e;
  const HeaderInfo h = ParseHeader(buf, AdpcmSize);
  const uint8_t* in = buf + kKsaHeaderSize;
  // Index 0 and the smallest step must match StartEncode, or the decoded sound drifts from the
  // first code on.
  Channel l{h.left, 0, kStepTable[0]};
  Channel r{h.right, 0, kStepTable[0]};
  auto* out = static_cast<uint8_t*>(PcmBuf);
  // Stores little-endian bytes singly, so PcmBuf needs no 16-bit alignment.
  auto put = [&out](int16_t v) {
    out[0] = uint8_t(uint16_t(v));
    out[1] = uint8_t(uint16_t(v) >> 8);
    out += 2;
  };
  if (h.stereo) {
    for (uint32_t f = 0; f < h.frames; ++f) {
      const uint8_t b = *in++;
      put(DecodeOne(l, b >> 4));
      put(DecodeOne(r, b & 0x0F));
    }
  } else {
    uint8_t b = 0;
    // Reads need no end check because ParseHeader cut the frame count to the body. An odd count
    // leaves the last low nibble unused.
    for (uint32_t f = 0; f < h.frames; ++f) {
      if ((f & 1) == 0) {
        b = *in++;
        put(DecodeOne(l, b >> 4));
      } else {
        put(DecodeOne(l, b & 0x0F));
      }
    }
  }
  return ADPCM_OK;
}

// The stream points into AdpcmBuf instead of copying it, so the buffer must outlive the decoding.
int Adpcm_InitDecodeStream(const void* AdpcmBuf, uint32_t AdpcmSize, StreamDatas* Stream) {
  if (!g_initialised) return ADPCM_ERR_NOT_INITIALISED;
  if (!AdpcmBuf) return ADPCM_ERR_ADPCMBUF_NULL;
  if (!Stream) return ADPCM_ERR_STREAM_NULL;
  auto* buf = static_cast<const uint8_t*>(AdpcmBuf);
  if (int e = CheckHeader(buf, AdpcmSize)) return e;
  const HeaderInfo h = ParseHeader(buf, AdpcmSize);
  StreamDatas& s = *Stream;
  s = StreamDatas{};
  s.fStereo = h.stereo ? 1 : 0;
  s.in = buf + kKsaHeaderSize;
  s.inEnd = buf + AdpcmSize;
  s.nibbleToggle = 0;
  s.frequency = h.frequency;
  s.totalFrames = s.remainingFrames = h.frames;
  s.leftPredictor = h.left;
  s.rightPredictor = h.right;
  s.leftIndex = s.rightIndex = 0;
  s.leftStep = s.rightStep = kStepTable[0];
  return ADPCM_OK;
}

int Adpcm_DecodeStream(int16_t** PcmOut, StreamDatas* Stream, uint32_t Frames, uint32_t* Leftover) {
  if (!g_initialised) return ADPCM_ERR_NOT_INITIALISED;
  if (!PcmOut || !*PcmOut) return ADPCM_ERR_PCMBUF_NULL;
  if (!Stream) return ADPCM_ERR_STREAM_NULL;
  StreamDatas& s = *Stream;
  // Also bounds the output: *PcmOut needs room for Frames samples, or twice that in stereo.
  const uint32_t want = std::min(Frames, s.remainingFrames);
  Channel l{s.leftPredictor, s.leftIndex, s.leftStep};
  Channel r{s.rightPredictor, s.rightIndex, s.rightStep};
  int16_t* out = *PcmOut;
  const uint8_t* in = s.in;
  const uint8_t* end = s.inEnd;
  uint32_t done = 0;
  if (s.fStereo) {
    for (; done < want && in < end; ++done) {
      s.byte = *in++;
      s.leftCode = s.byte >> 4;
      s.rightCode = s.byte & 0x0F;
      *out++ = DecodeOne(l, s.leftCode);
      *out++ = DecodeOne(r, s.rightCode);
    }
  } else {
    // A call may stop between two nibbles; the byte and the toggle stay in the stream, so the next
    // call resumes with the low nibble.
    for (; done < want; ++done) {
      if (s.nibbleToggle == 0) {
        // Checked only when a new byte is needed, so a low nibble already read is still decoded at
        // the end of the input.
        if (in >= end) break;
        s.byte = *in++;
        s.leftCode = s.byte >> 4;
        s.nibbleToggle = 1;
      } else {
        s.leftCode = s.byte & 0x0F;
        s.nibbleToggle = 0;
      }
      *out++ = DecodeOne(l, s.leftCode);
    }
  }
  s.in = in;
  s.leftPredictor = l.predictor;
  s.leftIndex = l.index;
  s.leftStep = l.step;
  s.rightPredictor = r.predictor;
  s.rightIndex = r.index;
  s.rightStep = r.step;
  s.remainingFrames -= done;
  *PcmOut = out;
  // Asking for 100 frames when 60 remain and the input holds them leaves 40.
  if (Leftover) *Leftover = Frames - done;
  return ADPCM_OK;
}

int Adpcm_GetErrorText(int Code, char* szOutStr) {
  if (!g_initialised) return ADPCM_ERR_NOT_INITIALISED;
  // Keeps the index inside the 17 texts.
  if (Code < 0 || Code > 16) return ADPCM_ERR_UNKNOWN_CODE;
  if (!szOutStr) return ADPCM_ERR_TEXT_NULL;
  // The table's text is an argument, never the format.
  std::snprintf(szOutStr, kAdpcmErrorTextSize, "Adpcm Error : %s", kErrorTexts[Code]);
  return ADPCM_OK;
}
