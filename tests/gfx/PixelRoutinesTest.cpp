// Pixel routines against a plain per-pixel reference.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "gfx/PixelFormat.h"
#include "gfx/PixelRoutines.h"

namespace {

// Sets the depth before restarting the sprite library, so the restart sees the new layout. On
// leaving it goes to 16 bits, not to whatever depth was active before.
struct Depth {
  explicit Depth(int d) {
    PixelFormat_SetDepth(d);
    SpriteLib_Start();
  }
  ~Depth() {
    PixelFormat_SetDepth(16);
    SpriteLib_Start();
  }
};

// Halves all three channels at once. The shift pushes a channel's low bit into the top of the one
// below, and the mask removes it: 0x0020 >> 1 is 0x0010, blue's top bit, which becomes 0. The mask
// is read at call time, so the wanted depth must already be set.
uint16_t Halve(uint16_t p) { return uint16_t((p >> 1) & g_ShiftMask16[0]); }

TEST(PixelRects, HalveAndBlendValues) {
  Depth d(16);
  EXPECT_EQ(Halve(0xFFFF), 0x7BEF);
  std::vector<uint16_t> buf(12, 0xFFFF);
  // With a last argument of 1 the fill halves what is there and the colour 0 is not written. Pixel
  // (1, 1) at a row length of 4 is buf[5].
  Gfx_FillRect16(1, 1, 2, 2, 4, buf.data(), 0, 1);
  EXPECT_EQ(buf[5], 0x7BEF);
  EXPECT_EQ(buf[0], 0xFFFF);
  uint16_t px = 0x001F;
  Gfx_BlendRow16(&px, 1, 0xF800);
  // Both sides are halved and added: 0x001F gives 0x000F, 0xF800 gives 0x7800, and the sum is
  // 0x780F.
  EXPECT_EQ(px, 0x780F);
  std::vector<uint16_t> row(5, 0xFFFF);
  Gfx_BlendRow16(row.data(), 4, 0);
  EXPECT_EQ(row[3], 0x7BEF);
  EXPECT_EQ(row[4], 0xFFFF);
  // An odd and an even count, with the value 1 kept beyond the end, catch a routine that handles
  // pixels in pairs and gets the leftover one wrong.
  for (int count : {3, 4}) {
    std::vector<uint16_t> src(6, 0xFFFF), dst(6, 1);
    Gfx_HalveColours16(dst.data(), src.data(), 0, count);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(dst[i], i < count ? 0x7BEF : 1);
  }
}

TEST(PixelRects, CopyMoveAndFill) {
  std::vector<uint16_t> src(36), dst(36, 0);
  for (int i = 0; i < 36; ++i) src[i] = uint16_t(i + 100);
  Gfx_CopyRect16(1, 2, 3, 0, 2, 3, 6, src.data(), 6, dst.data());
  for (int j = 0; j < 6; ++j)
    for (int i = 0; i < 6; ++i) {
      // The 2 x 3 block moves from (1, 2) to (3, 0), so the source column is i - 2 and the row j +
      // 2. Target (3, 0) must hold src[13], which is 113. Everything outside stays 0.
      const bool in = i >= 3 && i < 5 && j < 3;
      EXPECT_EQ(dst[j * 6 + i], in ? src[(j + 2) * 6 + (i - 2)] : 0) << i << "," << j;
    }
  // Overlapping moves inside one buffer, in each order that keeps them right.
  for (int mode : {0, 1, 2, 3}) {
    std::vector<uint16_t> b(src);
    // Bit 0 of the mode goes with a target to the right of the source, bit 1 with one below it.
    // Source and target share a 2 x 2 area, so a move right has to start from the right-hand
    // columns, and a move down from the bottom rows, or pixels are overwritten before they are
    // read.
    const bool down = mode >= 2, left = mode == 1 || mode == 3;
    const int sx = 1, sy = 1, tx = left ? 2 : 0, ty = down ? 2 : 0;
    Gfx_MoveRect16(sx, sy, tx, ty, 3, 3, 6, b.data(), 6, b.data(), mode);
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) EXPECT_EQ(b[(ty + j) * 6 + tx + i], src[(sy + j) * 6 + sx + i]) << mode;
  }
  std::vector<uint16_t> f(16, 0);
  // A width of 0 writes nothing, even with a height of 4.
  Gfx_FillRect16(0, 0, 0, 4, 4, f.data(), 5, 0);
  EXPECT_EQ(f[0], 0);
  Gfx_FillRect16(1, 1, 2, 2, 4, f.data(), 5, 0);
  EXPECT_EQ(f[5], 5);
  EXPECT_EQ(f[10], 5);
  EXPECT_EQ(f[11], 0);
}

