// A sample video's file: its pictures, each block made flat, and its
// soundtrack, through the movie writer.
#include <algorithm>

#include "tools/movie/MovieFileWriter.h"
#include "tools/sample/VideoScenes.h"
#include "tools/vx6/FlatColour.h"

namespace sample::video {
namespace {
// The block flattener and the movie writer both take this value, and the flat colours are searched
// for at this quality, so the two uses have to stay equal.
constexpr int kQuality = 90;
}  // namespace

std::vector<uint16_t> BlockFlattener::Flatten(std::vector<uint16_t> p, int width, int height) {
  for (int by = 0; by < height; by += 8)
    for (int bx = 0; bx < width; bx += 8) {
      // A height that is no multiple of 8 leaves a shorter last row of blocks, and the average
      // then divides by fewer pixels. Columns are not cut this way, so the width must be a
      // multiple of 8.
      const int rows = std::min(8, height - by);
      long r = 0, g = 0, b = 0;
      for (int y = by; y < by + rows; ++y)
        for (int x = bx; x < bx + 8; ++x) {
          const uint16_t v = p[size_t(y) * width + x];
          r += v >> 11, g += (v >> 5) & 63, b += v & 31;
        }
      const long n = 8L * rows;
      // Adding n / 2 rounds each channel to the nearest step: 32 pixels of red 31 and 32 of red 0
      // sum to 992, and (992 + 32) / 64 gives 16.
      const uint16_t average = uint16_t((r + n / 2) / n << 11 | (g + n / 2) / n << 5 | (b + n / 2) / n);
      auto it = flat_.find(average);
      if (it == flat_.end())
        it =
            flat_.emplace(average, vx6::FlatBlockPixel(vx6::FindFlatColour(average, kQuality, 16), kQuality, 16)).first;
      for (int y = by; y < by + rows; ++y) std::fill_n(p.begin() + long(y) * width + bx, 8, it->second);
    }
  return p;
}

bool BuildVideo(const SampleVideo& row, const Fonts& fonts, BlockFlattener& flat, std::vector<uint8_t>& out,
                std::string& error) {
  movie::CMovieFileWriter writer(kSampleVideoWidth, kSampleVideoHeight, 16, kSampleVideoFps, kQuality);
  if (row.channels) {
    const PcmSound sound = VideoSound(row.file, row.channels, double(row.pictures) / kSampleVideoFps);
    // The season ambience is made without regard to the requested channels, so the count is
    // checked here before the writer gets the sound.
    if (sound.channels != row.channels) {
      error = "the soundtrack has the wrong channel count";
      return false;
    }
    if (!writer.SetSound(sound, error)) return false;
  }
  for (int k = 0; k < row.pictures; ++k)
    writer.AddPicture(flat.Flatten(VideoPicture(row.file, k, fonts).Pixels(), kSampleVideoWidth, kSampleVideoHeight));
  out = writer.Finish();
  return true;
}

}  // namespace sample::video
