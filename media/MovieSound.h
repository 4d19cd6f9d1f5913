#pragma once
// The movie's soundtrack: the first sound chunk is a whole KSA buffer, later
// ones continue its decode stream. Decoded sound goes through the sound
// queue to the output in parts of equal size.

#include <cstdint>
#include <vector>

#include "media/Adpcm.h"
#include "media/MoviePlayer.h"

namespace movie {

struct CMoviePlayer::SoundState {
  StreamDatas stream;
  int channels = 1;
  std::vector<uint8_t> part;  // the part being filled
  uint32_t partFilled = 0;
  bool finishing = false;
};

// Sound frame rate of a first chunk of `adpcmBytes` codes: the rate at which
// one chunk lasts 32 pictures. 0 when the chunk is too short to time.
double Movie_SoundFrameRate(uint32_t rate, int channels, uint32_t adpcmBytes);

}  // namespace movie
