// orlo-movie info: the header and a walk over every group and chunk, as one
// JSON object. The walk reads as the player's reader does, so a file this
// command accepts is one the player reads to its end.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "media/Adpcm.h"
#include "media/MovieReader.h"
#include "media/MovieSound.h"
#include "tools/movie/MovieTool.h"

namespace movietool {
namespace {

// The first sound chunk must be a KSA buffer of the header's format.
int CheckFirstSound(const movie::CMovieReader& r, const std::vector<uint8_t>& chunk, uint32_t size, double& fps) {
  StreamDatas stream;
  if (Adpcm_Init(kAdpcmLibraryVersion) != ADPCM_OK || Adpcm_InitDecodeStream(chunk.data(), size, &stream) != ADPCM_OK)
    return movie::kMovieBadSound;
  if ((stream.fStereo ? 2 : 1) != r.Channels() || stream.frequency != r.SampleRate()) return movie::kMovieBadSound;
  fps = movie::Movie_SoundFrameRate(r.SampleRate(), r.Channels(), size - kKsaHeaderSize);
  return fps > 0 ? movie::kMovieOk : movie::kMovieBadSound;
}

int Walk(movie::CMovieReader& r, MovieSummary& s) {
  std::vector<uint8_t> payload;
  // Every pass reads at least a head, so the walk ends with the data.
  while (!r.AtEnd()) {
    const int g = r.ReadGroupSize();
    if (g == movie::kMovieEnd) return movie::kMovieEnd;
    if (g != movie::kMovieOk) return g;
    ++s.groups;
    while (!r.GroupUsedUp() && !r.AtEnd()) {
      if (int e = r.ReadChunkHead()) return e;
      const uint32_t size = r.ChunkPayload();
      payload.resize((size + 3) & ~3u);
      const int e = r.ReadPayload(payload.data(), uint32_t(payload.size()));
      r.SkipPadded(size);
      if (e != movie::kMovieOk) return e;
      if (movie::Movie_IsPictureTag(r.ChunkTag())) {
        ++s.pictureChunks;
      } else if (s.soundChunks++ == 0 && r.SoundFlags()) {
        if (int bad = CheckFirstSound(r, payload, size, s.frameRate)) return bad;
      }
    }
    // The data may not end inside a group.
    if (!r.GroupUsedUp()) return movie::kMovieEnd;
  }
  return movie::kMovieOk;
}

}  // namespace

int CheckMovie(const std::string& file, MovieSummary& summary) {
  movie::CMovieReader r;
  if (int e = r.Open(file, movie::MovieSettings{})) return e;
  summary.bits = r.Header().bits;
  return Walk(r, summary);
}

int Info(const std::string& file) {
  movie::CMovieReader r;
  if (int e = r.Open(file, movie::MovieSettings{})) return FileError(file, e);
  MovieSummary s;
  if (int e = Walk(r, s)) return FileError(file, e);
  const movie::MovieHeader& h = r.Header();
  // The player shows frame count - 1 pictures, or fewer when the file holds fewer.
  const uint32_t pictures = h.frameCount == 0 ? 0 : std::min<uint32_t>(h.frameCount - 1, uint32_t(s.pictureChunks));
  std::printf(
      "{\"width\": %d, \"height\": %d, \"bits\": %d, \"frames\": %u, \"pictures\": %u, \"groups\": %d, "
      "\"picture_chunks\": %d, \"sound_chunks\": %d, \"sound\": ",
      h.width, h.height, h.bits, h.frameCount, pictures, s.groups, s.pictureChunks, s.soundChunks);
  if (h.soundFlags)
    std::printf("{\"channels\": %d, \"rate\": %u, \"frame_rate\": %.6g}}\n", r.Channels(), r.SampleRate(), s.frameRate);
  else
    std::printf("null}\n");
  return kExitOk;
}

}  // namespace movietool
