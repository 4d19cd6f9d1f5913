/*
 * Opens a scalable font file for a requested face, works out its pixel metrics, and turns glyphs
 * into one-byte-per-pixel ink maps on demand. Create picks the file, sizes the face and sets the
 * metrics once; GetGlyph then renders a character at its first use and keeps it. The width
 * functions are sums over those cached glyphs, so measuring text also renders it. The FreeType
 * library handle is shared by the whole process.
 */
#include "platform/text/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "platform/Log.h"
#include "platform/text/Cp1252.h"

namespace platform {

namespace {

// A function-local static is built at first use, so the mutex exists even if a font is made during
// static initialisation.
std::mutex& FreeTypeMutex() {
  static std::mutex m;
  return m;
}

// One library for the process; FreeType calls are serialised by the mutex.
FT_Library Library() {
  // The initialiser runs once. If FreeType does not start, the null handle stays for the life of
  // the process and Create returns null.
  static FT_Library library = [] {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) LogError("FreeType cannot start");
    return lib;
  }();
  return library;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char matters: tolower is undefined for negative values, which bytes above
  // 0x7F can be as plain char.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::vector<std::filesystem::path> FontFolders() {
  std::vector<std::filesystem::path> folders;
  // The folder from the environment comes first, so its files win over the system's.
  if (const char* env = std::getenv("ORLO_FONT_DIR")) folders.emplace_back(env);
  folders.emplace_back("/usr/share/fonts/truetype/liberation");
  folders.emplace_back("/usr/share/fonts/truetype/liberation2");
  return folders;
}

}  // namespace

std::string FontFileFor(std::string_view face, bool bold, bool italic) {
  std::string name = Lower(face);
  std::string family = "LiberationSans";
  if (name == "times new roman" || name == "times" || name == "serif")
    family = "LiberationSerif";
  else if (name == "lucida console" || name == "courier new" || name == "courier" || name == "fixedsys")
    family = "LiberationMono";
  // Arial, MS Sans Serif, Small Fonts and anything unknown: sans serif.
  const char* style = bold ? (italic ? "-BoldItalic" : "-Bold") : (italic ? "-Italic" : "-Regular");
  std::string file = family + style + ".ttf";
  for (const auto& folder : FontFolders()) {
    std::error_code ec;
    if (std::filesystem::exists(folder / file, ec)) return (folder / file).string();
  }
  // Found in no folder: the bare name is left for FreeType to open relative to the working
  // directory.
  return file;
}

struct Font::Face {
  FT_Face ft = nullptr;
  ~Face() {
    std::lock_guard lock(FreeTypeMutex());
    if (ft) FT_Done_Face(ft);
  }
};

std::shared_ptr<Font> Font::Create(const FontDesc& desc) {
  std::lock_guard lock(FreeTypeMutex());
  FT_Library lib = Library();
  if (!lib) return nullptr;
  std::shared_ptr<Font> font(new Font);
  font->desc_ = desc;
  font->face_ = std::make_unique<Face>();
  // Keep this threshold equal to the one in IsBold, or the flag and the loaded file would
  // disagree.
  const bool bold = desc.weight > 550;
  std::string path = FontFileFor(desc.face, bold, desc.italic);
  if (FT_New_Face(lib, path.c_str(), 0, &font->face_->ft) != 0) {
    font->face_->ft = nullptr;
    LogError("cannot load font " + path + " for face " + desc.face);
    return nullptr;
  }
  FT_Face ft = font->face_->ft;
  const double upem = ft->units_per_EM > 0 ? ft->units_per_EM : 2048;
  // Windows measures the cell with the OS/2 table's win ascent and descent.
  double winAscent = ft->ascender, winDescent = -ft->descender;
  // Without an OS/2 table the face's own ascender and descender serve; FreeType gives the
  // descender as negative, hence the sign change above.
  if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2))) {
    winAscent = os2->usWinAscent;
    winDescent = os2->usWinDescent;
  }
  const double cellUnits = std::max(1.0, winAscent + winDescent);
  // Heights come from data files: keep them to sizes a screen can show.
  int height = std::clamp(desc.height, -kMaxFontHeight, kMaxFontHeight);
  if (height == 0) height = 16;  // the default font's cell
  int ppem;
  // A negative height sets the em size and the cell follows from it; a positive one sets the cell
  // and the em follows. With 2000 units per em, ascent 1800 and descent 500, both -20 and 23 give
  // an em of 20 pixels, ascent 18 and descent 5.
  if (height < 0) {
    ppem = -height;
    font->ascent_ = static_cast<int>(std::lround(winAscent * ppem / upem));
    font->descent_ = static_cast<int>(std::lround(winDescent * ppem / upem));
  } else {
    ppem = static_cast<int>(std::lround(height * upem / cellUnits));
    font->ascent_ = static_cast<int>(std::lround(winAscent * height / cellUnits));
    // Taken as the remainder, so that ascent and descent add up to the requested height exactly
    // despite rounding.
    font->descent_ = height - font->ascent_;
  }
  font->pixelsPerEm_ = std::clamp(ppem, 1, kMaxFontHeight);
  if (FT_Set_Pixel_Sizes(ft, 0, font->pixelsPerEm_) != 0) {
    LogError("cannot size font " + path);
    return nullptr;
  }
  return font;
}

