#pragma once
// A small painting surface for the generated sample art: colours with an
// opacity level (0..31) and a clan-shade channel, turned into 8-bit engine
// image frames whose palette keeps entries 16..31 for the clan colours.
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/WskWriter.h"

namespace sample::art {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
};
Rgb Mix(Rgb a, Rgb b, int weight256);  // weight of b, 0..256
Rgb Scale(Rgb a, int percent);

inline constexpr int kClanFirst = 16;
inline constexpr int kClanCount = 16;

class Canvas {
 public:
  Canvas(int width, int height);
  int Width() const { return w_; }
  int Height() const { return h_; }

  void Put(int x, int y, Rgb c, int level = 31);
  // A clan-coloured pixel: shade 0 (dark) .. 15 (full clan colour).
  void PutClan(int x, int y, int shade, int level = 31);
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
  int Level(int x, int y) const { return Inside(x, y) ? level_[size_t(y) * w_ + x] : 0; }

  void Rect(int x0, int y0, int x1, int y1, Rgb c, int level = 31);  // inclusive
  void Ellipse(double cx, double cy, double rx, double ry, Rgb c, int level = 31);
  void ClanEllipse(double cx, double cy, double rx, double ry, int shade);
  void Line(double x0, double y0, double x1, double y1, double thickness, Rgb c);
  // Convex polygon given by corners in order.
  void Polygon(const std::vector<std::pair<double, double>>& pts, Rgb c, int level = 31);
  void ClanPolygon(const std::vector<std::pair<double, double>>& pts, int shade);
  // A dark outline around everything drawn so far.
  void Outline(Rgb c);

  const std::vector<Rgb>& Colours() const { return rgb_; }
  const std::vector<uint8_t>& Levels() const { return level_; }
  const std::vector<int8_t>& Clan() const { return clan_; }

 private:
  template <typename Fn>
  void FillPolygon(const std::vector<std::pair<double, double>>& pts, Fn put);
  int w_, h_;
  std::vector<Rgb> rgb_;
  std::vector<uint8_t> level_;
  std::vector<int8_t> clan_;
};

// Frames of one file sharing one palette: entries 0..15 greys, 16..31 the
// clan ramp, 32..255 the other colours of all frames (quantised).
struct FramePicture {
  Canvas canvas;
  int hotX = 0;
  int hotY = 0;
};
// packLz false keeps the pixels unpacked (the terrain's tile blits read
// them as they are).
WskFileData BuildPalettedFile(const std::vector<FramePicture>& frames, bool clanColours, bool packLz = true);

// Writes a file under a staging folder, member name with '\' separators.
bool WriteMember(const std::string& stagingFolder, const std::string& member, const WskFileData& file);

// Deterministic value noise in 0..255 for (x, y) and a seed.
int Noise(int x, int y, uint32_t seed);

}  // namespace sample::art
