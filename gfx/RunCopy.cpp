// Routines that copy through run planes: the key-colour expander, run
// pictures, the masked copy and the shaded copies.
#include "gfx/PixelFormat.h"
#include "gfx/PixelRoutines.h"
#include "gfx/RunReader.h"

// Treats the picture as one stream of pixelCount pixels with no notion of rows. The plane decides
// what each target pixel gets: the key at level 0, the palette colour from level 31 up, and a mix
// in between.
void Gfx_ExpandPlane8To16(const uint8_t* source, uint16_t* target, int pixelCount, uint16_t key,
                          const uint16_t* colours, const uint8_t* plane) {
  if (!source || !target || !colours || !plane) return;
  RunReader runs(plane);
  int done = 0;
  while (done < pixelCount) {
    runs.Fill();
    // A run may reach past the last pixel, so only the part that still fits is taken.
    const int n = runs.left < pixelCount - done ? runs.left : pixelCount - done;
    runs.left -= n;
    const uint8_t level = runs.value;
    if (level == 0) {
      for (int k = 0; k < n; ++k) target[done + k] = key;
    } else if (level >= 31) {
      for (int k = 0; k < n; ++k) target[done + k] = colours[source[done + k]];
    } else {
      // The mix reads the target's old pixel, so the target must already hold a background
      // wherever the plane has levels 1 to 30.
      for (int k = 0; k < n; ++k) target[done + k] = Gfx_BlendPixel(colours[source[done + k]], target[done + k], level);
    }
    done += n;
  }
}

// Here the run values are the picture itself, as palette indices. One reader serves all rows, so
// the runs must add up to width pixels a row. Nothing is clipped: the whole rectangle has to lie
// inside the target.
void Gfx_BlitRunsPal16(int x, int y, int width, int height, int targetWidth, uint16_t* target, const uint8_t* runs,
                       const uint16_t* colours) {
  if (!target || !runs || !colours || width <= 0) return;
  RunReader r(runs);
  for (int j = 0; j < height; ++j) {
    uint16_t* t = target + ptrdiff_t(y + j) * targetWidth + x;
    int i = 0;
    while (i < width) {
      r.Fill();
      const int n = r.left < width - i ? r.left : width - i;
      r.left -= n;
      const uint16_t colour = colours[r.value];
      // The test is on the looked-up colour, not on the index: any index whose colour is 0 leaves
      // the target as it was.
      if (colour != 0)
        for (int k = 0; k < n; ++k) t[i + k] = colour;
      i += n;
    }
  }
}

namespace {

// Walks a width x height rectangle of a run plane with the clip margins,
// calling fn(row, firstColumn, count, value) for each visible run piece.
template <typename Fn>
void WalkClipped(int width, int height, const uint8_t* plane, const ClipMargins& m, Fn fn) {
  if (!plane || width <= 0 || height <= 0) return;
  // Negative margins count as 0. With width 10, left 2 and right 3, columns 2 to 6 are visible.
  const int i0 = m.left > 0 ? m.left : 0, i1 = width - (m.right > 0 ? m.right : 0);
  const int j0 = m.top > 0 ? m.top : 0, j1 = height - (m.bottom > 0 ? m.bottom : 0);
  if (i0 >= i1 || j0 >= j1) return;
  RunReader r(plane);
  // Runs have no row index, so the rows above the visible part must be read through to find the
  // first visible one.
  r.Skip(j0 * width);
  for (int j = j0; j < j1; ++j) {
    r.Skip(i0);
    int i = i0;
    while (i < i1) {
      r.Fill();
      const int n = r.left < i1 - i ? r.left : i1 - i;
      r.left -= n;
      fn(j, i, n, r.value);
      i += n;
    }
    // Each row must use up exactly width pixels. In the example above that is 2 skipped, 5 visited
    // and 3 skipped; without this last skip the next row would start 3 pixels early.
    r.Skip(width - i1);
  }
}

// Mask k belongs to a right shift by k + 1: it drops the bits that a shift pushes from one colour
// channel into its neighbour.
inline uint16_t M(int k) { return g_ShiftMask16[k]; }

// Scales all channels at once by sums of masked shifts. Steps 1 to 8 run from 8/16 to 15/16 of the
// source in sixteenths; other values return it unchanged. Each shifted term rounds down by itself,
// so small channel values can differ from the exact fraction.
inline uint16_t ShadeStep(uint16_t s, int step) {
  const uint16_t h = uint16_t((s >> 1) & M(0));
  switch (step) {
    case 1:
      return h;
    case 2:
      return uint16_t(h + ((s >> 4) & M(3)));
    case 3:
      return uint16_t(h + ((s >> 3) & M(2)));
    case 4: {
      const uint16_t q = uint16_t((s >> 2) & M(1));
      // 1 - 1/4 - 1/16 = 11/16: a channel of 16 gives 16 - 4 - 1 = 11.
      return uint16_t(s - q - ((q >> 2) & M(1)));
    }
    case 5:
      return uint16_t(s - ((s >> 2) & M(1)));
    case 6: {
      const uint16_t e = uint16_t((s >> 3) & M(2));
      return uint16_t(s - e - ((e >> 1) & M(0)));
    }
    case 7:
      return uint16_t(s - ((s >> 3) & M(2)));
    case 8:
      return uint16_t(s - ((s >> 4) & M(3)));
    default:
      return s;
  }
}

// The darker scale, in pairs of steps: 0, 1/8, 1/4 and 3/8 of the source, then 1/2 for steps above
// 8. A channel of 16 becomes 0, 2, 4, 6 or 8.
inline uint16_t DarkStep(uint16_t s, int step) {
  switch (step) {
    case 1:
    case 2:
      return 0;
    case 3:
    case 4:
      return uint16_t((s >> 3) & M(2));
    case 5:
    case 6:
      return uint16_t((s >> 2) & M(1));
    case 7:
    case 8:
      return uint16_t(((s >> 1) & M(0)) - ((s >> 3) & M(2)));
    default:
      return uint16_t((s >> 1) & M(0));
  }
}

template <bool Dark>
void ShadeRuns(int width, int height, const uint16_t* s, int sw, uint16_t* t, int tw, const uint8_t* pairs) {
  RunReader r(pairs);
  for (int j = 0; j < height; ++j) {
    int i = 0;
    while (i < width) {
      r.Fill();
      const int n = r.left < width - i ? r.left : width - i;
      r.left -= n;
      const int step = r.value;
      // Step 0 leaves the target pixel alone; it does not copy the source.
      if (step != 0)
        for (int k = i; k < i + n; ++k) t[k] = Dark ? DarkStep(s[k], step) : ShadeStep(s[k], step);
      i += n;
    }
    s += sw;
    t += tw;
  }
}

template <bool Dark>
void ShadeRunsClip(int sx, int sy, int width, int height, int sw, const uint16_t* source, uint16_t* target,
                   const uint8_t* pairs, const ClipMargins& margins) {
  if (!source || !target) return;
  // One offset, built from sx, sy and the source's row width, serves both pictures, so they must
  // share the same layout and position.
  const ptrdiff_t base = ptrdiff_t(sy) * sw + sx;
  WalkClipped(width, height, pairs, margins, [&](int j, int i, int n, uint8_t step) {
    if (step == 0) return;
    const ptrdiff_t at = base + ptrdiff_t(j) * sw + i;
    for (int k = 0; k < n; ++k)
      target[at + k] = Dark ? DarkStep(source[at + k], step) : ShadeStep(source[at + k], step);
  });
}

}  // namespace