TEST(PixelRects, LightAndRepack) {
  for (int depth : {16, 15}) {
    Depth d(depth);
    uint16_t white = g_PixelFormat.white, out = 1;
    Gfx_LightColours16(&out, &white, 31, 1);
    EXPECT_EQ(out, white);
    Gfx_LightColours16(&out, &white, 0, 1);
    EXPECT_EQ(out, 0);
    // The input is 5-6-5 at both depths: full red and full blue stay 0xF81F at 16 bits and become
    // 0x7C1F at 15, where red sits one bit lower.
    const uint16_t p = 0xF81F;
    uint16_t r = 0;
    Gfx_RepackPixels16(&r, &p, 0, 1);
    EXPECT_EQ(r, depth == 16 ? 0xF81F : 0x7C1F);
  }
}

TEST(PixelRects, BlendLevelsFollowTheirFormula) {
  for (int depth : {16, 15}) {
    Depth d(depth);
    const int rs = g_PixelFormat.redShift, gm = g_PixelFormat.greenMask;
    std::mt19937 rng(depth);
    // Only levels 1 to 30 mix the two colours. From 31 up the source is taken as it is, which the
    // checks after the loop cover.
    for (int level = 1; level <= 30; ++level) {
      const uint16_t s = uint16_t(rng()) & g_PixelFormat.white;
      const uint16_t t = uint16_t(rng()) & g_PixelFormat.white;
      // Per channel at full width: source + (31 - level)/31 of the target, saturating.
      auto channel = [&](int shift, int mask) {
        // Multiplying before dividing keeps the integer result from collapsing to 0: target 10 at
        // level 16 gives 10 * 15 / 31 = 4. The sum can exceed the channel: source 20 plus target
        // 31 at level 10 is 20 + 21 = 41, cut to 31.
        const int v = ((s >> shift) & mask) + ((t >> shift) & mask) * (31 - level) / 31;
        return std::min(v, mask) << shift;
      };
      const uint16_t want = uint16_t(channel(0, 31) | channel(5, gm) | channel(rs, 31));
      EXPECT_EQ(Gfx_BlendPixel(s, t, level), want) << depth << " level " << level;
    }
    // Red's lowest bit counts on 5-5-5 as on 5-6-5.
    EXPECT_EQ(Gfx_BlendPixel(0, uint16_t(31 << rs), 1), 30 << rs) << depth;
    // White over white saturates instead of carrying into the next channel.
    EXPECT_EQ(Gfx_BlendPixel(g_PixelFormat.white, g_PixelFormat.white, 16), g_PixelFormat.white) << depth;
    // Levels above 30 are opaque, never a table read.
    EXPECT_EQ(Gfx_BlendPixel(0x1234, 0xFFFF, 31), 0x1234);
    EXPECT_EQ(Gfx_BlendPixel(0x1234, 0xFFFF, 200), 0x1234);
    // 255 is plain opaque here. Its meaning as a shadow belongs to the blitters, which must test
    // for it before they blend.
    EXPECT_EQ(Gfx_BlendPixel(0x1234, 0xFFFF, 255), 0x1234);
  }
}

TEST(PixelRects, FullLightGivesEveryColourBack) {
  for (int depth : {16, 15}) {
    Depth d(depth);
    // The counter is 32 bits wide because white is 0xFFFF at 16 bits, and a 16-bit counter would
    // wrap without ever passing it. The step of 7 is odd, so the low bits keep varying.
    for (uint32_t p = 0; p <= g_PixelFormat.white; p += 7) {
      const uint16_t in = uint16_t(p);
      uint16_t out = 0;
      Gfx_LightColours16(&out, &in, 31, 1);
      ASSERT_EQ(out, in) << depth;
    }
    // Red's lowest bit alone is 2048 or 1024, neither a multiple of 7, so the loop above steps
    // over it.
    const uint16_t red1 = uint16_t(1 << g_PixelFormat.redShift);
    uint16_t out = 0;
    Gfx_LightColours16(&out, &red1, 31, 1);
    EXPECT_EQ(out, red1) << depth;
  }
}

