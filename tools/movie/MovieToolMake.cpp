// orlo-movie make: pictures (TGA) and an optional soundtrack (WAV) into a
// movie file through the movie writer.
#include <cstdlib>
#include <string>
#include <vector>

#include "media/MovieFile.h"
#include "media/SoundFiles.h"
#include "platform/File.h"
#include "platform/video/Bitmap16.h"
#include "platform/video/Tga.h"
#include "tools/movie/MovieFileWriter.h"
#include "tools/movie/MovieTool.h"

namespace movietool {
namespace {

// The defaults equal those of the writer's constructor.
struct MakeArgs {
  std::string out;
  std::vector<std::string> pictures;
  int format = 16;
  int fps = 15;
  std::string sound;
};

// An empty text needs its own test, because strtol gives 0 and stops at the terminator as if all
// had been read. "15x" stops at the x and is refused. A number too large for long comes back as
// the limit of long, which lies outside the range used here.
bool ParseInt(const std::string& text, int lo, int hi, int& out) {
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end || v < lo || v > hi) return false;
  out = int(v);
  return true;
}

// The caller must pass at least the output name, as args[0] is read unchecked. Options and
// pictures may be mixed, and the pictures keep their given order in the movie.
bool ParseArgs(const std::vector<std::string>& args, MakeArgs& m) {
  m.out = args[0];
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "--format") {
      if (!hasValue) return false;
      const std::string& v = args[++i];
      if (v != "565" && v != "555") return false;
      m.format = v == "565" ? 16 : 15;
    } else if (a == "--fps") {
      if (!hasValue || !ParseInt(args[++i], 1, 120, m.fps)) return false;
    } else if (a == "--sound") {
      // A second soundtrack is refused, while a repeated --format or --fps takes the last value.
      if (!hasValue || !m.sound.empty()) return false;
      // The next argument is taken as it is, even when it starts with a dash.
      m.sound = args[++i];
    } else if (a.size() > 1 && a[0] == '-') {
      return false;
    } else {
      m.pictures.push_back(a);
    }
  }
  return !m.pictures.empty();
}

// Three bytes of rgb become one 16-bit pixel: pixel 2 is read from bytes 6, 7 and 8. The format
// must be the one given to the writer, whose header tells the player how to read the pixels.
std::vector<uint16_t> Pack(const platform::RgbImage& image, int format) {
  const auto pf = format == 16 ? platform::PixelFormat::Rgb565 : platform::PixelFormat::Rgb555;
  std::vector<uint16_t> pixels(size_t(image.width) * image.height);
  for (size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = platform::PackPixel(pf, image.rgb[3 * i], image.rgb[3 * i + 1], image.rgb[3 * i + 2]);
  return pixels;
}

}  // namespace

int Make(const std::vector<std::string>& args) {
  MakeArgs m;
  if (!ParseArgs(args, m)) return Usage();
  // All pictures are read and checked before anything is written, so a bad one leaves an existing
  // output file untouched.
  std::vector<platform::RgbImage> images(m.pictures.size());
  for (size_t i = 0; i < m.pictures.size(); ++i) {
    std::string error;
    if (!platform::ReadTga(m.pictures[i], images[i], error)) return Failure(m.pictures[i] + ": " + error);
    const auto& first = images[0];
    if (images[i].width != first.width || images[i].height != first.height)
      return Failure(m.pictures[i] + ": every picture must be " + std::to_string(first.width) + " x " +
                     std::to_string(first.height));
  }
  const int width = images[0].width, height = images[0].height;
  // Only sizes the player opens are written.
  if ((width != 640 && width != 512) || height <= 0 || height > movie::kMovieMaxHeight)
    return Failure(m.pictures[0] + ": pictures must be 640 or 512 wide and 1 to 768 high");
  movie::CMovieFileWriter writer(width, height, m.format, m.fps);
  if (!m.sound.empty()) {
    std::vector<uint8_t> bytes;
    PcmSound sound;
    std::string error;
    if (!platform::ReadWholeFile(m.sound, bytes)) return Failure("cannot read " + m.sound);
    // The short circuit keeps SetSound from seeing a wave that did not parse, and error holds the
    // reason from whichever step failed.
    if (!ParseWave(bytes, sound, error) || !writer.SetSound(sound, error)) return Failure(m.sound + ": " + error);
  }
  for (const auto& image : images) writer.AddPicture(Pack(image, m.format));
  // The file is first touched here, once the whole movie has been encoded.
  if (!writer.Write(m.out)) return Failure("cannot write " + m.out);
  return kExitOk;
}

}  // namespace movietool
