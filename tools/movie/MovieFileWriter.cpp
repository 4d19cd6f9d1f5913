/*
 * Collects encoded pictures and an optional soundtrack in memory, then lays them out as one movie
 * file. SetSound and AddPicture or AddRecord may come in either order, since Finish alone combines
 * ksa_ with records_. Finish is const and builds the bytes anew on each call. Sizes that are known
 * only at the end are written as zeros first and patched afterwards.
 */
#include "tools/movie/MovieFileWriter.h"

#include <algorithm>

#include "media/Adpcm.h"
#include "platform/File.h"

namespace movie {
namespace {

void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
void Push32(std::vector<uint8_t>& out, uint32_t v) {
  const size_t at = out.size();
  out.resize(at + 4);
  Put32(out.data() + at, v);
}

}  // namespace

// The stored length counts the 8-byte head and the payload but not the padding: 5 payload bytes
// store 13 and take up 16.
void AppendChunk(std::vector<uint8_t>& out, const char tag[2], const uint8_t* payload, size_t size) {
  Push32(out, uint32_t(size + 8));
  out.push_back(uint8_t(tag[0]));
  out.push_back(uint8_t(tag[1]));
  out.push_back(0);
  out.push_back(0);
  out.insert(out.end(), payload, payload + size);
  out.resize(out.size() + (4 - size % 4) % 4, 0);
}

CMovieFileWriter::CMovieFileWriter(int width, int height, int pixelFormat, int fps, int quality)
    : width_(width), height_(height), format_(pixelFormat), fps_(fps), encoder_(height, pixelFormat, quality) {}

bool CMovieFileWriter::SetSound(const PcmSound& sound, std::string& error) {
  if (sound.rate != 22050 && sound.rate != 44100 && sound.rate != 66150) {
    error = "sound rate must be 22050, 44100 or 66150 Hz";
    return false;
  }
  if (sound.channels != 1 && sound.channels != 2) {
    error = "sound must be mono or stereo";
    return false;
  }
  if (int e = BuildKsa(sound, ksa_)) {
    error = "sound cannot be encoded (code " + std::to_string(e) + ")";
    return false;
  }
  // The encoder's buffer has room to spare: keep only the codes.
  ksa_.resize(std::min(ksa_.size(), kKsaHeaderSize + (sound.samples.size() + 1) / 2));
  // The top bit marks stereo and the rate's multiple of 22050 starts at bit 5: 44100 Hz stereo
  // gives 0x80 | 2 << 5 = 0xC0.
  soundFlags_ = uint8_t((sound.channels == 2 ? 0x80 : 0) | (sound.rate / 22050) << 5);
  // 4 bits a sample: a stereo frame takes a byte, a mono one half.
  const uint32_t frames = sound.rate / uint32_t(fps_);
  // At 22050 Hz and 15 pictures a second there are 1470 frames a picture: 1470 bytes in stereo,
  // 735 in mono.
  codesPerPicture_ = sound.channels == 2 ? frames : (frames + 1) / 2;
  return true;
}

void CMovieFileWriter::AddPicture(const std::vector<uint16_t>& pixels) {
  // The encoder works on rows of 640; narrower pictures are padded black.
  std::vector<uint16_t> row640(size_t(640) * height_, 0);
  for (int y = 0; y < height_; ++y)
    std::copy_n(pixels.begin() + size_t(y) * width_, std::min(width_, 640), row640.begin() + size_t(y) * 640);
  // Counts records from AddRecord as well, so the intra positions match the tags that Finish gives
  // by index.
  const bool intra = records_.size() % 32 == 0;
  records_.push_back(intra ? encoder_.Intra(row640.data()) : encoder_.Inter(row640.data()));
}

void CMovieFileWriter::AddRecord(std::vector<uint8_t> record) { records_.push_back(std::move(record)); }

std::vector<uint8_t> CMovieFileWriter::Finish() const {
  std::vector<uint8_t> out(64, 0);
  std::copy_n("ZMV6", 4, out.begin());
  out[6] = ksa_.empty() ? 0 : soundFlags_;
  out[7] = uint8_t(format_);
  out[8] = uint8_t(width_);
  out[9] = uint8_t(width_ >> 8);
  out[10] = uint8_t(height_);
  out[11] = uint8_t(height_ >> 8);
  // One more than the records, as the player shows one picture fewer than this count: 10 records
  // store 11.
  Put32(&out[16], uint32_t(records_.size() + 1));
  Put32(&out[28], uint32_t(fps_));  // must be non-zero
  const size_t codesBegin = ksa_.empty() ? 0 : kKsaHeaderSize;
  size_t soundAt = codesBegin;
  for (size_t i = 0; i < records_.size(); ++i) {
    // Kept as an offset, not a pointer, because out may reallocate while the group grows.
    const size_t groupAt = out.size();
    Push32(out, 0);
    if (soundAt < ksa_.size()) {
      // With 735 bytes a picture the first group takes 23520 codes and each later one 735, so
      // group 1 carries the sound of picture 32. Once the codes run out, groups hold a picture
      // alone; codes left after the last picture are not written.
      const size_t want = i == 0 ? codesPerPicture_ * kSoundLeadPictures : codesPerPicture_;
      const size_t end = std::min(ksa_.size(), soundAt + want);
      if (i == 0) {
        // The first chunk times the pictures: it lasts 32 of them even when
        // the soundtrack is shorter (the header's count ends the decoding).
        std::vector<uint8_t> first(ksa_.begin(), ksa_.begin() + long(end));
        first.resize(std::max(first.size(), codesBegin + want), 0);
        AppendChunk(out, "AA", first.data(), first.size());
      } else
        AppendChunk(out, "AA", ksa_.data() + soundAt, end - soundAt);
      soundAt = end;
    }
    AppendChunk(out, (i % 32 == 0) ? "IX" : "IV", records_[i].data(), records_[i].size());
    // The group size includes its own four bytes and the padding of its chunks.
    Put32(&out[groupAt], uint32_t(out.size() - groupAt));
  }
  Put32(&out[12], uint32_t(out.size()));
  return out;
}

bool CMovieFileWriter::Write(const std::string& path) const { return platform::WriteWholeFile(path, Finish()); }

}  // namespace movie
