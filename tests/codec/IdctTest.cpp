#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

#include "codec/TransformBlock.h"

namespace {

uint16_t MaskOf(const int32_t* c) {
  uint16_t mask = 0x0101;
  for (int i = 0; i < 64; ++i)
    if (c[i]) mask |= (1 << (8 + i / 8)) | (1 << (i % 8));
  return mask;
}

// The one-dimensional pass exactly as the format states it.
void StatedPass(int32_t* v, int step) {
  const int32_t x0 = v[0], x1 = v[step], x2 = v[2 * step], x3 = v[3 * step], x4 = v[4 * step], x5 = v[5 * step],
                x6 = v[6 * step], x7 = v[7 * step];
  const int32_t a0 = x0 + x4, a1 = x0 - x4, a3 = x2 + x6, a2 = ((3 * (x2 - x6)) >> 1) - a3;
  const int32_t e0 = a0 + a3, e3 = a0 - a3, e1 = a1 + a2, e2 = a1 - a2;
  const int32_t z13 = x5 + x3, z10 = x5 - x3, z11 = x1 + x7, z12 = x1 - x7;
  const int32_t o7 = z11 + z13, o11 = (3 * (z11 - z13)) >> 1, z5 = z10 + z12;
  const int32_t o10 = (17 * z12 - 30 * z5) >> 4, o12 = (30 * z5 - 40 * z10) >> 4;
  const int32_t o6 = o12 - o7, o5 = o11 - o6, o4 = o10 + o5;
  v[0] = e0 + o7, v[7 * step] = e0 - o7, v[step] = e1 + o6, v[6 * step] = e1 - o6;
  v[2 * step] = e2 + o5, v[5 * step] = e2 - o5, v[4 * step] = e3 + o4, v[3 * step] = e3 - o4;
}

TEST(CodecIdct, TheStatedPassOnOneValue) {
  // Worked by hand: x1 = 960 alone gives o7 = 960, o11 = 1440, o10 = -780,
  // o12 = 1800, o6 = 840, o5 = 600, o4 = -180.
  int32_t v[8] = {0, 960, 0, 0, 0, 0, 0, 0};
  StatedPass(v, 1);
  const int32_t expect[8] = {960, 840, 600, 180, -180, -600, -840, -960};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(v[i], expect[i]) << i;
}

TEST(CodecIdct, OnlyTheDcFillsTheBlock) {
  int32_t c[64] = {-77};
  codec::Codec_Idct8x8(c, 0x0101);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(c[i], -77);
}

TEST(CodecIdct, OneRowIsCopiedDownwards) {
  int32_t c[64] = {16, 960};  // row 0: DC and column 1
  codec::Codec_Idct8x8(c, MaskOf(c));
  const int32_t row[8] = {976, 856, 616, 196, -164, -584, -824, -944};
  for (int i = 0; i < 64; ++i) EXPECT_EQ(c[i], row[i % 8]) << i;
}

TEST(CodecIdct, OneColumnIsFilledAlongTheRows) {
  int32_t c[64] = {};
  c[8] = 1056;  // row 1, column 0
  codec::Codec_Idct8x8(c, MaskOf(c));
  const int32_t column[8] = {1056, 924, 660, 198, -198, -660, -924, -1056};
  for (int i = 0; i < 64; ++i) EXPECT_EQ(c[i], column[i / 8]) << i;
}

// Both orders of the two passes, to tell which one the decoder took.
void RowsThenColumns(int32_t* c) {
  for (int r = 0; r < 8; ++r) StatedPass(c + 8 * r, 1);
  for (int col = 0; col < 8; ++col) StatedPass(c + col, 8);
}
void ColumnsThenRows(int32_t* c) {
  for (int col = 0; col < 8; ++col) StatedPass(c + col, 8);
  for (int r = 0; r < 8; ++r) StatedPass(c + 8 * r, 1);
}

TEST(CodecIdct, PassOrderFollowsTheMasksAsSignedBytes) {
  struct Case {
    const char* name;
    int positions[4];
    bool rowsFirst;
  } cases[] = {
      // Rows 0 and 7, columns 0 and 1: 0x81 is negative, so rows first.
      {"rows 0x81, columns 0x03", {1, 57, 56, 0}, true},  {"rows 0x05, columns 0x23", {5, 16, 17, 0}, true},
      {"rows 0x21, columns 0x07", {2, 40, 41, 0}, false}, {"rows 0xC1, columns 0xC1 (equal)", {63, 62, 55, 0}, false},
      {"rows 0x41, columns 0x83", {7, 48, 49, 0}, false}, {"rows 0x83, columns 0x41", {56, 6, 14, 0}, true},
  };
  for (const Case& k : cases) {
    int32_t c[64] = {}, rows[64], cols[64];
    for (int p : k.positions) c[p] += 301 + 37 * p;
    c[0] = 5;
    std::copy(c, c + 64, rows);
    std::copy(c, c + 64, cols);
    RowsThenColumns(rows);
    ColumnsThenRows(cols);
    ASSERT_FALSE(std::equal(rows, rows + 64, cols)) << k.name << ": both orders agree, the case proves nothing";
    codec::Codec_Idct8x8(c, MaskOf(c));
    const int32_t* want = k.rowsFirst ? rows : cols;
    EXPECT_TRUE(std::equal(c, c + 64, want)) << k.name;
  }
}

// ---- against the plain transform ----

double S(int k) { return k == 0 ? 1.0 : std::sqrt(2.0) * std::cos(k * M_PI / 16); }
double C(int k) { return k == 0 ? 1.0 / std::sqrt(2.0) : 1.0; }

// The coefficients reach the transform pre-multiplied by 2 s(u) s(v) (the
// scale table holds 16384 s s and the quantiser shifts by 13), and the result
// keeps four fractional bits: output = 16 f(x, y) of the plain transform.
void PlainIdct(const int32_t* in, double* out) {
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      double sum = 0;
      for (int v = 0; v < 8; ++v) {
        for (int u = 0; u < 8; ++u) {
          const double F = in[v * 8 + u] / (2.0 * S(u) * S(v));
          sum += C(u) * C(v) * F * std::cos((2 * x + 1) * u * M_PI / 16) * std::cos((2 * y + 1) * v * M_PI / 16);
        }
      }
      out[y * 8 + x] = 16.0 * sum / 4.0;
    }
  }
}

