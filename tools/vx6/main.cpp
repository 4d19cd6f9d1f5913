// orlo-vx6: makes and inspects video frame records.
//   orlo-vx6 intra  <format> <quality> <height> <picture.raw> <out.rec>
//   orlo-vx6 inter  <format> <quality> <height> <previous.raw> <picture.raw> <out.rec>
//   orlo-vx6 decode <format> <height> <record> <previous.raw|-> <out.raw>
// Pictures are raw 16-bit little-endian pixels, 640 a row; format is 16 (RGB565) or 15 (RGB555).
// An inter record keeps blocks equal to <previous.raw>, which must be the picture a
// decoder holds (the one decoded from the record before).

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "codec/Vx6Plugin.h"
#include "tools/vx6/MovieFrameEncoder.h"

namespace {

constexpr int kWidth = 640;

// Fails only when the file cannot be opened; an empty file gives an empty vector, which callers
// must catch by size or content.
bool ReadBytes(const char* path, std::vector<uint8_t>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), {});
  return true;
}

bool WriteBytes(const char* path, const void* data, size_t size) {
  std::ofstream out(path, std::ios::binary);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  return static_cast<bool>(out);
}

bool ReadPicture(const char* path, int height, std::vector<uint16_t>& out) {
  std::vector<uint8_t> bytes;
  // Starting with a size_t keeps the product in that type; a height of 480 needs 614400 bytes.
  const size_t want = size_t{kWidth} * height * 2;
  if (!ReadBytes(path, bytes) || bytes.size() != want) {
    std::fprintf(stderr, "orlo-vx6: %s: not a picture of 640 x %d 16-bit pixels\n", path, height);
    return false;
  }
  out.resize(want / 2);
  // Low byte first whatever the machine's byte order: the bytes 34 12 become 0x1234.
  for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<uint16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
  return true;
}

bool ParseInt(const char* text, int lo, int hi, int& out) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  // Refuses empty text and trailing characters such as "16x". Numbers too big for a long come back
  // as its limit, which the range test then refuses. `out` is set only on success.
  if (!*text || *end || v < lo || v > hi) return false;
  out = static_cast<int>(v);
  return true;
}

int Usage() {
  std::fputs(
      "usage: orlo-vx6 intra  <format> <quality> <height> <picture.raw> <out.rec>\n"
      "       orlo-vx6 inter  <format> <quality> <height> <previous.raw> <picture.raw> <out.rec>\n"
      "       orlo-vx6 decode <format> <height> <record> <previous.raw|-> <out.raw>\n",
      stderr);
  return 2;
}

bool ParseFormat(const char* text, int& format) { return ParseInt(text, 15, 16, format); }

int Encode(bool intra, char** argv, int argc) {
  int format, quality, height;
  // The counts include the program name and the command. The count is tested first, so the
  // arguments parsed after it are known to exist. Heights must be even.
  if (argc != (intra ? 7 : 8) || !ParseFormat(argv[2], format) || !ParseInt(argv[3], 1, 100, quality) ||
      !ParseInt(argv[4], 2, 4096, height) || height % 2)
    return Usage();
  vx6::CMovieFrameEncoder encoder(height, format, quality);
  std::vector<uint16_t> previous, picture;
  if (!intra) {
    if (!ReadPicture(argv[5], height, previous)) return 1;
    // SetDecoded reads 640 x height pixels from a bare pointer; ReadPicture has just made sure
    // there are that many. It must come before Inter, which would otherwise compare with an
    // all-zero picture.
    encoder.SetDecoded(previous.data());
  }
  // An inter command has the previous picture at 5, which moves the new one to 6; the output is
  // the last argument in both.
  if (!ReadPicture(argv[intra ? 5 : 6], height, picture)) return 1;
  const std::vector<uint8_t> record = intra ? encoder.Intra(picture.data()) : encoder.Inter(picture.data());
  const char* out = argv[argc - 1];
  if (!WriteBytes(out, record.data(), record.size())) {
    std::fprintf(stderr, "orlo-vx6: cannot write %s\n", out);
    return 1;
  }
  return 0;
}

int Decode(char** argv, int argc) {
  int format, height;
  if (argc != 7 || !ParseFormat(argv[2], format) || !ParseInt(argv[3], 2, 4096, height) || height % 2) return Usage();
  std::vector<uint8_t> record;
  // The record must be checked here, because the decoder below is given only a pointer and no
  // size.
  if (!ReadBytes(argv[4], record) || !codec::FrameRecordFits(record.data(), record.size())) {
    std::fprintf(stderr, "orlo-vx6: %s: not a frame record\n", argv[4]);
    return 1;
  }
  // With "-" the previous picture stays all zero, which suits an intra record, as it needs no
  // earlier picture.
  std::vector<uint16_t> previous(size_t{kWidth} * height, 0), target(previous.size(), 0);
  if (std::strcmp(argv[5], "-") != 0 && !ReadPicture(argv[5], height, previous)) return 1;
  const char header[64] = "ZMV6";
  // Comes before decoding, since ZMVPI_DecodeFrame is not told the format or size itself; a
  // nonzero result is a failure. The rest of the 64 header bytes are zero.
  if (!ZMVPI_Init(format, height, kWidth, header)) return 1;
  ZMVPI_DecodeFrame(record.data(), previous.data(), target.data());
  std::vector<uint8_t> bytes;
  // Written low byte first, as ReadPicture reads them, so the output can serve as the previous
  // picture of the next inter or decode command.
  for (uint16_t p : target) bytes.push_back(static_cast<uint8_t>(p)), bytes.push_back(static_cast<uint8_t>(p >> 8));
  if (!WriteBytes(argv[6], bytes.data(), bytes.size())) {
    std::fprintf(stderr, "orlo-vx6: cannot write %s\n", argv[6]);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // `argv[1]` may be read only after this test.
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  if (command == "intra" || command == "inter") return Encode(command == "intra", argv, argc);
  if (command == "decode") return Decode(argv, argc);
  return Usage();
}
