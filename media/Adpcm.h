#pragma once
// The KSA sound format: 4-bit IMA ADPCM codes behind a 32-byte header.
//
// Plain functions returning 0 for success or an error code (Adpcm_GetErrorText
// gives its text). Readers take the number of bytes the KSA buffer really holds,
// so a damaged header can never make them read past it: a body shorter than the
// header's sample count decodes what it holds.

#include <cstdint>

// Library version that Adpcm_Init accepts.
inline constexpr int kAdpcmLibraryVersion = 170;
inline constexpr uint32_t kKsaHeaderSize = 32;
// Room Adpcm_GetErrorText needs for the longest text.
inline constexpr int kAdpcmErrorTextSize = 128;

enum AdpcmResult : int {
  ADPCM_OK = 0,
  ADPCM_ERR_VERSION = 1,
  ADPCM_ERR_NOT_INITIALISED = 2,
  ADPCM_ERR_PCMSIZE_ODD = 3,
  ADPCM_ERR_PCMSIZE_ZERO = 4,
  ADPCM_ERR_PCMSIZE_NULL = 5,
  ADPCM_ERR_PCMBUF_NULL = 6,
  ADPCM_ERR_FREQUENCY_NULL = 7,
  ADPCM_ERR_ADPCMSIZE = 8,
  ADPCM_ERR_ADPCMSIZE_NULL = 9,
  ADPCM_ERR_ADPCMBUF_NULL = 10,
  ADPCM_ERR_STEREO_NULL = 11,
  ADPCM_ERR_STREAM_NULL = 12,
  ADPCM_ERR_BAD_MAGIC = 13,
  ADPCM_ERR_BAD_VERSION = 14,
  ADPCM_ERR_UNKNOWN_CODE = 15,
  ADPCM_ERR_TEXT_NULL = 16,
};

// Stream state, owned by the caller. An encode stream uses `out`, a decode
// stream `in` and `inEnd` (a caller that feeds a stream piece by piece, as the
// movie sound does, points both at the next piece); the rest is shared.
struct StreamDatas {
  int fStereo = 0;
  uint8_t* out = nullptr;          // encode: next body byte to write
  const uint8_t* in = nullptr;     // decode: next body byte to read
  const uint8_t* inEnd = nullptr;  // decode: end of the readable bytes
  int nibbleToggle = 0;            // 0: the next code is a high nibble
  uint32_t frequency = 0;
  uint32_t totalFrames = 0;
  uint32_t remainingFrames = 0;
  int32_t leftDiff = 0;  // encode scratch: clamped differences
  int32_t rightDiff = 0;
  int32_t leftPredictor = 0;
  int32_t rightPredictor = 0;
  int32_t leftIndex = 0;
  int32_t rightIndex = 0;
  int32_t leftStep = 7;
  int32_t rightStep = 7;
  uint8_t leftCode = 0;
  uint8_t rightCode = 0;
  uint8_t byte = 0;  // encode: pending byte; decode: current byte
};

int Adpcm_Init(int version);

int Adpcm_GetBufferSize(uint32_t PcmSize, uint32_t* AdpcmSize, int fStereo);
int Adpcm_Encode(const void* PcmBuf, uint32_t PcmSize, void* AdpcmBuf, uint32_t AdpcmSize, uint32_t Frequency,
                 int fStereo);
// AdpcmBuf must hold PcmSize / 4 + 33 bytes (Adpcm_GetBufferSize).
int Adpcm_InitEncodeStream(StreamDatas* Stream, const void* PcmBuf, uint32_t PcmSize, void* AdpcmBuf,
                           uint32_t Frequency, int fStereo);
int Adpcm_EncodeStream(StreamDatas* Stream, const void* PcmBuf);

// PcmSize receives the bytes that Adpcm_Decode writes for this buffer: the
// header's sample count, cut to what the body holds.
int Adpcm_ReadHeader(const void* AdpcmBuf, uint32_t AdpcmSize, uint32_t* PcmSize, uint32_t* Frequency, int* fStereo);
// PcmBuf must hold the PcmSize that Adpcm_ReadHeader gives for the same buffer.
int Adpcm_Decode(const void* AdpcmBuf, uint32_t AdpcmSize, void* PcmBuf);
int Adpcm_InitDecodeStream(const void* AdpcmBuf, uint32_t AdpcmSize, StreamDatas* Stream);
// Decodes up to Frames frames at *PcmOut and advances it. Leftover receives the
// frames asked for but not decoded because the stream ended or its input ran out.
int Adpcm_DecodeStream(int16_t** PcmOut, StreamDatas* Stream, uint32_t Frames, uint32_t* Leftover);

// Writes "Adpcm Error : <text>" into szOutStr (kAdpcmErrorTextSize bytes).
int Adpcm_GetErrorText(int Code, char* szOutStr);

// One code's signed difference for step `step`.
int32_t Adpcm_DecodeSample(int32_t step, uint8_t code);
// Quantises difference `diff` for step `step` into a 4-bit code.
uint8_t Adpcm_EncodeSample(int32_t step, int32_t diff);