// The 1-D pass is linear but for its truncations; with the stated constants
// and no truncation it is the matrix M'. The exact transform is M. The 2-D
// error of the stated constants is then at most sum |in(u,v)| * D(u,v), with
// D(u,v) = max over (x,y) of |M'xu M'yv - Mxu Myv|, and each pass truncates
// four times (each by less than 1), which adds at most 4 per output in the
// second pass and 4 times the largest row sum of |M'| from the first.
struct Tolerance {
  double d[64];
  double truncation;
  Tolerance() {
    double exact[8][8], stated[8][8];
    for (int u = 0; u < 8; ++u) {
      double e[8] = {};
      e[u] = 1.0;
      // The stated pass in real numbers.
      const double x0 = e[0], x1 = e[1], x2 = e[2], x3 = e[3], x4 = e[4], x5 = e[5], x6 = e[6], x7 = e[7];
      const double a0 = x0 + x4, a1 = x0 - x4, a3 = x2 + x6, a2 = 1.5 * (x2 - x6) - a3;
      const double e0 = a0 + a3, e3 = a0 - a3, e1 = a1 + a2, e2 = a1 - a2;
      const double z13 = x5 + x3, z10 = x5 - x3, z11 = x1 + x7, z12 = x1 - x7;
      const double o7 = z11 + z13, o11 = 1.5 * (z11 - z13), z5 = z10 + z12;
      const double o10 = (17 * z12 - 30 * z5) / 16, o12 = (30 * z5 - 40 * z10) / 16;
      const double o6 = o12 - o7, o5 = o11 - o6, o4 = o10 + o5;
      const double y[8] = {e0 + o7, e1 + o6, e2 + o5, e3 - o4, e3 + o4, e2 - o5, e1 - o6, e0 - o7};
      for (int x = 0; x < 8; ++x) {
        stated[x][u] = y[x];
        exact[x][u] = (u == 0 ? 1.0 : std::sqrt(2.0)) * std::cos((2 * x + 1) * u * M_PI / 16) / S(u);
      }
    }
    double rowSum = 0;
    for (int x = 0; x < 8; ++x) {
      double s = 0;
      for (int u = 0; u < 8; ++u) s += std::fabs(stated[x][u]);
      rowSum = std::max(rowSum, s);
    }
    truncation = 4 * rowSum + 4 + 1e-9;
    for (int v = 0; v < 8; ++v) {
      for (int u = 0; u < 8; ++u) {
        double worst = 0;
        for (int y = 0; y < 8; ++y)
          for (int x = 0; x < 8; ++x)
            worst = std::max(worst, std::fabs(stated[x][u] * stated[y][v] - exact[x][u] * exact[y][v]));
        d[v * 8 + u] = worst;
      }
    }
  }
  double For(const int32_t* in) const {
    double t = truncation;
    for (int i = 0; i < 64; ++i) t += std::fabs(static_cast<double>(in[i])) * d[i];
    return t;
  }
};

