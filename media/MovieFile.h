#pragma once
// The movie file: a 64-byte header, then frame groups of chunks carrying
// pictures (codec frame records) or pieces of the soundtrack (KSA ADPCM).
// Failures are negative codes, shared by the whole movie library.

#include <cstdint>

namespace movie {

enum MovieError : int {
  kMovieOk = 0,
  kMovieNoStamp = -2,
  kMovieBadTag = -3,
  kMovieNotZmv6 = -4,
  kMovieNoMemory = -5,
  kMovieNoArgument = -6,
  kMovieCannotOpen = -7,
  kMovieEnd = -11,
  kMovieBadBits = -13,
  kMovieBadSize = -14,
  kMovieNoQueue = -15,
  kMovieStopped = -16,
  kMovieNoThread = -17,
  kMovieNoEvent = -18,
  kMovieNoCodecLibrary = -19,
  kMovieCodecBound = -20,
  kMovieCodecExport = -21,
  kMovieNoCodec = -22,
  kMovieNoWindow = -24,
  kMovieNoSoundBuffer = -27,
  kMovieBadPriority = -28,
  kMovieBadSound = -29,
  kMovieNoDisplaySize = -30,
  kMovieBadSeek = -34,
  kMovieNoHost = -35,
  kMovieCodecRefused = -46,
};

inline constexpr int kMovieHeaderSize = 64;
inline constexpr int kMovieMaxHeight = 768;
inline constexpr int kFileKindZmv6 = 6;
inline constexpr int kFileKindUbb2 = 5;

// The fields of a header the player reads.
struct MovieHeader {
  uint8_t soundFlags = 0;  // 0: silent; bit 7 stereo; bits 5-6 rate / 22050
  uint8_t bits = 0;
  int16_t width = 0;
  int16_t height = 0;
  uint32_t endPosition = 0;
  uint32_t frameCount = 0;
  uint32_t stamp = 0;  // offset 28, must be non-zero

  int Channels() const { return soundFlags & 0x80 ? 2 : 1; }
  uint32_t SampleRate() const { return soundFlags ? 22050u * ((soundFlags >> 5) & 3u) : 0u; }
};

MovieHeader Movie_ParseHeader(const uint8_t (&bytes)[kMovieHeaderSize]);
// 6 for "ZMV6", 5 for the older "UBB2", else 0.
int Movie_CheckMagic(const uint8_t (&bytes)[kMovieHeaderSize]);
// 0 or an error: -4 unknown magic, -2 no stamp, -14 size, -13 bits.
int Movie_CheckHeader(const uint8_t (&bytes)[kMovieHeaderSize]);

// Tags of a chunk head, two characters in file order.
bool Movie_IsSoundTag(uint16_t tag);
bool Movie_IsPictureTag(uint16_t tag);

}  // namespace movie