// Defined here because unique_ptr needs the complete Face to destroy it, and the header only
// declares that type.
Font::~Font() = default;

// The returned reference stays valid as long as the font: a cache entry is filled once and not
// replaced. A glyph that fails to load is cached too, as an empty one with no advance.
const Glyph& Font::GetGlyph(uint8_t ch) const {
  if (glyphs_[ch]) return *glyphs_[ch];
  auto glyph = std::make_unique<Glyph>();
  {
    std::lock_guard lock(FreeTypeMutex());
    FT_Face ft = face_->ft;
    FT_UInt index = FT_Get_Char_Index(ft, Cp1252ToUnicode(ch));
    if (FT_Load_Glyph(ft, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) == 0) {
      FT_GlyphSlot slot = ft->glyph;
      if (slot->format != FT_GLYPH_FORMAT_BITMAP) FT_Render_Glyph(slot, FT_RENDER_MODE_MONO);
      const FT_Bitmap& bm = slot->bitmap;
      // Advances are in 1/64 pixel; adding 32 rounds to the nearest whole pixel, so 600 (9.375)
      // gives 9.
      glyph->advance = static_cast<int>((slot->advance.x + 32) >> 6);
      glyph->left = slot->bitmap_left;
      glyph->top = slot->bitmap_top;
      glyph->width = static_cast<int>(bm.width);
      glyph->rows = static_cast<int>(bm.rows);
      glyph->coverage.assign(static_cast<size_t>(glyph->width) * glyph->rows, 0);
      for (int y = 0; y < glyph->rows; ++y) {
        const uint8_t* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
        for (int x = 0; x < glyph->width; ++x) {
          // Monochrome rows pack eight pixels to a byte, leftmost in the top bit: x = 10 is bit 5
          // of byte 1. Other bitmaps are taken as one byte per pixel and cut at half coverage.
          bool ink = bm.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x >> 3] >> (7 - (x & 7))) & 1 : row[x] >= 128;
          glyph->coverage[static_cast<size_t>(y) * glyph->width + x] = ink ? 1 : 0;
        }
      }
    }
  }
  // Control characters take no room and draw nothing.
  if (ch < 0x20) *glyph = Glyph{};
  glyphs_[ch] = std::move(glyph);
  return *glyphs_[ch];
}

int Font::TextWidth(std::string_view text) const {
  int width = 0;
  for (char c : text) width += Advance(static_cast<uint8_t>(c));
  return width;
}

int Font::AverageCharWidth() const {
  // The width of the lower-case alphabet plus the space, as the old screen fonts reported.
  static constexpr std::string_view kSample = "abcdefghijklmnopqrstuvwxyz ";
  // Adding 13, half of the 27 characters, rounds to nearest: a total of 203 gives 8, and 200 gives
  // 7.
  return (TextWidth(kSample) + 13) / 27;
}

}  // namespace platform
