#pragma once
// Writes movie files: a 64-byte header, then one frame group per picture.
// The first sound chunk is a whole KSA buffer lasting 32 pictures; later
// ones carry only the codes of the next picture's time, each placed before
// the pictures it covers so the player never starves.

#include <cstdint>
#include <string>
#include <vector>

#include "media/SoundFiles.h"
#include "tools/vx6/MovieFrameEncoder.h"

namespace movie {

inline constexpr int kSoundLeadPictures = 32;

class CMovieFileWriter {
 public:
  // width 640 or 512 (only 640 decodes); pixelFormat 16 or 15; fps 1..120.
  CMovieFileWriter(int width, int height, int pixelFormat = 16, int fps = 15, int quality = 90);

  // Soundtrack: 16-bit PCM at 22050, 44100 or 66150 Hz, mono or stereo.
  // False (with a reason) when the header cannot say the rate.
  bool SetSound(const PcmSound& sound, std::string& error);
  // A picture of width x height pixels; every 32nd is an intra record.
  void AddPicture(const std::vector<uint16_t>& pixels);
  // A frame record made elsewhere, stored as it is.
  void AddRecord(std::vector<uint8_t> record);

  std::vector<uint8_t> Finish() const;
  bool Write(const std::string& path) const;

  int Pictures() const { return int(records_.size()); }

 private:
  int width_, height_, format_, fps_;
  vx6::CMovieFrameEncoder encoder_;
  std::vector<std::vector<uint8_t>> records_;
  std::vector<uint8_t> ksa_;  // whole KSA buffer, header first
  uint8_t soundFlags_ = 0;
  uint32_t codesPerPicture_ = 0;
};

// Appends a chunk (head, payload, padding to 4 bytes) to `out`.
void AppendChunk(std::vector<uint8_t>& out, const char tag[2], const uint8_t* payload, size_t size);

}  // namespace movie