TEST(ShadeCopy, WhiteThroughEveryStep) {
  Depth d(16);
  const uint16_t shade[] = {0x1111, 0x7BEF, 0x8450, 0x94D2, 0xBDB7, 0xC618, 0xDEBB, 0xE71C, 0xF79E, 0xFFFF};
  const uint16_t dark[] = {0x1111, 0x0000, 0x0000, 0x18E3, 0x18E3, 0x39E7, 0x39E7, 0x630C, 0x630C, 0x7BEF};
  std::vector<uint8_t> pairs;
  // Each pair is a run length and a step, so pixel s of the row gets step s. Step 0 leaves the
  // target alone, which is why both tables start with the 0x1111 the target is filled with.
  for (int s = 0; s < 10; ++s) pairs.insert(pairs.end(), {1, uint8_t(s)});
  std::vector<uint16_t> src(10, 0xFFFF);
  for (int dk = 0; dk < 2; ++dk) {
    std::vector<uint16_t> dst(10, 0x1111);
    (dk ? Gfx_DarkCopy16 : Gfx_ShadeCopy16)(0, 0, 0, 0, 10, 1, 10, src.data(), 10, dst.data(), pairs.data());
    for (int s = 0; s < 10; ++s) EXPECT_EQ(dst[s], dk ? dark[s] : shade[s]) << "step " << s;
    std::vector<uint16_t> clip(10, 0x1111);
    (dk ? Gfx_DarkCopyClip16 : Gfx_ShadeCopyClip16)(0, 0, 0, 0, 10, 1, 10, src.data(), 10, clip.data(), pairs.data(),
                                                    {2, 0, 3, 0});
    // Margins of 2 on the left and 3 on the right of 10 leave columns 2 to 6. The skipped runs
    // still have to be counted off, or column 2 would get step 0 instead of step 2.
    for (int s = 0; s < 10; ++s) EXPECT_EQ(clip[s], (s >= 2 && s < 7) ? (dk ? dark[s] : shade[s]) : 0x1111);
  }
}

TEST(RunCopy, MaskedCopyExpandAndRuns) {
  Depth d(16);
  std::vector<uint16_t> src(8, 0xAAAA), dst(8, 0);
  // Three pixels at level 16, three at 15 and two at 31. The copy takes 16 and above and leaves 15
  // alone; the left margin of 1 then removes pixel 0. The target is passed before the source, the
  // reverse of Gfx_CopyRect16.
  const uint8_t plane[] = {3, 16, 3, 15, 2, 31};
  Gfx_MaskedCopy16(0, 0, 0, 0, 8, 1, 8, dst.data(), src.data(), plane, {1, 0, 0, 0});
  const uint16_t want[] = {0, 0xAAAA, 0xAAAA, 0, 0, 0, 0xAAAA, 0xAAAA};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(dst[i], want[i]) << i;

  uint16_t colours[256];
  for (int i = 0; i < 256; ++i) colours[i] = uint16_t(i * 3);
  const uint8_t pix[] = {1, 2, 3, 4, 5};
  // Two pixels at level 0 take the fill value 0xBEEF, the run of length 0 has no effect, and three
  // pixels are looked up. The source advances through the level 0 run as well, so out[2] comes
  // from index 3 (3 * 3 = 9) and out[4] from index 5 (15).
  const uint8_t runs[] = {2, 0, 0, 9, 3, 31};
  uint16_t out[5] = {};
  Gfx_ExpandPlane8To16(pix, out, 5, 0xBEEF, colours, runs);
  EXPECT_EQ(out[0], 0xBEEF);
  EXPECT_EQ(out[1], 0xBEEF);
  EXPECT_EQ(out[2], 9);
  EXPECT_EQ(out[4], 15);

  uint16_t target[8] = {7, 7, 7, 7, 7, 7, 7, 7};
  // Here the second byte of a pair is a colour index, not a level. Since colours[0] is 0, a target
  // still holding 7 proves that index 0 was skipped and not drawn.
  const uint8_t pal[] = {2, 0, 2, 1};  // colour 0 passes over
  colours[1] = 0xF800;
  Gfx_BlitRunsPal16(0, 0, 4, 1, 8, target, pal, colours);
  EXPECT_EQ(target[0], 7);
  EXPECT_EQ(target[2], 0xF800);
  EXPECT_EQ(target[4], 7);
}

