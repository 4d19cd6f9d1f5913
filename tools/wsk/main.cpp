// wsk: inspect engine image files and convert them to and from TGA pictures.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gfx/Image.h"
#include "gfx/PixelFormat.h"
#include "gfx/WskDecode.h"
#include "gfx/WskFormat.h"
#include "gfx/WskImage.h"
#include "gfx/WskWriter.h"
#include "platform/File.h"

namespace {

// Returns 2, so a wrong command line can be told from the 1 that the commands return when a file
// cannot be read, converted or written.
int Usage() {
  std::fprintf(stderr,
               "usage: wsk info FILE.wsk\n"
               "       wsk from-tga [--lz] [--type N] [--hot X,Y] OUT.wsk IN.tga...\n"
               "       wsk to-tga IN.wsk PREFIX\n");
  return 2;
}

// Prints the reason itself on either failure, so callers only have to turn false into exit status
// 1.
bool LoadWsk(const char* path, CWskImage& image) {
  std::vector<uint8_t> bytes;
  if (!platform::ReadWholeFile(path, bytes)) {
    std::fprintf(stderr, "wsk: cannot read %s\n", path);
    return false;
  }
  if (!image.LoadFromMemory(std::move(bytes), path)) {
    std::fprintf(stderr, "wsk: %s\n", image.LastError().c_str());
    return false;
  }
  return true;
}

int Info(const char* path) {
  CWskImage image;
  if (!LoadWsk(path, image)) return 1;
  // The header fields are read straight from the raw bytes at the wsk::kHdr offsets, which is done
  // only after LoadWsk has succeeded.
  const uint8_t* h = image.Data();
  std::printf("file: %s\n", path);
  std::printf("version: %d\n", h[wsk::kHdrVersion]);
  std::printf("total size: %u\n", wsk::Get32(h + wsk::kHdrTotalSize));
  std::printf("file palette: %d\n", h[wsk::kHdrFilePalette]);
  std::printf("storage type: %d\n", h[wsk::kHdrStorageType]);
  std::printf("ping-pong: %d\n", h[wsk::kHdrPingPong]);
  std::printf("clan colours: first %d, count %d\n", h[wsk::kHdrClanFirst], h[wsk::kHdrClanCount]);
  // A sample number of 0 counts as an empty slot and prints nothing.
  for (int j = 0; j < 4; ++j)
    if (image.GetSoundSample(j))
      std::printf("sound %d: sample %d on frame %d\n", j, image.GetSoundSample(j), image.GetSoundFrame(j));
  // These stay uninitialised unless GetFootprint returns 1, so they may be read only inside that
  // branch.
  int fw, fh, ax, ay;
  const uint8_t* cells;
  if (image.GetFootprint(&fw, &fh, &ax, &ay, &cells) == 1)
    std::printf("footprint: %dx%d anchor %d,%d\n", fw, fh, ax, ay);
  const int count = image.GetFrameCount();
  std::printf("frames: %d\n", count);
  image.Rewind();
  // Frame numbers start at 1 here, in the output and in ToTga, so the last frame is number count
  // itself.
  for (int n = 1; n <= count; ++n) {
    image.GoToFrame(n);
    WskFrameInfo info;
    image.GetFrameInfo(&info);
    std::printf("frame %d: %dx%d bits %d hot %d,%d storage %d kind %d packing %d data %d planes %d/%d/%d\n", n,
                info.width, info.height, info.bits, info.hotX, info.hotY, image.GetStorageType(), info.spriteKind,
                info.packing, info.pixelSize, info.planeSize[0], info.planeSize[1], info.planeSize[2]);
  }
  return 0;
}

// Works in two passes: the first loads every picture, because a single one that is not 8-bit
// changes the format of them all, and the second builds the frames. The output file is written
// only after both passes and Wsk_Write have succeeded.
int FromTga(int argc, char** argv) {
  bool lz = false;
  int type = 0, hotX = 0, hotY = 0;
  int i = 0;
  // Options end at the first argument that does not start with two dashes. An option that takes a
  // value but stands last falls through to Usage, and since the value is consumed by ++i, a
  // negative hot spot such as "-3,4" is not mistaken for an option.
  for (; i < argc && argv[i][0] == '-' && argv[i][1] == '-'; ++i) {
    if (!std::strcmp(argv[i], "--lz")) {
      lz = true;
    } else if (!std::strcmp(argv[i], "--type") && i + 1 < argc) {
      type = std::atoi(argv[++i]);
    } else if (!std::strcmp(argv[i], "--hot") && i + 1 < argc) {
      if (std::sscanf(argv[++i], "%d,%d", &hotX, &hotY) != 2) return Usage();
    } else {
      return Usage();
    }
  }
  // At least two arguments must be left: the output name and one picture.
  if (argc - i < 2) return Usage();
  if (type != 0 && type != 1) {
    std::fprintf(stderr, "wsk: from-tga writes storage types 0 and 1 only\n");
    return 1;
  }
  const char* out = argv[i++];
  WskFileData file;
  file.storageType = uint8_t(type);
  bool allMapped = true;
  std::vector<std::unique_ptr<CImage>> pictures;
  for (; i < argc; ++i) {
    auto img = std::make_unique<CImage>();
    std::vector<uint8_t> bytes;
    if (!platform::ReadWholeFile(argv[i], bytes)) {
      std::fprintf(stderr, "wsk: cannot read %s\n", argv[i]);
      return 1;
    }
    if (!img->LoadTgaFromMemory(bytes, argv[i], 0, 0)) {
      std::fprintf(stderr, "wsk: %s\n", img->LastError().c_str());
      return 1;
    }
    allMapped = allMapped && img->GetBits() == 8;
    pictures.push_back(std::move(img));
  }
  // Colour-mapped pictures stay 8-bit with their palettes; others become 16-bit.
  file.filePalette = allMapped;
  for (size_t k = 0; k < pictures.size(); ++k) {
    CImage& img = *pictures[k];
    const int w = img.GetWidth(), h = img.GetHeight();
    // The opacity is unpacked before plane 0 is copied, one byte per pixel. The size_t cast keeps
    // the product w * h out of int arithmetic.
    img.UnpackOpacity();
    std::vector<uint8_t> opacity(img.GetPlane(0), img.GetPlane(0) + size_t(w) * h);
    WskFrameData f;
    if (allMapped) {
      std::vector<uint8_t> idx(img.GetIndexPixels(), img.GetIndexPixels() + size_t(w) * h);
      f = Wsk_MakeFrame8(w, h, idx, opacity, hotX, hotY, lz);
      // 768 bytes are 256 entries of three bytes, one for each value an 8-bit index can have.
      f.palette.assign(img.GetPalette(), img.GetPalette() + 768);
      // The first picture's palette stands for the whole file. One picture with a different
      // palette clears filePalette, and each frame keeps its own copy in either case.
      if (k == 0) file.palette = f.palette;
      if (f.palette != file.palette) file.filePalette = false;
    } else {
      f = Wsk_MakeFrame16(w, h, img.To16Bit(), opacity, hotX, hotY, lz);
    }
    // With storage type 1 only the first frame keeps its pixels; each later one is replaced by a
    // frame that carries just the hot spot and the palette.
    if (type == 1 && k > 0) {
      WskFrameData shared;
      shared.hotX = hotX;
      shared.hotY = hotY;
      shared.palette = f.palette;
      f = shared;
    }
    file.frames.push_back(std::move(f));
  }
  std::string why;
  const std::vector<uint8_t> bytes = Wsk_Write(file, &why);
  // An empty result is how Wsk_Write reports failure, with the reason in why.
  if (bytes.empty()) {
    std::fprintf(stderr, "wsk: %s\n", why.c_str());
    return 1;
  }
  if (!platform::WriteWholeFile(out, bytes)) {
    std::fprintf(stderr, "wsk: cannot write %s\n", out);
    return 1;
  }
  return 0;
}

// Writes one 24-bit picture per frame, named from the prefix and the frame number: prefix "out"
// and frame 7 give "out_007.tga". It stops at the first failure, and pictures written before that
// stay on disk.
int ToTga(const char* in, const char* prefix) {
  CWskImage image;
  if (!LoadWsk(in, image)) return 1;
  const int count = image.GetFrameCount();
  for (int n = 1; n <= count; ++n) {
    image.GoToFrame(n);
    DecodedFrame frame;
    std::string why;
    if (!Wsk_DecodeCurrentFrame(image, &frame, &why)) {
      std::fprintf(stderr, "wsk: %s frame %d: %s\n", in, n, why.c_str());
      return 1;
    }
    CImage out(frame.width, frame.height, 24, nullptr);
    // The copy is not bounded by the target, so frame.bgr must not hold more than three bytes for
    // each pixel of the new picture.
    std::copy(frame.bgr.begin(), frame.bgr.end(), out.GetDeepPixels());
    char name[32];
    std::snprintf(name, sizeof name, "_%03d.tga", n);
    const std::string path = std::string(prefix) + name;
    if (out.SaveTga(path) != 1) {
      std::fprintf(stderr, "wsk: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // The 16-bit pixel format is set and applied before any command can touch a picture.
  PixelFormat_SetDepth(16);
  PixelFormat_Apply();
  if (argc < 2) return Usage();
  const std::string cmd = argv[1];
  if (cmd == "info" && argc == 3) return Info(argv[2]);
  // FromTga checks its own argument count because the number of pictures is open; the other two
  // commands need an exact count.
  if (cmd == "from-tga") return FromTga(argc - 2, argv + 2);
  if (cmd == "to-tga" && argc == 4) return ToTga(argv[2], argv[3]);
  return Usage();
}