TEST(CodecIdct, StaysWithinTheStatedConstantsOfThePlainTransform) {
  const Tolerance tol;
  // The DC passes through untouched: no error at all.
  EXPECT_LT(tol.d[0], 1e-12);

  std::vector<std::array<int32_t, 64>> blocks;
  auto add = [&](std::initializer_list<std::pair<int, int>> values) {
    std::array<int32_t, 64> b{};
    for (auto [pos, v] : values) b[pos] = v;
    blocks.push_back(b);
  };
  add({{0, 1000}});
  add({{0, -4096}});
  add({{0, 200}, {1, 960}});
  add({{0, 0}, {8, 1056}});
  add({{0, 100}, {9, 500}, {18, -300}});
  add({{0, 0}, {7, 400}, {56, -400}});
  add({{0, 50}, {63, 250}});
  add({{0, 320}, {2, -700}, {16, 650}, {27, 90}});
  add({{0, 0}, {4, 800}, {32, 800}});
  add({{0, 10}, {1, 30}, {2, 30}, {8, 33}, {9, 40}, {16, 28}});
  // Blocks as a quantiser makes them: small values times the multipliers.
  std::mt19937 rng(1234);
  codec::Quantiser q{};
  for (int quality : {10, 50, 90}) {
    codec::Codec_SetQuality(q, quality);
    for (int n = 0; n < 40; ++n) {
      std::array<int32_t, 64> b{};
      const int count = 1 + n % 12;
      b[0] = static_cast<int>(rng() % 256) - 128;
      b[0] *= q.mul[codec::kY][0];
      for (int k = 0; k < count; ++k) {
        const int zig = 1 + rng() % 20;
        static const int kZig[21] = {0, 1, 8, 16, 9, 2, 3, 10, 17, 24, 32, 25, 18, 11, 4, 5, 12, 19, 26, 33, 40};
        b[kZig[zig]] = (static_cast<int>(rng() % 17) - 8) * q.mul[codec::kY][zig];
      }
      blocks.push_back(b);
    }
  }

  for (size_t n = 0; n < blocks.size(); ++n) {
    int32_t c[64];
    std::copy(blocks[n].begin(), blocks[n].end(), c);
    double ref[64];
    PlainIdct(c, ref);
    const double allowed = tol.For(c);
    codec::Codec_Idct8x8(c, MaskOf(c));
    for (int i = 0; i < 64; ++i) {
      ASSERT_LE(std::fabs(c[i] - ref[i]), allowed)
          << "block " << n << " pixel " << i << ": " << c[i] << " vs " << ref[i];
    }
  }
}

}  // namespace