// ---- sprite blitters ----

enum Orient { kStored, kMirror, kTurn, kFlip };
// kByte holds one level per source pixel and is read at source coordinates. kRun holds (count,
// level) pairs for the pixels actually drawn, so a half-size member needs a plane packed at half
// size.
enum PlaneKind { kNone, kByte, kRun };

// One blitter with the traits that Reference needs to predict its output. The shift is the size
// reduction (1 for half, 2 for quarter), shadow says whether level 255 halves the target or counts
// as opaque, and indexed says whether source bytes go through the colour table. The call gives
// every signature the same argument list.
struct Member {
  const char* name;
  int shift;
  Orient orient;
  bool clipped;
  PlaneKind plane;
  bool shadow;
  bool indexed;
  std::function<void(int, int, int, int, int, uint16_t*, const void*, const uint16_t*, const uint8_t*,
                     const ClipMargins&)>
      call;
};

// Clipped members take the margins as their last argument; whole ones do not.
template <typename F, typename... A>
void Call(F f, const ClipMargins& m, A... a) {
  // The branch not chosen is never instantiated, which is what lets one template serve both
  // signatures: passing margins to a whole member, or leaving them out for a clipped one, would
  // not compile.
  if constexpr (std::is_invocable_v<F, A..., const ClipMargins&>)
    f(a..., m);
  else
    f(a...);
}

// Wraps a blitter with 16-bit source pixels and no plane. The unnamed parameters are the colour
// table and plane, which it ignores. The untyped source pointer is cast back here, so the indexed
// flag must agree with the cast, because the caller picks the source buffer by that flag.
#define M16(f, s, c, p, sh)                                                                                   \
  Member {                                                                                                    \
#f, s, kStored, c, p, sh, false,                                                                          \
        [](int x, int y, int w, int h, int tw, uint16_t* t, const void* src, const uint16_t*, const uint8_t*, \
           const ClipMargins& m) { Call(f, m, x, y, w, h, tw, t, static_cast<const uint16_t*>(src)); }        \
  }
#define M16P(f, s, c, p, sh)                                                                                     \
  Member {                                                                                                       \
#f, s, kStored, c, p, sh, false,                                                                             \
        [](int x, int y, int w, int h, int tw, uint16_t* t, const void* src, const uint16_t*, const uint8_t* pl, \
           const ClipMargins& m) { Call(f, m, x, y, w, h, tw, t, static_cast<const uint16_t*>(src), pl); }       \
  }
#define M8(f, s, o, c)                                                                                            \
  Member {                                                                                                        \
#f, s, o, c, kNone, false, true,                                                                              \
        [](int x, int y, int w, int h, int tw, uint16_t* t, const void* src, const uint16_t* col, const uint8_t*, \
           const ClipMargins& m) { Call(f, m, x, y, w, h, tw, t, static_cast<const uint8_t*>(src), col); }        \
  }
#define M8P(f, s, c, p, sh)                                                                                          \
  Member {                                                                                                           \
#f, s, kStored, c, p, sh, true,                                                                                  \
        [](int x, int y, int w, int h, int tw, uint16_t* t, const void* src, const uint16_t* col, const uint8_t* pl, \
           const ClipMargins& m) { Call(f, m, x, y, w, h, tw, t, static_cast<const uint8_t*>(src), col, pl); }       \
  }

