/*
 * Turns the corner grounds of the image frames into the tile-type records of one season.
 * SortFrames first groups the frames by ground and by corner mask; the pure and transition fillers
 * then draw quarter pictures from those lists, while slope and ramp records come from a constant
 * table. The table starts zeroed, so whatever a filler skips stays 0. Winter conversion works in
 * place on finished records and so comes last. Both drawing fillers share one random source, so
 * their order and number of draws decide the result.
 */
#include "world/TileTypeBuilder.h"

#include <algorithm>

#include "data/TerrainNames.h"

namespace {

constexpr uint8_t kGroundClass[8] = {0, 1, 3, 1, 1, 2, 2, 1};
// Terrain code of a plain tile, by ground; entry 0 is not reached, as FillPure starts at ground 1.
constexpr uint8_t kPureSet[8] = {0, 1, 0, 1, 3, 2, 4, 5};
constexpr uint8_t kWinterSet[7] = {3, 3, 3, 3, 5, 5, 6};
// Indexed by ground. Every result maps to itself, here and in kWinterSet, so converting a table
// twice changes nothing more.
constexpr uint8_t kWinterGround[10] = {0, 4, 7, 4, 4, 7, 6, 7, 8, 9};

// The corners are kept apart from the sub-cell rows because they can differ: the second tile has
// ground 8 at all four corners, yet its rows start with a 1.
struct FixedTile {
  std::array<uint8_t, 4> corners;
  std::array<const char*, 4> rows;
};
// Border (slope) tiles 392-405, then access (ramp) tiles 406-413.
const FixedTile kFixed[22] = {
    {{8, 1, 1, 8}, {"1881", "8881", "8881", "1111"}}, {{8, 8, 8, 8}, {"1881", "1888", "1888", "1111"}},
    {{8, 8, 8, 8}, {"1111", "8888", "8888", "1111"}}, {{1, 1, 8, 8}, {"1111", "1888", "1888", "1881"}},
    {{8, 8, 8, 8}, {"1881", "8888", "8888", "1881"}}, {{8, 8, 8, 8}, {"1881", "1881", "1881", "1881"}},
    {{8, 8, 8, 8}, {"1111", "8881", "8881", "1881"}}, {{1, 1, 1, 8}, {"1111", "8881", "8881", "1881"}},
    {{8, 1, 1, 8}, {"1881", "1881", "1881", "1881"}}, {{8, 8, 8, 8}, {"1881", "8888", "8888", "1881"}},
    {{8, 8, 8, 8}, {"1111", "1888", "1888", "1881"}}, {{1, 1, 8, 8}, {"1111", "8888", "8888", "1111"}},
    {{8, 1, 8, 8}, {"1881", "1888", "1888", "1111"}}, {{8, 8, 8, 8}, {"1881", "8881", "8881", "1111"}},
    {{1, 1, 1, 1}, {"1111", "1881", "1881", "1881"}}, {{1, 1, 1, 1}, {"1881", "1881", "1881", "1111"}},
    {{1, 1, 1, 1}, {"1111", "8881", "8881", "1111"}}, {{1, 1, 1, 1}, {"1111", "1888", "1888", "1111"}},
    {{1, 1, 1, 1}, {"1881", "1881", "1881", "1111"}}, {{1, 1, 1, 1}, {"1111", "1881", "1881", "1881"}},
    {{1, 1, 1, 1}, {"1111", "1888", "1888", "1111"}}, {{1, 1, 1, 1}, {"1111", "8881", "8881", "1111"}},
};

uint8_t* Rec(TileTypeTableBytes& t, int type) { return t.data() + size_t(type) * kTileTypeRecordSize; }
// The low byte is the frame and the high byte the set: set 2, frame 20 is code 532, stored as 20,
// 2.
void PutQuarter(uint8_t* r, int q, int code) {
  r[tilerec::kQuarters + 2 * q] = uint8_t(code);
  r[tilerec::kQuarters + 2 * q + 1] = uint8_t(code >> 8);
}
// Gives 0 to n - 1; n must not be 0, so callers skip empty lists first. The value is widened
// before it is negated, since the lowest 32-bit value has no positive counterpart. Without a
// random source the draw is 0.
int Draw(const TileBuilderRandom& random, int n) {
  const int32_t v = random ? random() : 0;
  return int((v < 0 ? -int64_t(v) : int64_t(v)) % n);
}

struct Lists {
  std::array<std::vector<uint16_t>, 8> ground;                 // by ground 1..7
  std::array<std::array<std::vector<uint16_t>, 16>, 6> shape;  // by set and mask
};

// Bit i of the mask is set when corner i is not the set's first ground. With first ground 1, the
// file bytes 1, 2, 1, 2 mean corners 1, 2, 2, 1 and give mask 2 + 4 = 6.
Lists SortFrames(const TileCornerSets& corners) {
  Lists l;
  for (int t = 0; t < kTransitionKinds; ++t) {
    uint8_t F = 0, S = 0;
    Terrain_GetTileGroups(t, &F, &S);
    const TileCornerFrames& frames = corners[size_t(t)];
    // A frame index past 255 would spill into the set number of the code.
    for (size_t f = 0; f < frames.size() && f < 256; ++f) {
      const auto& b = frames[f];
      if (b[0] == 0) continue;
      // The file's order is corners 0, 1, 3, 2.
      const int mask = (b[0] != F) * 1 + (b[1] != F) * 2 + (b[3] != F) * 4 + (b[2] != F) * 8;
      const uint16_t code = uint16_t(t * 256 + int(f));
      if (mask == 0)
        l.ground[F].push_back(code);
      else if (mask == 15)
        l.ground[S].push_back(code);
      else
        l.shape[size_t(t)][size_t(mask)].push_back(code);
    }
  }
  // Needs a second pass: a ground can occur in several sets, so its list is complete only after
  // all of them are sorted. Masks 0 and 15 then let a transition quarter of one ground use any
  // plain frame of it.
  for (int t = 0; t < kTransitionKinds; ++t) {
    uint8_t F = 0, S = 0;
    Terrain_GetTileGroups(t, &F, &S);
    l.shape[size_t(t)][0] = l.ground[F];
    l.shape[size_t(t)][15] = l.ground[S];
  }
  return l;
}

// Fills 8 variants of each plain ground, spreading the frames so that a picture comes back only
// once the free ones run out.
void FillPure(TileTypeTableBytes& table, const Lists& l, const TileBuilderRandom& random) {
  for (int g = 1; g <= 7; ++g) {
    const auto& list = l.ground[size_t(g)];
    const int n = int(list.size());
    if (n == 0) continue;
    std::vector<int> mark(size_t(n), -1);  // -1 free, else the variant that took it
    for (int v = 0; v < 8; ++v) {
      uint8_t* r = Rec(table, TileType_Plain(g, v));
      r[tilerec::kTerrainCode] = kPureSet[g];
      r[tilerec::kClass] = kGroundClass[g];
      for (int k = 0; k < 4; ++k) r[tilerec::kCornerGroups + k] = uint8_t(g);
      for (int k = 0; k < 16; ++k) r[tilerec::kSubCells + k] = uint8_t(g);
      for (int q = 0; q < 4; ++q) {
        const int start = Draw(random, n);
        int taken = -1;
        // Searches from the drawn frame, wrapping round, for the first free one.
        for (int i = 0; i < n && taken < 0; ++i)
          if (mark[size_t((start + i) % n)] < 0) taken = (start + i) % n;
        if (taken < 0) {
          // When no frame is free, those held by other variants are released and this variant's
          // own stay marked; if it holds them all, all are released. The drawn frame is then taken
          // without a new search. With 8 frames, variants 0 and 1 use them up and variant 2 starts
          // afresh.
          const bool others = std::any_of(mark.begin(), mark.end(), [&](int m) { return m >= 0 && m != v; });
          for (int& m : mark)
            if (!others || m != v) m = -1;
          taken = start;
        }
        mark[size_t(taken)] = v;
        PutQuarter(r, q, list[size_t(taken)]);
      }
    }
  }
}

void FillTransitions(TileTypeTableBytes& table, const Lists& l, const TileBuilderRandom& random) {
  for (int s = 0; s < kTransitionKinds; ++s) {
    uint8_t F = 0, S = 0;
    Terrain_GetTileGroups(s, &F, &S);
    const int cf = kGroundClass[F], cs = kGroundClass[S];
    // Equal classes are kept, water beside another class gives 4, and land beside marsh gives 1.
    const uint8_t cls = uint8_t(cf == cs ? cf : (cf == 2 || cs == 2) ? 4 : 1);
    for (int k = 1; k <= 14; ++k)
      for (int v = 0; v < 4; ++v) {
        uint8_t* r = Rec(table, TileType_Transition(s, k, v));
        r[tilerec::kTerrainCode] = uint8_t(s);
        r[tilerec::kClass] = cls;
        uint8_t c[4];
        for (int i = 0; i < 4; ++i) r[tilerec::kCornerGroups + i] = c[i] = (k >> i & 1) ? S : F;
        uint8_t sub[4][4];  // [row][column]
        for (auto& row : sub)
          for (auto& cell : row) cell = F;
        sub[0][0] = c[0], sub[0][3] = c[1], sub[3][3] = c[2], sub[3][0] = c[3];
        // An edge between two corners takes the second ground only when both ends have it.
        auto edge = [&](int a, int b) { return uint8_t(c[a] == S && c[b] == S ? S : F); };
        sub[0][1] = sub[0][2] = edge(0, 1);
        sub[1][3] = sub[2][3] = edge(1, 2);
        sub[3][1] = sub[3][2] = edge(2, 3);
        sub[1][0] = sub[2][0] = edge(3, 0);
        const int seconds = (c[0] == S) + (c[1] == S) + (c[2] == S) + (c[3] == S);
        // The middle turns to the second ground only with three such corners. Mask 7 gives the
        // rows SSSS, FSSS, FSSS, FFFS.
        sub[1][1] = sub[1][2] = sub[2][1] = sub[2][2] = seconds == 3 ? S : F;
        for (int row = 0; row < 4; ++row)
          for (int col = 0; col < 4; ++col) r[tilerec::kSubCells + 4 * row + col] = sub[row][col];
        static constexpr int kQuarterRow[4] = {0, 0, 2, 2}, kQuarterCol[4] = {0, 2, 2, 0};
        for (int q = 0; q < 4; ++q) {
          const int r0 = kQuarterRow[q], c0 = kQuarterCol[q];
          // Uses the same bit order as SortFrames, so it indexes the shape lists directly. In tile
          // mask 7, quarter 1 is all S, mask 15, and quarter 3 has one S at its upper right, mask
          // 2.
          const int mask = (sub[r0][c0] != F) * 1 + (sub[r0][c0 + 1] != F) * 2 + (sub[r0 + 1][c0 + 1] != F) * 4 +
                           (sub[r0 + 1][c0] != F) * 8;
          const auto& list = l.shape[size_t(s)][size_t(mask)];
          const int m = int(list.size());
          if (m == 0) continue;
          const int start = Draw(random, m);
          // Stands when earlier variants already hold every frame of the list.
          int chosen = list[size_t(start)];
          for (int i = 0; i < m; ++i) {
            const int code = list[size_t((start + i) % m)];
            bool held = false;
            // Reads back what variants 0 to v - 1 stored for this quarter, so variants must be
            // filled in rising order. A list of four or more frames gives four different pictures.
            for (int w = 0; w < v && !held; ++w) {
              const uint8_t* o = Rec(table, TileType_Transition(s, k, w));
              held = (o[tilerec::kQuarters + 2 * q] | o[tilerec::kQuarters + 2 * q + 1] << 8) == code;
            }
            if (!held) {
              chosen = code;
              break;
            }
          }
          PutQuarter(r, q, chosen);
        }
      }
  }
}

// Quarters are not written here and stay 0.
void FillFixed(TileTypeTableBytes& table) {
  for (int i = 0; i < 22; ++i) {
    uint8_t* r = Rec(table, kFirstBorderType + i);
    r[tilerec::kTerrainCode] = 1;
    r[tilerec::kClass] = 1;
    for (int k = 0; k < 4; ++k) r[tilerec::kCornerGroups + k] = kFixed[i].corners[size_t(k)];
    for (int row = 0; row < 4; ++row)
      for (int col = 0; col < 4; ++col)
        r[tilerec::kSubCells + 4 * row + col] = uint8_t(kFixed[i].rows[size_t(row)][col] - '0');
  }
}

}  // namespace