void Gfx_MaskedCopy16(int sx, int sy, int tx, int ty, int width, int height, int bufferWidth, uint16_t* target,
                      const uint16_t* source, const uint8_t* plane, const ClipMargins& margins) {
  if (!source || !target) return;
  WalkClipped(width, height, plane, margins, [&](int j, int i, int n, uint8_t level) {
    // The plane works as a yes-or-no mask here: levels up to 15 are skipped, 16 and above copy the
    // pixel whole, without blending.
    if (level <= 15) return;
    const uint16_t* s = source + ptrdiff_t(sy + j) * bufferWidth + sx + i;
    uint16_t* t = target + ptrdiff_t(ty + j) * bufferWidth + tx + i;
    for (int k = 0; k < n; ++k) t[k] = s[k];
  });
}

void Gfx_ShadeCopy16(int sx, int sy, int tx, int ty, int width, int height, int sourceWidth, const uint16_t* source,
                     int targetWidth, uint16_t* target, const uint8_t* pairs) {
  if (!source || !target || !pairs || width <= 0 || height <= 0) return;
  // Only the start offsets are worked out here; ShadeRuns then steps each picture by its own row
  // width. With sy 2, sourceWidth 640 and sx 5 the source starts at pixel 1285.
  ShadeRuns<false>(width, height, source + ptrdiff_t(sy) * sourceWidth + sx, sourceWidth,
                   target + ptrdiff_t(ty) * targetWidth + tx, targetWidth, pairs);
}

void Gfx_DarkCopy16(int sx, int sy, int tx, int ty, int width, int height, int sourceWidth, const uint16_t* source,
                    int targetWidth, uint16_t* target, const uint8_t* pairs) {
  if (!source || !target || !pairs || width <= 0 || height <= 0) return;
  ShadeRuns<true>(width, height, source + ptrdiff_t(sy) * sourceWidth + sx, sourceWidth,
                  target + ptrdiff_t(ty) * targetWidth + tx, targetWidth, pairs);
}

void Gfx_ShadeCopyClip16(int sx, int sy, int, int, int width, int height, int sourceWidth, const uint16_t* source, int,
                         uint16_t* target, const uint8_t* pairs, const ClipMargins& margins) {
  ShadeRunsClip<false>(sx, sy, width, height, sourceWidth, source, target, pairs, margins);
}

void Gfx_DarkCopyClip16(int sx, int sy, int, int, int width, int height, int sourceWidth, const uint16_t* source, int,
                        uint16_t* target, const uint8_t* pairs, const ClipMargins& margins) {
  ShadeRunsClip<true>(sx, sy, width, height, sourceWidth, source, target, pairs, margins);
}