std::vector<Member> Members() {
  // Traits follow behaviour, not names: Gfx_Blit16PlaneHalf and Gfx_Blit16PlaneQuarter take
  // margins though their names lack Clip, and Gfx_Blit8PlaneAlt is the one run-plane member that
  // treats 255 as opaque. A wrong trait makes the reference predict the wrong picture.
  return {
      M16(Gfx_Blit16, 0, false, kNone, false),
      M16(Gfx_Blit16Clip, 0, true, kNone, false),
      M16P(Gfx_Blit16Alpha, 0, false, kByte, false),
      M16P(Gfx_Blit16AlphaClip, 0, true, kByte, false),
      M16P(Gfx_Blit16Plane, 0, false, kRun, true),
      M16P(Gfx_Blit16PlaneClip, 0, true, kRun, true),
      M16P(Gfx_Blit16PlaneHalf, 1, true, kRun, true),
      M16P(Gfx_Blit16PlaneQuarter, 2, true, kRun, true),
      M8(Gfx_Blit8, 0, kStored, false),
      M8(Gfx_Blit8Clip, 0, kStored, true),
      M8(Gfx_Blit8Half, 1, kStored, false),
      M8(Gfx_Blit8Quarter, 2, kStored, false),
      M8(Gfx_Blit8HalfClip, 1, kStored, true),
      M8(Gfx_Blit8QuarterClip, 2, kStored, true),
      M8P(Gfx_Blit8Plane, 0, false, kRun, true),
      M8P(Gfx_Blit8PlaneAlt, 0, false, kRun, false),
      M8P(Gfx_Blit8PlaneClip, 0, true, kRun, true),
      M8P(Gfx_Blit8PlaneHalf, 1, false, kRun, true),
      M8P(Gfx_Blit8PlaneQuarter, 2, false, kRun, true),
      M8P(Gfx_Blit8PlaneHalfClip, 1, true, kRun, true),
      M8P(Gfx_Blit8PlaneQuarterClip, 2, true, kRun, true),
      M8P(Gfx_Blit8AlphaClip, 0, true, kByte, true),
      M8(Gfx_Blit8Mirror, 0, kMirror, false),
      M8(Gfx_Blit8MirrorHalf, 1, kMirror, false),
      M8(Gfx_Blit8MirrorQuarter, 2, kMirror, false),
      M8(Gfx_Blit8MirrorClip, 0, kMirror, true),
      M8(Gfx_Blit8MirrorHalfClip, 1, kMirror, true),
      M8(Gfx_Blit8MirrorQuarterClip, 2, kMirror, true),
      M8(Gfx_Blit8Turn, 0, kTurn, false),
      M8(Gfx_Blit8TurnHalf, 1, kTurn, false),
      M8(Gfx_Blit8TurnQuarter, 2, kTurn, false),
      M8(Gfx_Blit8TurnClip, 0, kTurn, true),
      M8(Gfx_Blit8TurnHalfClip, 1, kTurn, true),
      M8(Gfx_Blit8TurnQuarterClip, 2, kTurn, true),
      M8(Gfx_Blit8Flip, 0, kFlip, false),
      M8(Gfx_Blit8FlipHalf, 1, kFlip, false),
      M8(Gfx_Blit8FlipQuarter, 2, kFlip, false),
      M8(Gfx_Blit8FlipClip, 0, kFlip, true),
      M8(Gfx_Blit8FlipHalfClip, 1, kFlip, true),
      M8(Gfx_Blit8FlipQuarterClip, 2, kFlip, true),
  };
}

// Run plane for a dw x dh grid of levels: rows packed separately, runs of at most 255.
std::vector<uint8_t> PackRows(const std::vector<uint8_t>& levels, int dw, int dh) {
  std::vector<uint8_t> out;
  for (int j = 0; j < dh; ++j) {
    int i = 0;
    while (i < dw) {
      // A row of 0, 0, 31 becomes the bytes 2, 0, 1, 31. A run of equal levels ends at the row's
      // end even if the next row starts with the same level, and no run has length 0.
      const uint8_t v = levels[j * dw + i];
      int n = 1;
      while (i + n < dw && n < 255 && levels[j * dw + i + n] == v) ++n;
      out.push_back(uint8_t(n));
      out.push_back(v);
      i += n;
    }
  }
  return out;
}