int TileGround_Class(int ground) { return ground >= 0 && ground < 8 ? kGroundClass[ground] : 0; }

TileCornerFrames TileCornerFile_Parse(const std::vector<uint8_t>& bytes) {
  TileCornerFrames frames;
  if (bytes.size() < 4) return frames;
  const uint32_t count =
      uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
  const size_t present = (bytes.size() - 4) / 4;
  // The smallest of the three limits wins: a count of 300 with bytes for 72 frames keeps 72.
  // Leftover bytes short of a whole frame are ignored.
  const size_t n = std::min<size_t>({count, present, 256});
  for (size_t f = 0; f < n; ++f)
    frames.push_back({bytes[4 + 4 * f], bytes[5 + 4 * f], bytes[6 + 4 * f], bytes[7 + 4 * f]});
  return frames;
}

// Writes every frame it is given; past 256, TileCornerFile_Parse will not return the rest.
std::vector<uint8_t> TileCornerFile_Encode(const TileCornerFrames& frames) {
  std::vector<uint8_t> out;
  const uint32_t n = uint32_t(frames.size());
  for (int k = 0; k < 4; ++k) out.push_back(uint8_t(n >> (8 * k)));
  for (const auto& f : frames) out.insert(out.end(), f.begin(), f.end());
  return out;
}

