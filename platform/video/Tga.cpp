/*
 * Turns 16-bit views into RGB images and moves those to and from TGA files. ToRgb unpacks a view,
 * and WriteTga checks the size before saving what EncodeTga builds in memory. In the other
 * direction ReadTga loads a whole file and DecodeTga checks its header and length before touching
 * a pixel. In memory the order is red, green, blue with the top row first; the file stores blue
 * first.
 */
#include "platform/video/Tga.h"

#include "platform/ByteSpan.h"
#include "platform/File.h"

namespace platform {

RgbImage ToRgb(const PixelView& view) {
  RgbImage image;
  // An empty view gives a 0 x 0 image, which WriteTga refuses.
  if (view.IsEmpty()) return image;
  image.width = view.width;
  image.height = view.height;
  image.rgb.resize(static_cast<size_t>(view.width) * view.height * 3);
  uint8_t* out = image.rgb.data();
  for (int y = 0; y < view.height; ++y) {
    const uint16_t* row = view.Row(y);
    for (int x = 0; x < view.width; ++x) {
      int r, g, b;
      UnpackPixel(view.format, row[x], r, g, b);
      *out++ = static_cast<uint8_t>(r);
      *out++ = static_cast<uint8_t>(g);
      *out++ = static_cast<uint8_t>(b);
    }
  }
  return image;
}

std::vector<uint8_t> EncodeTga(const RgbImage& image) {
  std::vector<uint8_t> bytes(18, 0);
  bytes[2] = 2;  // uncompressed true colour
  ByteWriter head(bytes);
  head.U16At(12, uint32_t(image.width));
  head.U16At(14, uint32_t(image.height));
  bytes[16] = 24;
  bytes[17] = 0x20;  // top row first
  bytes.reserve(18 + image.rgb.size());
  // The bound leaves out an incomplete pixel at the end of the data.
  for (size_t i = 0; i + 2 < image.rgb.size(); i += 3) {
    bytes.push_back(image.rgb[i + 2]);
    bytes.push_back(image.rgb[i + 1]);
    bytes.push_back(image.rgb[i]);
  }
  return bytes;
}

bool WriteTga(const std::filesystem::path& path, const RgbImage& image) {
  // The header has 16 bits for each side, so 65536 would not fit.
  if (image.width <= 0 || image.height <= 0 || image.width > 0xFFFF || image.height > 0xFFFF) return false;
  std::vector<uint8_t> bytes = EncodeTga(image);
  File file;
  if (!file.Open(path, FileMode::Create)) return false;
  return file.Write(bytes.data(), bytes.size()) == static_cast<int64_t>(bytes.size());
}

bool DecodeTga(const std::vector<uint8_t>& bytes, RgbImage& out, std::string& error) {
  ByteReader in(bytes);
  const int idLength = in.U8();
  const int colourMapType = in.U8();
  const int type = in.U8();
  in.Skip(9);  // colour map and origin
  const int width = in.U16();
  const int height = in.U16();
  const int bits = in.U8();
  const bool topDown = (in.U8() & 0x20) != 0;
  // One check after all the reads covers the whole header, and it must come before the fields are
  // trusted.
  if (!in.Ok()) return error = "TGA header is truncated", false;
  if (type != 2 || colourMapType != 0) return error = "only uncompressed true-colour TGA is read", false;
  if (bits != 24 && bits != 32) return error = "only 24- and 32-bit TGA is read", false;
  if (width == 0 || height == 0) return error = "TGA has no pixels", false;
  const size_t step = bits / 8;
  const size_t start = 18 + static_cast<size_t>(idLength);
  const size_t need = static_cast<size_t>(width) * height * step;
  // The first comparison guards the unsigned subtraction in the second, which would wrap around
  // for a file shorter than its header and ID field.
  if (bytes.size() < start || bytes.size() - start < need) return error = "TGA pixel data is truncated", false;
  // `out` is changed only from here on, so a refused file leaves it as it was.
  out.width = width;
  out.height = height;
  out.rgb.assign(static_cast<size_t>(width) * height * 3, 0);
  for (int y = 0; y < height; ++y) {
    // A bottom-up file begins with the lowest row: at height 480, file row 0 goes to image row
    // 479.
    int row = topDown ? y : height - 1 - y;
    const uint8_t* from = bytes.data() + start + static_cast<size_t>(y) * width * step;
    uint8_t* into = out.rgb.data() + static_cast<size_t>(row) * width * 3;
    // Stepping by the file's pixel size passes over the fourth byte of 32-bit pixels.
    for (int x = 0; x < width; ++x, from += step, into += 3) {
      into[0] = from[2];
      into[1] = from[1];
      into[2] = from[0];
    }
  }
  return true;
}

bool ReadTga(const std::filesystem::path& path, RgbImage& out, std::string& error) {
  std::vector<uint8_t> bytes;
  File file;
  if (!file.Open(path, FileMode::Read)) return error = "cannot open " + path.string(), false;
  int64_t length = file.Length();
  // Files above 64 MiB are refused before any memory is set aside for them.
  if (length < 0 || length > (64 << 20)) return error = "bad TGA size: " + path.string(), false;
  bytes.resize(static_cast<size_t>(length));
  if (file.Read(bytes.data(), bytes.size()) != length) return error = "cannot read " + path.string(), false;
  if (!DecodeTga(bytes, out, error)) return error += ": " + path.string(), false;
  return true;
}

}  // namespace platform