void Reference(const Member& m, int x, int y, int w, int h, int tw, std::vector<uint16_t>& target,
               const std::vector<uint16_t>& src16, const std::vector<uint8_t>& src8, const uint16_t* colours,
               const std::vector<uint8_t>& byteLevels, const std::vector<uint8_t>& drawnLevels, ClipMargins mg) {
  // Sizes are cut, not rounded: a 9 x 10 source is drawn as 4 x 5 at half size and 2 x 2 at
  // quarter size. Margins count drawn pixels, not source pixels.
  const int z = 1 << m.shift, dw = w >> m.shift, dh = h >> m.shift;
  // Whole members are run with every margin set too, and must draw the full picture each time.
  if (!m.clipped) mg = {};
  for (int j = mg.top; j < dh - mg.bottom; ++j)
    for (int i = mg.left; i < dw - mg.right; ++i) {
      int u = z * i, v = z * j;
      // Mirroring starts from the last source column, not the last one a stored copy would use. At
      // half size and width 9 the columns are 8, 6, 4, 2, while a stored copy reads 0, 2, 4, 6.
      // kTurn reverses both axes, kFlip only the rows.
      if (m.orient == kMirror || m.orient == kTurn) u = w - 1 - z * i;
      if (m.orient == kTurn || m.orient == kFlip) v = h - 1 - z * j;
      const uint16_t c = m.indexed ? colours[src8[v * w + u]] : src16[v * w + u];
      uint16_t& t = target[(y + j) * tw + x + i];
      int level = 31;
      if (m.plane == kByte) level = byteLevels[v * w + u];
      if (m.plane == kRun) level = drawnLevels[j * dw + i];
      if (level == 0) continue;
      // The shadow test has to come before the opaque one, since 255 also satisfies level >= 31.
      // Without a plane the level stays at 31 and the colour is simply written.
      if (level == 255 && m.shadow)
        t = Halve(t);
      else if (level >= 31)
        t = c;
      else
        t = Gfx_BlendPixel(c, t, level);
    }
}

TEST(SpriteBlit, EveryMemberMatchesThePlainReference) {
  // A width of 9 and a height of 10 leave a remainder when quartered. Placed at (3, 2), the
  // picture ends at column 12 of 16 and row 12 of 14, so there is a border on all sides in which
  // stray writes show up.
  const int w = 9, h = 10, tw = 16, th = 14;
  const ClipMargins marginSets[] = {{0, 0, 0, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0},
                                    {0, 0, 0, 1}, {1, 1, 1, 1}, {2, 1, 0, 3}, {5, 0, 5, 0}};
  // Three of the eight entries are 31, so that opaque runs longer than one pixel are common. The
  // rest cover skipping, the shadow and three blends. The draws use % 8, so the count must match.
  const uint8_t levelChoices[] = {0, 31, 31, 31, 255, 7, 16, 30};
  for (int depth : {16, 15}) {
    Depth d(depth);
    // The seed makes failures repeatable. All members share the generator, so adding one to the
    // list changes the data for those after it.
    std::mt19937 rng(depth);
    uint16_t colours[256];
    for (auto& c : colours) c = uint16_t(rng()) & g_PixelFormat.white;
    std::vector<uint16_t> src16(w * h);
    std::vector<uint8_t> src8(w * h), byteLevels(w * h);
    for (int k = 0; k < w * h; ++k) {
      src16[k] = uint16_t(rng()) & g_PixelFormat.white;
      src8[k] = uint8_t(rng());
      byteLevels[k] = levelChoices[rng() % 8];
    }
    for (const Member& m : Members()) {
      const int dw = w >> m.shift, dh = h >> m.shift;
      std::vector<uint8_t> drawn(dw * dh);
      for (auto& l : drawn) l = levelChoices[rng() % 8];
      const std::vector<uint8_t> runs = PackRows(drawn, dw, dh);
      for (const ClipMargins& mg : marginSets) {
        std::vector<uint16_t> base(tw * th);
        for (auto& p : base) p = uint16_t(rng()) & g_PixelFormat.white;
        // Both copies start from the same random background, because skipped, halved and blended
        // pixels depend on what the target held.
        std::vector<uint16_t> got(base), want(base);
        // The width and height passed are those of the source, even for the reduced members.
        // Members without a plane are handed the runs and ignore them.
        m.call(3, 2, w, h, tw, got.data(), m.indexed ? static_cast<const void*>(src8.data()) : src16.data(), colours,
               m.plane == kByte ? byteLevels.data() : runs.data(), mg);
        Reference(m, 3, 2, w, h, tw, want, src16, src8, colours, byteLevels, drawn, mg);
        const std::string what = std::string(m.name) + " depth " + std::to_string(depth) + " margins " +
                                 std::to_string(mg.left) + std::to_string(mg.top) + std::to_string(mg.right) +
                                 std::to_string(mg.bottom);
        // Comparing whole buffers checks the border as well as the picture. The first mismatch
        // ends the test, and the Depth destructor still restores 16 bits.
        ASSERT_EQ(got, want) << what;
      }
    }
  }
}

