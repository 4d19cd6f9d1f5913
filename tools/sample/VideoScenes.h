#pragma once
// The pictures and soundtracks of the sample videos: flat-colour scenes with
// motion and titles, drawn as 640 x 480 RGB565 pictures (the video codec
// keeps flat blocks best), and short synthesised soundtracks.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "media/SoundFiles.h"
#include "platform/text/Font.h"
#include "tools/sample/SampleCatalog.h"

namespace sample::video {

struct Colour {
  uint8_t r = 0, g = 0, b = 0;
};

// A picture being painted; shapes are cut to the picture.
class Picture {
 public:
  Picture(int width, int height);
  int Width() const { return w_; }
  int Height() const { return h_; }
  void Fill(Colour c) { Rect(0, 0, w_, h_, c); }
  void Rect(int x0, int y0, int x1, int y1, Colour c);  // x1, y1 excluded
  void Disc(double cx, double cy, double r, Colour c);
  // A convex polygon, corners in order.
  void Polygon(const std::vector<std::pair<double, double>>& pts, Colour c);
  // One line of text centred on cx, its cell's top at y.
  void Title(const platform::Font& font, const std::string& text, int cx, int y, Colour c);
  Colour At(int x, int y) const;
  const std::vector<uint16_t>& Pixels() const { return px_; }

 private:
  int w_, h_;
  std::vector<uint16_t> px_;
};

struct Fonts {
  std::shared_ptr<platform::Font> title;    // large, bold serif
  std::shared_ptr<platform::Font> caption;  // smaller
};

// The titles' fonts; null members when the font files cannot be loaded.
Fonts VideoFonts();

// Picture k of the video with that file name ("ZQS\INTRO.ZQS").
Picture VideoPicture(const std::string& file, int k, const Fonts& fonts);
// Its soundtrack, `seconds` long, at 22050 Hz with `channels`.
PcmSound VideoSound(const std::string& file, int channels, double seconds);
// Turns each 8 x 8 block into the flat colour the video encoder would give
// it, so a block that does not change is kept by the next picture, and the
// colour search runs once per colour for all the videos, not per picture.
class BlockFlattener {
 public:
  std::vector<uint16_t> Flatten(std::vector<uint16_t> pixels, int width, int height);

 private:
  std::map<uint16_t, uint16_t> flat_;
};

// The whole movie file of a catalog row; false with a reason.
bool BuildVideo(const SampleVideo& row, const Fonts& fonts, BlockFlattener& flat, std::vector<uint8_t>& out,
                std::string& error);

// The still shown after a season video (its file: "HIVER.WSK", "ETE.WSK").
Picture Still(const std::string& name, const Fonts& fonts);

}  // namespace sample::video