void TileTypeTable_WinterConvert(TileTypeTableBytes& table) {
  auto ground = [](uint8_t g) { return g < 10 ? kWinterGround[g] : g; };
  for (int t = 0; t < kTileTypeCount; ++t) {
    uint8_t* r = Rec(table, t);
    if (r[tilerec::kTerrainCode] < 7) r[tilerec::kTerrainCode] = kWinterSet[r[tilerec::kTerrainCode]];
    bool slope = false;
    for (int k = 0; k < 4; ++k) {
      uint8_t& c = r[tilerec::kCornerGroups + k];
      c = ground(c);
      slope = slope || c >= 8;
    }
    // The class of a slope face is not defined: such tiles keep theirs.
    if (!slope) {
      // Corners are already converted here and below 8, which the 8-entry class table needs. A
      // summer shore of grounds 1 and 5 becomes 4 and 7, both class 1, so it turns into land;
      // grounds 4 and 6 still differ and give shore.
      const int c0 = kGroundClass[r[tilerec::kCornerGroups]];
      bool same = true;
      for (int k = 1; k < 4; ++k) same = same && kGroundClass[r[tilerec::kCornerGroups + k]] == c0;
      r[tilerec::kClass] = uint8_t(same ? c0 : kTileClassShore);
    }
    for (int k = 0; k < 16; ++k) r[tilerec::kSubCells + k] = ground(r[tilerec::kSubCells + k]);
  }
}

TileTypeTableBytes TileTypeTable_Build(int season, const TileCornerSets& corners, const TileBuilderRandom& random) {
  TileTypeTableBytes table{};
  const Lists lists = SortFrames(corners);
  FillPure(table, lists, random);
  FillTransitions(table, lists, random);
  FillFixed(table);
  if (season == 1) TileTypeTable_WinterConvert(table);
  return table;
}
