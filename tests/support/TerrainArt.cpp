#include "tests/support/TerrainArt.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <vector>

#include "data/ArchiveSet.h"
#include "data/DataFolders.h"
#include "data/VaultixWriter.h"
#include "gfx/WskWriter.h"
#include "tests/support/BuildCache.h"
#include "world/TileFrameLayout.h"

namespace testsupport {

namespace {

constexpr const char* kSetNames[kTransitionKinds] = {"WSKLM", "WSKLS", "WSKSC", "WSKNG", "WSKCP", "WSKGP"};

// Palette: entry 16 g + s is ground g (1..7) at shade s (0..15); 0 black,
// 1 the border and access colour.
std::vector<uint8_t> Palette() {
  static const int kGround[8][3] = {{0, 0, 0},       {84, 150, 64},  {110, 118, 60}, {222, 200, 120},
                                    {240, 240, 244}, {70, 150, 200}, {24, 58, 128},  {180, 226, 236}};
  std::vector<uint8_t> p(768, 0);
  for (int g = 1; g <= 7; ++g)
    for (int s = 0; s < 16; ++s)
      for (int c = 0; c < 3; ++c) {
        const int v = std::clamp(kGround[g][c] * (60 + 3 * s) / 100, 0, 255);
        p[size_t(3 * (16 * g + s) + (2 - c))] = uint8_t(v);  // stored blue, green, red
      }
  p[3] = 40, p[4] = 90, p[5] = 150;  // entry 1: (150, 90, 40)
  return p;
}

// Map-space coordinates (u along x, v along y, 0..1) of the centre of pixel
// (px, py) in a diamond of w x h whose left corner is at (0, h / 2).
void DiamondUv(int px, int py, int w, int h, double* u, double* v) {
  const double a = 2.0 * (px + 0.5) / w, b = (2.0 * (py + 0.5) - h) / h;
  *u = (a - b) / 2;
  *v = (a + b) / 2;
}
bool Inside(double u, double v) { return u >= 0 && u < 1 && v >= 0 && v < 1; }

WskFrameData Frame(int w, int h, const std::vector<uint8_t>& pixels, const std::vector<uint8_t>& opacity) {
  // The anchor is the diamond's left corner, the frame's top-left half a height above it.
  // Small frames are packed so drawing meets packed art; large ones stay plain,
  // since packing them is slow under the sanitizers and every test makes them.
  return Wsk_MakeFrame8(w, h, pixels, opacity, 0, -h / 2, w * h <= 2048);
}

std::vector<uint8_t> File(std::vector<WskFrameData> frames) {
  WskFileData file;
  file.palette = Palette();
  file.frames = std::move(frames);
  return Wsk_Write(file);
}

// Corner k of a quarter (0 low x low y, 1 high x low y, 2 high x high y,
// 3 low x high y) fills the part of the diamond nearest to it; a darker line
// marks the cell edges and the variant shifts the shade.
std::vector<uint8_t> QuarterImage(int set, int zoom) {
  const int w = 96 >> zoom, h = 48 >> zoom;
  std::vector<WskFrameData> frames;
  for (int f = 0; f < kTileFramesPerSet; ++f) {
    const auto corners = TileFrame_Corners(set, f);
    const int variant = f < 16 ? f % 8 : (f - 16) % 4;
    std::vector<uint8_t> px(size_t(w * h), 0), op(size_t(w * h), 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        double u = 0, v = 0;
        DiamondUv(x, y, w, h, &u, &v);
        if (!Inside(u, v)) continue;
        const int k = u < 0.5 ? (v < 0.5 ? 0 : 3) : (v < 0.5 ? 1 : 2);
        const double edge = std::min({u, v, 1 - u, 1 - v, std::fabs(u - 0.5), std::fabs(v - 0.5)});
        int shade = 9 + (variant & 3) - ((x / std::max(1, 8 >> zoom) + y) % 5 == 0 ? 1 : 0);
        if (std::min(u, v) < 1.0 / (w / 4.0))
          shade = 4;  // the quarter's low-x and low-y edges
        else if (edge < 0.5 / (w / 4.0))
          shade = 7;
        px[size_t(y * w + x)] = uint8_t(16 * corners[size_t(k)] + std::clamp(shade, 0, 15));
        op[size_t(y * w + x)] = 31;
      }
    frames.push_back(Frame(w, h, px, op));
  }
  return File(std::move(frames));
}

// Fog of a whole tile: frames 1-16 black by edge code, 17-31 grey; a lit
// corner (code bit k) clears the fog around that corner.
std::vector<uint8_t> FogImage(int zoom) {
  const int w = 192 >> zoom, h = 96 >> zoom;
  static constexpr double kCorner[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  std::vector<WskFrameData> frames;
  for (int f = 1; f <= 31; ++f) {
    const bool grey = f >= 17;
    const int code = grey ? f - 17 : f - 1;
    std::vector<uint8_t> px(size_t(w * h), 0), op(size_t(w * h), 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        double u = 0, v = 0;
        DiamondUv(x, y, w, h, &u, &v);
        if (!Inside(u, v)) continue;
        double amount = 1.0;
        for (int k = 0; k < 4; ++k)
          if (code & (1 << k)) {
            const double d = std::hypot(u - kCorner[k][0], v - kCorner[k][1]);
            amount = std::min(amount, std::clamp((d - 0.35) / 0.5, 0.0, 1.0));
          }
        op[size_t(y * w + x)] = uint8_t(std::lround(amount * (grey ? 16 : 31)));
      }
    frames.push_back(Frame(w, h, px, op));
  }
  return File(std::move(frames));
}

// Border and access frames: a tile diamond in the border colour with the
// frame number as that many stripes, so each frame can be told apart.
std::vector<uint8_t> MarkedTileImage(int count, int zoom, int ground) {
  const int w = 192 >> zoom, h = 96 >> zoom;
  std::vector<WskFrameData> frames;
  for (int f = 1; f <= count; ++f) {
    std::vector<uint8_t> px(size_t(w * h), 0), op(size_t(w * h), 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        double u = 0, v = 0;
        DiamondUv(x, y, w, h, &u, &v);
        if (!Inside(u, v)) continue;
        const bool stripe = int(u * (2 * f + 1)) % 2 == 1 && v > 0.3 && v < 0.7;
        px[size_t(y * w + x)] = uint8_t(stripe ? 1 : 16 * ground + 6);
        op[size_t(y * w + x)] = 31;
      }
    frames.push_back(Frame(w, h, px, op));
  }
  return File(std::move(frames));
}

}  // namespace

void AddTerrainArt(CVaultixWriter& archive, int zoom) {
  const std::string z = std::to_string(zoom);
  for (const char* season : {"E", "H"}) {
    for (int set = 0; set < kTransitionKinds; ++set)
      archive.AddBytes(z + season + kSetNames[set] + ".wsk", QuarterImage(set, zoom));
    archive.AddBytes(z + season + "F_bords.wsk", MarkedTileImage(14, zoom, 3));
    archive.AddBytes(z + season + "F_Acces.wsk", MarkedTileImage(8, zoom, 1));
  }
  archive.AddBytes(z + "NFog.wsk", FogImage(zoom));
}

TerrainInstall::TerrainInstall() {
  // Made once per test program: packing is slow under the sanitizers.
  const auto archive = [&](const char* file, std::initializer_list<int> zooms) {
    const auto path = dir_.path() / file;
    const std::vector<uint8_t> bytes = CachedBytes(std::string("terrain-") + file, [&] {
      CVaultixWriter writer;
      for (int zoom : zooms) AddTerrainArt(writer, zoom);
      writer.Write(path);
      std::ifstream in(path, std::ios::binary | std::ios::ate);
      std::vector<uint8_t> made(size_t(std::max<std::streamoff>(0, in.tellg())));
      in.seekg(0);
      in.read(reinterpret_cast<char*>(made.data()), std::streamsize(made.size()));
      return made;
    });
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  };
  archive("ORLO00.BIG", {1, 2});
  archive("ORLO01.BIG", {0});
  previousFolder_ = GetInstallFolder();
  SetInstallFolder(dir_.path().string() + "/");
  ArchiveSet_Create();
}

TerrainInstall::~TerrainInstall() {
  ArchiveSet_Destroy();
  SetInstallFolder(previousFolder_);
}

}  // namespace testsupport
