// Sprite blitters: one template walks every member's orientation, size,
// margins, source kind and plane; the named members pick their case.
#include <cstddef>
#include <cstring>

#include "gfx/PixelFormat.h"
#include "gfx/PixelRoutines.h"
#include "gfx/RunReader.h"

namespace {

// Mirror reverses the columns, Flip reverses the rows and Turn reverses both, which is a half
// turn.
enum class Orient { Stored, Mirror, Turn, Flip };
// A Byte plane has one level for each source pixel and is addressed like the source. A Run plane
// is a stream of runs that can only be read forwards.
enum class Plane { None, Byte, Run };
enum class Margins { Whole, Clipped };

// The mask clears the low bit that each channel would otherwise hand to the channel below it.
inline uint16_t Halve(uint16_t p) { return uint16_t((p >> 1) & g_ShiftMask16[0]); }

// One drawn pixel at a level (0 clear, 31 opaque, 255 shadow where meant,
// other levels blend; levels above 30 count as opaque in a blend).
template <bool Shadow>
inline void PutLevel(uint16_t* t, uint16_t colour, uint8_t level) {
  if (level == 0) return;
  if (level >= 31) {
    if (Shadow && level == kLevelShadow)
      *t = Halve(*t);
    else
      *t = colour;
    return;
  }
  *t = Gfx_ApplyBlend(Gfx_BlendTable(level), colour, *t);
}

// Draws a picture whose width and height are given in source pixels, taking each 2^S-th pixel and
// row. The position and the margins are in drawn pixels, and (x, y) is the corner of the unclipped
// picture, so a left margin hides columns without moving the rest. The template arguments are
// fixed at compile time, which lets each named member drop the branches it does not need.
template <int S, Orient O, Margins M, typename Src, Plane P, bool Shadow>
void Blit(int x, int y, int width, int height, int targetWidth, uint16_t* target, const Src* source,
          const uint16_t* colours, const uint8_t* plane, const ClipMargins& margins) {
  // Whole members ignore the margins, so their drawn rectangle must fit inside the target as it
  // stands.
  const ClipMargins m = M == Margins::Clipped ? margins : ClipMargins{};
  // One-byte source pixels are palette indices and need the colour table; two-byte ones are
  // colours already.
  constexpr bool kIndexed = sizeof(Src) == 1;
  if (!target || !source || (kIndexed && !colours) || (P != Plane::None && !plane)) return;
  if (width <= 0 || height <= 0) return;
  constexpr int z = 1 << S;
  // Sizes round down: a width of 65 at S = 1 draws 32 pixels. A picture smaller than one step
  // draws nothing, because the range test below finds it empty.
  const int dw = width >> S;
  const int dh = height >> S;
  const int i0 = m.left > 0 ? m.left : 0;
  const int i1 = dw - (m.right > 0 ? m.right : 0);
  const int j0 = m.top > 0 ? m.top : 0;
  const int j1 = dh - (m.bottom > 0 ? m.bottom : 0);
  if (i0 >= i1 || j0 >= j1) return;

  constexpr bool kMirrored = O == Orient::Mirror || O == Orient::Turn;
  constexpr bool kUpward = O == Orient::Turn || O == Orient::Flip;
  constexpr int du = kMirrored ? -z : z;

  // The plane may be null when there is none; the reader then only stores the pointer and is not
  // advanced.
  RunReader runs(plane);
  // Run planes are counted in drawn pixels, dw to a row, so a reduced picture needs a run plane
  // made for its reduced size. Byte planes stay at source size.
  if (P == Plane::Run) runs.Skip(j0 * dw);

  for (int j = j0; j < j1; ++j) {
    // Reversed orders start at the last source row, also when reduced: height 10 at S = 1 reads
    // rows 9, 7, 5, 3, 1.
    const int v = kUpward ? height - 1 - z * j : z * j;
    const Src* srow = source + ptrdiff_t(v) * width;
    const uint8_t* prow = P == Plane::Byte ? plane + ptrdiff_t(v) * width : nullptr;
    uint16_t* trow = target + ptrdiff_t(y + j) * targetWidth + x;
    // The margins belong to the drawn side. In a mirrored picture of width 8 at S = 1 with left
    // margin 1, u starts at 7 - 2 = 5, so it is the source's right edge that is cut.
    int u = kMirrored ? width - 1 - z * i0 : z * i0;

    auto colourAt = [&](int uu) -> uint16_t {
      if constexpr (kIndexed)
        return colours[srow[uu]];
      else
        return srow[uu];
    };

    if constexpr (P == Plane::None) {
      // Whole rows can be copied only when no palette, reduction or column reversal is involved.
      // Reversed rows would still qualify, as each row itself runs forwards. The source and target
      // rows must not overlap.
      if constexpr (!kIndexed && S == 0 && !kMirrored) {
        std::memcpy(trow + i0, srow + u, size_t(i1 - i0) * 2);
      } else {
        for (int i = i0; i < i1; ++i, u += du) trow[i] = colourAt(u);
      }
    } else if constexpr (P == Plane::Byte) {
      // Colour and level are both read at u, so a byte plane follows the picture's orientation.
      for (int i = i0; i < i1; ++i, u += du) PutLevel<Shadow>(trow + i, colourAt(u), prow[u]);
    } else {
      // The runs are read in drawn order from left to right, whatever way u moves.
      runs.Skip(i0);
      int i = i0;
      while (i < i1) {
        runs.Fill();
        // A run can extend into the right margin; the part beyond i1 stays in the reader for the
        // skip at the row's end.
        int n = runs.left < i1 - i ? runs.left : i1 - i;
        runs.left -= n;
        const uint8_t level = runs.value;
        if (level == 0) {
          // Clear pixels are passed in one step, but u must move along with i or the rest of the
          // row would show the wrong source columns.
          i += n;
          u += du * n;
        } else if (Shadow && level == kLevelShadow) {
          for (; n > 0; --n, ++i, u += du) trow[i] = Halve(trow[i]);
        } else if (level >= 31) {  // levels above 31 count as opaque
          for (; n > 0; --n, ++i, u += du) trow[i] = colourAt(u);
        } else {
          const ChannelTables& bt = Gfx_BlendTable(level);  // one lookup per run
          for (; n > 0; --n, ++i, u += du) trow[i] = Gfx_ApplyBlend(bt, colourAt(u), trow[i]);
        }
      }
      // Uses up the right margin so that the next row begins at its own first run.
      runs.Skip(dw - i1);
    }
  }
}

// Short names for the macros below. St is fixed in all of them but B8W and B8C, the two that take
// an orientation.
constexpr auto W = Margins::Whole;
constexpr auto C = Margins::Clipped;
constexpr auto St = Orient::Stored;

}  // namespace