TEST(SpriteBlit, HalfSizeOrientationsOfTheIndexPicture) {
  uint16_t colours[256];
  // Each colour equals its index, so the target shows which source byte was read. In hex the
  // digits are row and column: 0x75 is row 7, column 5.
  for (int i = 0; i < 256; ++i) colours[i] = uint16_t(i);
  std::vector<uint8_t> pic(64);
  for (int v = 0; v < 8; ++v)
    for (int u = 0; u < 8; ++u) pic[v * 8 + u] = uint8_t(16 * v + u);
  using Fn = void (*)(int, int, int, int, int, uint16_t*, const uint8_t*, const uint16_t*);
  struct Case {
    Fn fn;
    uint16_t row0[4], row1[4];
  };
  for (const Case& c : {Case{Gfx_Blit8Half, {0x00, 0x02, 0x04, 0x06}, {0x20, 0x22, 0x24, 0x26}},
                        Case{Gfx_Blit8MirrorHalf, {0x07, 0x05, 0x03, 0x01}, {0x27, 0x25, 0x23, 0x21}},
                        Case{Gfx_Blit8TurnHalf, {0x77, 0x75, 0x73, 0x71}, {0x57, 0x55, 0x53, 0x51}},
                        Case{Gfx_Blit8FlipHalf, {0x70, 0x72, 0x74, 0x76}, {0x50, 0x52, 0x54, 0x56}}}) {
    std::vector<uint16_t> t(16, 0xFFFF);
    c.fn(0, 0, 8, 8, 4, t.data(), pic.data(), colours);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(t[i], c.row0[i]);
      EXPECT_EQ(t[4 + i], c.row1[i]);
    }
  }
  std::vector<uint8_t> wide(9 * 8);
  for (int v = 0; v < 8; ++v)
    for (int u = 0; u < 9; ++u) wide[v * 9 + u] = uint8_t(16 * v + u);
  std::vector<uint16_t> t(16, 0);
  // With an odd width the mirrored copy starts at column 8 and ends at column 2; column 0 is never
  // read. Target row 1 comes from source row 2, hence 0x28.
  Gfx_Blit8MirrorHalf(0, 0, 9, 8, 4, t.data(), wide.data(), colours);
  EXPECT_EQ(t[0], 0x08);
  EXPECT_EQ(t[3], 0x02);
  EXPECT_EQ(t[4], 0x28);
  EXPECT_EQ(t[7], 0x22);
}

TEST(SpriteBlit, ShadowRunAndNullAddresses) {
  Depth d(16);
  std::vector<uint16_t> t(8, 0xFFFF);
  std::vector<uint16_t> src(8, 0x1234);
  // Seven shadow pixels turn white into 0x7BEF and the source colour 0x1234 must not appear. The
  // last pixel has level 0 and stays white.
  const uint8_t plane[] = {7, 255, 1, 0};
  Gfx_Blit16Plane(0, 0, 8, 1, 8, t.data(), src.data(), plane);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(t[i], 0x7BEF);
  EXPECT_EQ(t[7], 0xFFFF);
  // Skipped pixels at both ends check that the source advances with the target and that drawing
  // stops after the six opaque pixels.
  const uint8_t edge[] = {1, 0, 6, 31, 1, 0};
  std::vector<uint16_t> t2(8, 1);
  Gfx_Blit16Plane(0, 0, 8, 1, 8, t2.data(), src.data(), edge);
  EXPECT_EQ(t2[0], 1);
  EXPECT_EQ(t2[1], 0x1234);
  EXPECT_EQ(t2[6], 0x1234);
  EXPECT_EQ(t2[7], 1);
  Gfx_Blit16Clip(0, 0, 8, 1, 8, nullptr, src.data(), {1, 1, 1, 1});  // no target: nothing
}

}  // namespace
