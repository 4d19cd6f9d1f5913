/*
 * Encodes an indexed picture with opacity levels as run-coded rows, checks such data, and tests
 * single points in it. After the header comes a table of row offsets counted from the table's end,
 * then the rows. The meaning of a run's code byte depends on the kind of the run before it, so a
 * row can only be read from its start, and writer and readers all begin a row at kRowStart and
 * carry the last kind along.
 */
#include "gfx/Rle116.h"

#include <algorithm>

#include "gfxdrv/Rle116Format.h"

using namespace rle116;

int Rle116_KeyColour(const uint8_t* palette) {
  if (!palette) return 0;
  // The result is whichever comes later of the darkest and the brightest entry, the first one
  // among equals. White sums to 195075, above the starting low, so a darkest entry of 100000 or
  // more is not counted as a low.
  int low = 100000, high = -20, key = 0;
  for (int i = 0; i < 256; ++i) {
    const uint8_t* e = palette + 3 * i;
    const int s = e[0] * e[0] + e[1] * e[1] + e[2] * e[2];
    if (s < low) {
      low = s;
      key = i;
    }
    if (s > high) {
      high = s;
      key = i;
    }
  }
  return key;
}

namespace {

// Any level other than 0 and 31 counts as translucent, those above 31 included.
int ClassOf(uint8_t level) { return level == 0 ? kClear : level == 31 ? kOpaque : kTranslucent; }

struct RowWriter {
  std::vector<uint8_t>& out;
  int before = kRowStart;

  void Run(int kind, const uint8_t* indices, const uint8_t* opacity, int length) {
    int done = 0;
    while (done < length) {
      const Code c = kCodes[before][kind];
      const int n = std::min(length - done, MaxRun(c.width));
      // The code fills the low bits and the count less one the bits above, as no run is empty.
      // With a width of 2, a run of 5 adds 4 << 2 = 16. Longer runs are split, the later pieces
      // coded as following their own kind.
      out.push_back(uint8_t(c.value | (n - 1) << c.width));
      for (int i = done; i < done + n; ++i) {
        if (kind == kOpaque) out.push_back(indices[i]);
        if (kind == kTranslucent) {
          out.push_back(opacity[i]);
          out.push_back(indices[i]);
        }
      }
      before = kind;
      done += n;
    }
  }
  void End() {
    out.push_back(kCodes[before][kEnd].value);
    before = kRowStart;
  }
};

}  // namespace

std::vector<uint8_t> Rle116_Encode(const uint8_t* indices, const uint8_t* opacity, int width, int height,
                                   const uint8_t* palette, int headerWidth, int headerHeight) {
  std::vector<uint8_t> out;
  if (!indices || !opacity || width < 0 || height < 0) return out;
  const int key = Rle116_KeyColour(palette);
  const size_t table = kHeaderSize + 4 * size_t(height);
  out.resize(table, 0);
  out[0] = uint8_t(headerWidth), out[1] = uint8_t(headerWidth >> 8);
  out[2] = uint8_t(headerHeight), out[3] = uint8_t(headerHeight >> 8);
  struct Span {
    int kind, start, length;
  };
  std::vector<Span> spans;
  for (int y = 0; y < height; ++y) {
    const size_t offset = out.size() - table;
    // Written by index, lowest byte first, because out may move in memory as rows are appended.
    for (int b = 0; b < 4; ++b) out[kHeaderSize + 4 * size_t(y) + b] = uint8_t(offset >> (8 * b));
    const uint8_t* ix = indices + size_t(y) * width;
    const uint8_t* op = opacity + size_t(y) * width;
    // Clear pixels at the right end are not stored; a wholly clear row is just its end code.
    int last = width - 1;
    while (last >= 0 && op[last] == 0) --last;
    RowWriter w{out};
    // Runs found right to left, written left to right.
    spans.clear();
    int x = last;
    while (x >= 0) {
      const int kind = ClassOf(op[x]);
      const bool isKey = ix[x] == key;
      int start = x;
      // With three translucent pixels, a key colour at index 0 joins the run of the other two,
      // while one at index 1 cuts index 2 off into its own run.
      while (start - 1 >= 0 && ClassOf(op[start - 1]) == kind) {
        // A translucent run also ends where the key colour begins or stops,
        // except at the row's leftmost pixel, which joins the run beside it.
        if (kind == kTranslucent && start - 1 > 0 && (ix[start - 1] == key) != isKey) break;
        --start;
      }
      spans.push_back({kind, start, x - start + 1});
      x = start - 1;
    }
    // The order matters beyond the picture itself, since each code is chosen by the kind written
    // before it.
    for (auto it = spans.rbegin(); it != spans.rend(); ++it)
      w.Run(it->kind, ix + it->start, op + it->start, it->length);
    w.End();
  }
  return out;
}

bool Rle116_Validate(const uint8_t* data, size_t size, std::string* why) {
  auto fail = [&](const char* text) {
    if (why) *why = text;
    return false;
  };
  if (!data || size < kHeaderSize) return fail("sprite shorter than its header");
  const int w = Get16(data);
  const int h = Get16(data + 2);
  const size_t table = kHeaderSize + 4 * size_t(h);
  if (table > size) return fail("row table runs past the end");
  for (int y = 0; y < h; ++y) {
    // The offset comes from the data and may point anywhere, so at is compared with size before
    // each code is read.
    size_t at = table + size_t(Get32(data + kHeaderSize + 4 * size_t(y)));
    int before = kRowStart;
    int pixels = 0;
    for (;;) {
      if (at >= size) return fail("row runs past the end");
      const Decoded d = Decode(before, data[at++]);
      if (d.kind == kEnd) break;
      // A row wider than the header would draw outside the sprite's rectangle.
      pixels += d.length;
      if (pixels > w) return fail("row is wider than the sprite");
      const size_t payload = PayloadOf(d.kind, d.length);
      // at is at most size here, so the subtraction cannot wrap.
      if (payload > size - at) return fail("run payload runs past the end");
      at += payload;
      before = d.kind;
    }
  }
  return true;
}

int Rle116_HitTest(const uint8_t* data, size_t size, int x, int y) {
  if (!data || size < kHeaderSize || y < 0 || x < 0) return 0;
  const int h = Get16(data + 2);
  const size_t table = kHeaderSize + 4 * size_t(h);
  if (y >= h || table > size) return 0;
  size_t at = table + size_t(Get32(data + kHeaderSize + 4 * size_t(y)));
  int before = kRowStart;
  while (at < size) {
    const Decoded d = Decode(before, data[at++]);
    // Columns beyond the end code are the clear pixels the encoder left out, so they count as a
    // miss.
    if (d.kind == kEnd) return 0;
    x -= d.length;
    if (x <= 0) return (d.kind == kOpaque || d.kind == kTranslucent) ? 1 : 0;
    // The payload is stepped over to reach the next code, which can only be decoded with the kind
    // just passed.
    at += PayloadOf(d.kind, d.length);
    before = d.kind;
  }
  return 0;
}