// Whole members (W) and clipped members (C, taking the margins).
#define B16W(name, S, P, SH)                                                      \
  void name(int x, int y, int w, int h, int tw, uint16_t* t, const uint16_t* s) { \
    Blit<S, St, W, uint16_t, P, SH>(x, y, w, h, tw, t, s, nullptr, nullptr, {});  \
  }
// 16-bit sources carry their own colours, so these macros pass null for the colour table.
#define B16C(name, S, P, SH)                                                                            \
  void name(int x, int y, int w, int h, int tw, uint16_t* t, const uint16_t* s, const ClipMargins& m) { \
    Blit<S, St, C, uint16_t, P, SH>(x, y, w, h, tw, t, s, nullptr, nullptr, m);                         \
  }
#define B16PW(name, S, P, SH)                                                                       \
  void name(int x, int y, int w, int h, int tw, uint16_t* t, const uint16_t* s, const uint8_t* p) { \
    Blit<S, St, W, uint16_t, P, SH>(x, y, w, h, tw, t, s, nullptr, p, {});                          \
  }
#define B16PC(name, S, P, SH)                                                                     \
  void name(int x, int y, int w, int h, int tw, uint16_t* t, const uint16_t* s, const uint8_t* p, \
            const ClipMargins& m) {                                                               \
    Blit<S, St, C, uint16_t, P, SH>(x, y, w, h, tw, t, s, nullptr, p, m);                         \
  }
// Without a plane there are no levels, so the shadow choice has no effect and is simply false.
#define B8W(name, S, O)                                                                             \
  void name(int x, int y, int w, int h, int tw, uint16_t* t, const uint8_t* s, const uint16_t* c) { \
    Blit<S, O, W, uint8_t, Plane::None, false>(x, y, w, h, tw, t, s, c, nullptr, {});               \
  }
#define B8C(name, S, O)                                                                           \
  void name(int x, int y, int w, int h, int tw, uint16_t* t, const uint8_t* s, const uint16_t* c, \
            const ClipMargins& m) {                                                               \
    Blit<S, O, C, uint8_t, Plane::None, false>(x, y, w, h, tw, t, s, c, nullptr, m);              \
  }
