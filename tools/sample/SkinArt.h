#pragma once
// Drawing helpers of the interface skins shared by the sample steps that
// draw them: colour schemes of the areas, bevels, gradients, backgrounds,
// frames and buttons, and the writer that stores a skin under the bitmap
// folder and reads it back.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "gfx/WskImage.h"
#include "platform/File.h"
#include "tools/sample/ArtCanvas.h"

namespace sample::skin {

using art::Canvas;
using art::Rgb;

struct Scheme {
  const char* area;
  Rgb face;    // button and background face
  Rgb accent;  // edges, marks
};
extern const Scheme kMen, kStrt, kIDlg, kItf, kMB;

void Bevel(Canvas& c, int x0, int y0, int x1, int y1, int width, Rgb face, bool sunken);
void Gradient(Canvas& c, Rgb top, Rgb bottom, uint32_t seed);
Canvas Background(const Scheme& s, int w, int h, uint32_t seed);
Canvas Frame(const Scheme& s, int w, int h);
Canvas Button(const Scheme& s, int w, int h, char state);
Canvas CheckBox(const Scheme& s, char state);
Canvas RadioBox(const Scheme& s, char state);
Canvas CheckMark(const Scheme& s);
Canvas RadioDot(const Scheme& s);
Canvas CloseButton(const Scheme& s, char state);
Canvas TitleBar(const Scheme& s, int w, int h);

class SkinWriter {
 public:
  SkinWriter(std::filesystem::path folder, std::string prefix) : folder_(std::move(folder)), prefix_(prefix) {}

  bool Put(const std::string& base, const Canvas& canvas) {
    if (base.size() > 8) {
      std::fprintf(stderr, "skins: base name %s is longer than eight characters\n", base.c_str());
      return false;
    }
    return Store(base, canvas);
  }
  // Names built from the data (a subfolder of the GUI script, a type's or a
  // spell's name) keep the length the data gives them.
  bool Store(const std::string& name, const Canvas& canvas) {
    const std::string member = prefix_ + name + ".wsk";
    const WskFileData file = art::BuildPalettedFile({art::FramePicture{canvas, 0, 0}}, false);
    if (!art::WriteMember(folder_.string(), member, file)) return false;
    // Read back through the engine image reader: a skin the game cannot read never ships.
    std::string rel = member;
    for (char& ch : rel)
      if (ch == '\\') ch = '/';
    std::vector<uint8_t> bytes;
    CWskImage check;
    if (!platform::ReadWholeFile(folder_ / rel, bytes) || !check.LoadFromMemory(std::move(bytes), member)) {
      std::fprintf(stderr, "skins: %s does not read back: %s\n", member.c_str(), check.LastError().c_str());
      return false;
    }
    return true;
  }
  bool States(const Scheme& s, const std::string& element, int w, int h, const char* states) {
    bool ok = true;
    for (const char* st = states; *st; ++st) ok &= Put(s.area + element + *st, Button(s, w, h, *st));
    return ok;
  }

 private:
  std::filesystem::path folder_;
  std::string prefix_;
};

}  // namespace sample::skin
