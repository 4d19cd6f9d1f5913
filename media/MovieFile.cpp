/*
 * Decodes the fixed-size movie header from raw bytes and decides whether the player can take the
 * file. Movie_CheckHeader settles the kind by its magic, parses the fields, then tests stamp, size
 * and bits in that order, so a header with several faults reports the first. The tag tests sort
 * chunk heads into sound and picture.
 */
#include "media/MovieFile.h"

#include <cstring>

namespace movie {
namespace {

// Built byte by byte, so the result is little-endian on whatever host and p needs no alignment.
uint32_t U32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
// Signed: FF FF reads as -1, which the height test below turns away.
int16_t I16(const uint8_t* p) { return int16_t(uint16_t(p[0] | p[1] << 8)); }
// The first character is the low byte, so 'I','V' gives 0x5649.
constexpr uint16_t Tag(char a, char b) { return uint16_t(uint8_t(a) | uint8_t(b) << 8); }

}  // namespace

MovieHeader Movie_ParseHeader(const uint8_t (&b)[kMovieHeaderSize]) {
  MovieHeader h;
  h.soundFlags = b[6];
  h.bits = b[7];
  h.width = I16(b + 8);
  h.height = I16(b + 10);
  h.endPosition = U32(b + 12);
  h.frameCount = U32(b + 16);
  h.stamp = U32(b + 28);
  return h;
}

int Movie_CheckMagic(const uint8_t (&b)[kMovieHeaderSize]) {
  if (std::memcmp(b, "ZMV6", 4) == 0) return kFileKindZmv6;
  if (std::memcmp(b, "UBB2", 4) == 0) return kFileKindUbb2;
  return 0;
}

int Movie_CheckHeader(const uint8_t (&b)[kMovieHeaderSize]) {
  const int kind = Movie_CheckMagic(b);
  if (kind == 0) return kMovieNotZmv6;
  const MovieHeader h = Movie_ParseHeader(b);
  if (h.stamp == 0) return kMovieNoStamp;
  if (kind == kFileKindUbb2) {
    if (h.width != 320 && h.width != 500 && h.width != 640) return kMovieBadSize;
    if (h.bits != 8) return kMovieBadBits;
    return kMovieOk;
  }
  // Neither width exceeds 640, the row length CMoviePlayer gives its ring slots.
  if (h.width != 512 && h.width != 640) return kMovieBadSize;
  // A height the codec cannot hold would size every buffer from garbage.
  if (h.height <= 0 || h.height > kMovieMaxHeight) return kMovieBadSize;
  if (h.bits != 15 && h.bits != 16) return kMovieBadBits;
  return kMovieOk;
}

bool Movie_IsSoundTag(uint16_t tag) { return tag == Tag('A', 'A') || tag == Tag('B', 'B'); }
bool Movie_IsPictureTag(uint16_t tag) { return tag == Tag('I', 'V') || tag == Tag('I', 'X'); }

}  // namespace movie