#define B8PW(name, S, P, SH)                                                                                          \
  void name(int x, int y, int w, int h, int tw, uint16_t* t, const uint8_t* s, const uint16_t* c, const uint8_t* p) { \
    Blit<S, St, W, uint8_t, P, SH>(x, y, w, h, tw, t, s, c, p, {});                                                   \
  }
#define B8PC(name, S, P, SH)                                                                                        \
  void name(int x, int y, int w, int h, int tw, uint16_t* t, const uint8_t* s, const uint16_t* c, const uint8_t* p, \
            const ClipMargins& m) {                                                                                 \
    Blit<S, St, C, uint8_t, P, SH>(x, y, w, h, tw, t, s, c, p, m);                                                  \
  }

// The number is the reduction shift: 0 full size, 1 every second pixel and row, 2 every fourth.
// The last flag chooses whether level 255 means shadow or plain opaque.
B16W(Gfx_Blit16, 0, Plane::None, false)
B16C(Gfx_Blit16Clip, 0, Plane::None, false)
B16PW(Gfx_Blit16Alpha, 0, Plane::Byte, false)
B16PC(Gfx_Blit16AlphaClip, 0, Plane::Byte, false)
B16PW(Gfx_Blit16Plane, 0, Plane::Run, true)
B16PC(Gfx_Blit16PlaneClip, 0, Plane::Run, true)
// The reduced 16-bit members apply the margins in both the whole and the clipped case.
B16PC(Gfx_Blit16PlaneHalf, 1, Plane::Run, true)
B16PC(Gfx_Blit16PlaneQuarter, 2, Plane::Run, true)

// Level 255 is shadow in every run-plane member the surface draws with, so a
// shadow keeps its look where its sprite meets the clip edge.
B8W(Gfx_Blit8, 0, St)
B8C(Gfx_Blit8Clip, 0, St)
B8W(Gfx_Blit8Half, 1, St)
B8W(Gfx_Blit8Quarter, 2, St)
B8C(Gfx_Blit8HalfClip, 1, St)
B8C(Gfx_Blit8QuarterClip, 2, St)
B8PW(Gfx_Blit8Plane, 0, Plane::Run, true)
B8PW(Gfx_Blit8PlaneAlt, 0, Plane::Run, false)
B8PC(Gfx_Blit8PlaneClip, 0, Plane::Run, true)
B8PW(Gfx_Blit8PlaneHalf, 1, Plane::Run, true)
B8PW(Gfx_Blit8PlaneQuarter, 2, Plane::Run, true)
B8PC(Gfx_Blit8PlaneHalfClip, 1, Plane::Run, true)
B8PC(Gfx_Blit8PlaneQuarterClip, 2, Plane::Run, true)
B8PC(Gfx_Blit8AlphaClip, 0, Plane::Byte, true)

B8W(Gfx_Blit8Mirror, 0, Orient::Mirror)
B8W(Gfx_Blit8MirrorHalf, 1, Orient::Mirror)
B8W(Gfx_Blit8MirrorQuarter, 2, Orient::Mirror)
B8C(Gfx_Blit8MirrorClip, 0, Orient::Mirror)
B8C(Gfx_Blit8MirrorHalfClip, 1, Orient::Mirror)
B8C(Gfx_Blit8MirrorQuarterClip, 2, Orient::Mirror)
B8W(Gfx_Blit8Turn, 0, Orient::Turn)
B8W(Gfx_Blit8TurnHalf, 1, Orient::Turn)
B8W(Gfx_Blit8TurnQuarter, 2, Orient::Turn)
B8C(Gfx_Blit8TurnClip, 0, Orient::Turn)
B8C(Gfx_Blit8TurnHalfClip, 1, Orient::Turn)
B8C(Gfx_Blit8TurnQuarterClip, 2, Orient::Turn)
B8W(Gfx_Blit8Flip, 0, Orient::Flip)
B8W(Gfx_Blit8FlipHalf, 1, Orient::Flip)
B8W(Gfx_Blit8FlipQuarter, 2, Orient::Flip)
B8C(Gfx_Blit8FlipClip, 0, Orient::Flip)
B8C(Gfx_Blit8FlipHalfClip, 1, Orient::Flip)
B8C(Gfx_Blit8FlipQuarterClip, 2, Orient::Flip)
