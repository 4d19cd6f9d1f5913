/*
 * Lets the toolkit's tests load skins and strings without files on disk. BoxImage encodes a
 * picture, MemoryArchive stores the bytes under an upper-case member name, and its static Read,
 * installed as CWskImage's member reader, copies them out on request. Read has no object of its
 * own and finds the archive through g_current, which the constructor sets and the destructor
 * clears. So one MemoryArchive may live at a time, and it has to outlive the loading of its
 * images.
 */
#include "tests/ui/SkinFixtures.h"

#include <algorithm>
#include <cctype>

#include "gfx/WskWriter.h"
#include "ui/SkinCtrl.h"

namespace skintest {

namespace {
MemoryArchive* g_current = nullptr;

std::string Upper(std::string_view s) {
  std::string u(s);
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}
}  // namespace

std::vector<uint8_t> BoxImage(int w, int h, Colour fill, Colour border, int hole) {
  WskFileData file;
  file.filePalette = true;
  file.palette.assign(768, 0);
  const Colour colours[2] = {fill, border};
  for (int k = 0; k < 2; ++k) {
    // Colours are stored blue, green, red. Entry 0 stays black, the fill takes entry 1 (bytes 3 to
    // 5) and the border entry 2.
    file.palette[3 * (k + 1)] = colours[k].b;
    file.palette[3 * (k + 1) + 1] = colours[k].g;
    file.palette[3 * (k + 1) + 2] = colours[k].r;
  }
  std::vector<uint8_t> indices(static_cast<size_t>(w) * h, 1), levels(indices.size(), 31);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const size_t i = static_cast<size_t>(y) * w + x;
      if (x == 0 || y == 0 || x == w - 1 || y == h - 1) indices[i] = 2;
      // Centres the hole: w = 32 with hole = 8 gives hx = 12, so columns 12 to 19 get level 0,
      // which leaves them undrawn.
      const int hx = (w - hole) / 2, hy = (h - hole) / 2;
      if (hole > 0 && x >= hx && x < hx + hole && y >= hy && y < hy + hole) levels[i] = 0;
    }
  file.frames.push_back(Wsk_MakeFrame8(w, h, indices, levels, 0, 0, false));
  return Wsk_Write(file);
}

MemoryArchive::MemoryArchive() : previous_(CWskImage::GetMemberReader()) {
  g_current = this;
  CWskImage::SetMemberReader(&MemoryArchive::Read);
  ui::SkinCtrl_SetBitmapPrefix("Skins\\");
}

MemoryArchive::~MemoryArchive() {
  CWskImage::SetMemberReader(previous_);
  g_current = nullptr;
  ui::SkinCtrl_SetBitmapPrefix("");
}

void MemoryArchive::Add(const std::string& baseName, std::vector<uint8_t> bytes) {
  members_[Upper("Skins\\" + baseName + ".wsk")] = std::move(bytes);
}

bool MemoryArchive::Read(int archive, std::string_view name, std::vector<uint8_t>& out) {
  if (!g_current || archive != 0) return false;
  ++g_current->reads_;
  g_current->lastName_ = std::string(name);
  auto it = g_current->members_.find(Upper(name));
  if (it == g_current->members_.end()) return false;
  out = it->second;
  return true;
}

ScopedStrings::ScopedStrings(const std::vector<std::pair<int, std::string>>& texts) {
  std::string block;
  for (const auto& [n, text] : texts) block += "STRING: " + std::to_string(n) + " \"" + text + "\"\n";
  data::SetExternalStrings(std::make_unique<data::CExternalStrings>(block));
}

ScopedStrings::~ScopedStrings() { data::SetExternalStrings(nullptr); }

}  // namespace skintest
