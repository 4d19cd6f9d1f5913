// Building a terrain's connectivity zones: a land pass (span fill per
// map unit), a sea pass (8 x 8 blocks with 4 x 4 halves at the borders),
// the small areas between them, then the run table and the adjacency table.
//
// Every fill walks an explicit work stack instead of recursing (a large map
// overflowed the call stack) and every table grows as needed (no fixed
// buffers). The walks keep the recursive order, so neighbour lists come
// out in the same order on every machine.
#include <algorithm>
#include <cstring>

#include "world/TileTypes.h"
#include "world/Zones.h"

namespace {

constexpr uint16_t kUnvisited = 0;
constexpr uint16_t kSeaUnlabelled = 0x7FFF;
constexpr uint16_t kBlocked = 0xFFFF;
constexpr uint16_t kMark = 0x8000;
constexpr int kMaxZone = 0x7FFE;

enum class CellClass { Blocked, Sea, Land };

class ZoneBuilder {
 public:
  explicit ZoneBuilder(const ZoneBuildInput& in)
      : in_(in),
        w_(in.width),
        h_(in.height),
        tileCols_(in.width >> 2),
        tileRows_(in.height >> 2),
        labels_(size_t(in.width) * size_t(in.height), kUnvisited) {}

  bool Build(ZoneTableRecord* out);

 private:
  // ---- terrain
  uint16_t& L(int x, int y) { return labels_[size_t(x) * size_t(h_) + size_t(y)]; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
  const uint8_t* Record(int tx, int ty) const {
    if (tx < 0 || ty < 0 || tx >= tileCols_ || ty >= tileRows_) return nullptr;
    const uint32_t type = in_.tileBlock[size_t(tx) * size_t(tileRows_) + size_t(ty)] & kTileTypeMask;
    return type < uint32_t(kTileTypeCount) ? in_.tileTypes + size_t(type) * kTileTypeRecordSize : nullptr;
  }
  CellClass Zone_ClassifyCell(int x, int y) const {
    const uint8_t* r = Record(x >> 2, y >> 2);
    const int code = r ? r[tilerec::kSubCells + 4 * (y & 3) + (x & 3)] : 0;
    if (code == 0 || code == 8 || code == 9) return CellClass::Blocked;
    if (code == 5 || code == 6) return CellClass::Sea;
    return CellClass::Land;
  }
  bool IsLand(int x, int y) const { return Zone_ClassifyCell(x, y) == CellClass::Land; }
  // The tile under a map point is of class 2.
  bool Zone_IsWaterTile(int x, int y) const {
    if (x < 0 || y < 0) return false;
    const uint8_t* r = Record(x >> 2, y >> 2);
    return r && r[tilerec::kClass] == kTileClassWater;
  }
  bool Zone_IsWaterBlock(int x, int y) const {
    if (x < 0 || y < 0) return false;
    for (int dx = 0; dx < 2; ++dx)
      for (int dy = 0; dy < 2; ++dy) {
        const uint8_t* r = Record((x >> 2) + dx, (y >> 2) + dy);
        if (!r || r[tilerec::kClass] != kTileClassWater) return false;
      }
    return true;
  }
  bool IsSeaZone(int label) const { return label > landCount_ && label <= zoneCount_; }
  bool IsLandZone(int label) const { return label >= 1 && label <= landCount_; }

  // ---- passes
  bool Zone_FloodFillFine(int x, int y, uint16_t zone);
  bool Zone_FloodFill(int x, int y, uint16_t zone);
  void Zone_PushPair(int x, int y) { seeds_.push_back({x, y}); }
  bool Unlabelled(int x, int y) { return Inside(x, y) && L(x, y) == kSeaUnlabelled; }
  void FillBlock(int x, int y, int size, uint16_t zone);
  void Zone_FillBlock8(int x, int y, uint16_t zone) { FillBlock(x, y, 8, zone); }
  void Zone_FillBlock4(int x, int y, uint16_t zone) { FillBlock(x, y, 4, zone); }
  void FillHalfPair(int x, int nearY, int farY, uint16_t zone, bool ownTest);
  void FillSideHalves(int nearX, int farX, int j, uint16_t zone);
  void Zone_LabelSmallAreas();
  int Zone_FindLabelAround(int x, int y);
  void Zone_FillBlockEdges(int x, int y);
  void Zone_MarkBlockUnlabelled(int x, int y);
  void Zone_BuildRowTable(std::vector<uint8_t>* out);
  void Zone_BuildAdjacencyTable(std::vector<uint8_t>* out);
  void Zone_CollectAdjacency(std::vector<uint16_t>* list, int x, int y);
  void Zone_AddAdjacency(std::vector<uint16_t>* list, int x, int y, int b);

  struct Seed {
    int x, y;
  };

  const ZoneBuildInput& in_;
  int w_, h_, tileCols_, tileRows_;
  std::vector<uint16_t> labels_;
  std::vector<Seed> seeds_;
  int landCount_ = 0;
  int zoneCount_ = 0;
};

bool ZoneBuilder::Zone_FloodFillFine(int x, int y, uint16_t zone) {
  const CellClass c = Zone_ClassifyCell(x, y);
  if (c != CellClass::Land) {
    L(x, y) = c == CellClass::Sea ? kSeaUnlabelled : kBlocked;
    return false;
  }
  // Span fill along y; the work stack holds cells of neighbouring x lines
  // still to fill. The zone is the 4-connected land around the seed.
  std::vector<Seed> work{{x, y}};
  while (!work.empty()) {
    const Seed s = work.back();
    work.pop_back();
    if (L(s.x, s.y) != kUnvisited) continue;
    L(s.x, s.y) = zone;
    int hi = s.y, lo = s.y;
    while (hi + 1 < h_ && IsLand(s.x, hi + 1)) {
      ++hi;
      if (L(s.x, hi) == kUnvisited) L(s.x, hi) = zone;
    }
    while (lo > 0 && IsLand(s.x, lo - 1)) {
      --lo;
      if (L(s.x, lo) == kUnvisited) L(s.x, lo) = zone;
    }
    // Pushed in reverse so the lowest y of the left line is filled first.
    for (int j = hi; j >= lo; --j) {
      if (s.x < w_ - 1 && L(s.x + 1, j) == kUnvisited && IsLand(s.x + 1, j)) work.push_back({s.x + 1, j});
      if (s.x > 0 && L(s.x - 1, j) == kUnvisited && IsLand(s.x - 1, j)) work.push_back({s.x - 1, j});
    }
  }
  return true;
}

void ZoneBuilder::FillBlock(int x, int y, int size, uint16_t zone) {
  // Only a block whose first label is still unlabelled sea is filled, whole.
  if (!Unlabelled(x, y)) return;
  for (int i = x; i < std::min(x + size, w_); ++i)
    for (int j = y; j < std::min(y + size, h_); ++j) L(i, j) = zone;
}

// The 4 x 4 at (x, nearY) and then the one at (x, farY). With ownTest the
// first is tried only when it is unlabelled (and its tile water, tested by
// the caller) and the second only after it.
void ZoneBuilder::FillHalfPair(int x, int nearY, int farY, uint16_t zone, bool ownTest) {
  if (ownTest) {
    if (!Unlabelled(x, nearY)) return;
    Zone_FillBlock4(x, nearY, zone);
  } else if (Unlabelled(x, nearY)) {
    Zone_FillBlock4(x, nearY, zone);
  }
  if (Unlabelled(x, farY) && Zone_IsWaterTile(x, farY)) Zone_FillBlock4(x, farY, zone);
}

void ZoneBuilder::FillSideHalves(int nearX, int farX, int j, uint16_t zone) {
  for (int dy : {0, 4}) {
    if (Unlabelled(nearX, j + dy) && Zone_IsWaterTile(nearX, j + dy)) {
      Zone_FillBlock4(nearX, j + dy, zone);
      if (Unlabelled(farX, j + dy) && Zone_IsWaterTile(farX, j + dy)) Zone_FillBlock4(farX, j + dy, zone);
    }
  }
}

bool ZoneBuilder::Zone_FloodFill(int x0, int y0, uint16_t zone) {
  if (!Zone_IsWaterBlock(x0, y0)) return false;
  // One frame per pending call: its column x, span and border range, the
  // block j being worked and how far into that block's steps it is.
  struct Frame {
    int x, yStart, yEnd, rangeStart, rangeEnd, j, stage;
  };
  std::vector<Frame> frames;
  auto begin = [&](int x, int y) {
    Zone_FillBlock8(x, y, zone);
    int yEnd = y, yStart = y;
    while (yEnd < h_ - 8 && Zone_IsWaterBlock(x, yEnd + 8)) {
      yEnd += 8;
      Zone_FillBlock8(x, yEnd, zone);
    }
    while (yStart > 0 && Zone_IsWaterBlock(x, yStart - 8)) {
      yStart -= 8;
      Zone_FillBlock8(x, yStart, zone);
    }
    const int rangeStart = yStart == 0 ? 0 : yStart - 8;
    const int rangeEnd = yEnd >= h_ - 8 ? yEnd : yEnd + 8;
    frames.push_back({x, yStart, yEnd, rangeStart, rangeEnd, rangeStart, 0});
  };
  begin(x0, y0);
  while (!frames.empty()) {
    Frame& f = frames.back();
    if (f.j > f.rangeEnd) {
      frames.pop_back();
      continue;
    }
    const int x = f.x, j = f.j;
    if (f.stage == 0) {
      const int second = f.yStart == 0 ? 8 : f.yStart;
      if (j == second && j > 0) {
        // Half blocks before the span.
        if (Zone_IsWaterTile(x, j - 4)) FillHalfPair(x, j - 4, j - 8, zone, true);
        if (Zone_IsWaterTile(x + 4, j - 4)) FillHalfPair(x + 4, j - 4, j - 8, zone, false);
      } else if (j + 8 == f.rangeEnd && j < h_ - 8) {
        // Half blocks after the span.
        if (Zone_IsWaterTile(x, j + 8)) FillHalfPair(x, j + 8, j + 12, zone, true);
        if (Zone_IsWaterTile(x + 4, j + 8)) FillHalfPair(x + 4, j + 8, j + 12, zone, false);
      }
      f.stage = 1;
      if (x > 0) {
        if (Unlabelled(x - 8, j) && Zone_IsWaterBlock(x - 8, j)) {
          begin(x - 8, j);  // f is not used after this
          continue;
        }
        FillSideHalves(x - 4, x - 8, j, zone);
      }
    }
    Frame& g = frames.back();
    if (g.stage == 1) {
      g.stage = 2;
      if (x < w_ - 8) {
        if (Unlabelled(x + 8, j) && Zone_IsWaterBlock(x + 8, j)) {
          begin(x + 8, j);
          continue;
        }
        FillSideHalves(x + 8, x + 12, j, zone);
      }
    }
    Frame& k = frames.back();
    k.j += 8;
    k.stage = 0;
  }
  return true;
}

int ZoneBuilder::Zone_FindLabelAround(int x, int y) {
  bool allSea = true, allLand = true;
  for (int i = x; i < std::min(x + 4, w_); ++i)
    for (int j = y; j < std::min(y + 4, h_); ++j)
      if (L(i, j) == kSeaUnlabelled) return 3;
  for (int i = x; i < std::min(x + 4, w_); ++i)
    for (int j = y; j < std::min(y + 4, h_); ++j) {
      allSea = allSea && IsSeaZone(L(i, j));
      allLand = allLand && IsLandZone(L(i, j));
    }
  return allSea ? 1 : allLand ? 2 : 0;
}

void ZoneBuilder::Zone_FillBlockEdges(int x, int y) {
  auto take = [&](int cx, int cy, int nx, int ny) {
    if (!Inside(cx, cy) || !Inside(nx, ny)) return;
    if (L(cx, cy) == kSeaUnlabelled && IsSeaZone(L(nx, ny))) L(cx, cy) = L(nx, ny);
  };
  // Sea labels creep inward from all four sides, one ring per step.
  for (int i = 0; i < 4; ++i)
    for (int k = 0; k < 4; ++k) {
      if (x > 0) take(x + i, y + k, x + i - 1, y + k);
      if (x < w_ - 4) take(x + 3 - i, y + k, x + 4 - i, y + k);
      if (y > 0) take(x + k, y + i, x + k, y + i - 1);
      if (y < h_ - 4) take(x + k, y + 3 - i, x + k, y + 4 - i);
    }
}

void ZoneBuilder::Zone_MarkBlockUnlabelled(int x, int y) {
  for (int i = x; i < std::min(x + 4, w_); ++i)
    for (int j = y; j < std::min(y + 4, h_); ++j)
      if (L(i, j) == kSeaUnlabelled) L(i, j) = kBlocked;
}

void ZoneBuilder::Zone_LabelSmallAreas() {
  for (int x = 0; x < w_; x += 4)
    for (int y = 0; y < h_; y += 4) {
      if (Zone_FindLabelAround(x, y) != 3) continue;
      bool sea = false, land = false;
      for (const auto& d : {std::array<int, 2>{1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}}) {
        const int nx = x + 4 * d[0], ny = y + 4 * d[1];
        if (!Inside(nx, ny)) continue;
        const int kind = Zone_FindLabelAround(nx, ny);
        sea = sea || kind == 1;
        land = land || kind == 2;
      }
      if (sea && land)
        Zone_FillBlockEdges(x, y);
      else
        Zone_MarkBlockUnlabelled(x, y);
    }
  for (int x = 0; x < w_; x += 4)
    for (int y = 0; y < h_; y += 4)
      if (Zone_FindLabelAround(x, y) == 3) Zone_FillBlockEdges(x, y);
}

void PutU16(std::vector<uint8_t>& out, size_t at, int v) {
  out[at] = uint8_t(v);
  out[at + 1] = uint8_t(v >> 8);
}
void PutS32(std::vector<uint8_t>& out, size_t at, int64_t v) {
  for (int k = 0; k < 4; ++k) out[at + size_t(k)] = uint8_t(uint64_t(v) >> (8 * k));
}

void ZoneBuilder::Zone_BuildRowTable(std::vector<uint8_t>* out) {
  out->assign(size_t(h_) * 4, 0);
  for (int y = 0; y < h_; ++y) {
    PutS32(*out, size_t(y) * 4, int64_t(out->size()));
    int x = 0;
    while (x < w_) {
      const uint16_t label = L(x, y);
      int run = 1;
      // A run's length is 16 bits: a longer run is split.
      while (x + run < w_ && L(x + run, y) == label && run < 0xFFFF) ++run;
      const size_t at = out->size();
      out->resize(at + 4);
      PutU16(*out, at, label);
      PutU16(*out, at + 2, run);
      x += run;
    }
  }
}

void ZoneBuilder::Zone_AddAdjacency(std::vector<uint16_t>* list, int x, int y, int b) {
  const int c = L(x, y) & 0x7FFF;
  if (c == kSeaUnlabelled || c == b) return;
  if (IsSeaZone(c) && IsSeaZone(b)) return;
  if (std::find(list->begin(), list->end(), uint16_t(c)) != list->end()) return;
  list->push_back(uint16_t(c));
}

void ZoneBuilder::Zone_CollectAdjacency(std::vector<uint16_t>* list, int x0, int y0) {
  const int b = L(x0, y0);
  if (b > zoneCount_ || b == 0) return;
  // A frame per pending walk: its line x, its span and the next span cell to
  // look beside (side 0: x - 1, side 1: x + 1), as the recursive walk did.
  struct Frame {
    int x, lo, hi, y, side;
  };
  std::vector<Frame> frames;
  auto begin = [&](int x, int y) {
    L(x, y) |= kMark;
    int hi = y, lo = y;
    while (hi + 1 < h_ && L(x, hi + 1) == b) L(x, ++hi) |= kMark;
    if (hi + 1 < h_) Zone_AddAdjacency(list, x, hi + 1, b);
    while (lo > 0 && L(x, lo - 1) == b) L(x, --lo) |= kMark;
    if (lo > 0) Zone_AddAdjacency(list, x, lo - 1, b);
    frames.push_back({x, lo, hi, lo, 0});
  };
  begin(x0, y0);
  while (!frames.empty()) {
    Frame& f = frames.back();
    if (f.y > f.hi) {
      frames.pop_back();
      continue;
    }
    const int side = f.side, x = f.x, y = f.y;
    const int nx = side == 0 ? x - 1 : x + 1;
    if (side == 0)
      f.side = 1;
    else
      f.side = 0, f.y += 1;
    if (nx < 0 || nx >= w_) continue;
    if (L(nx, y) == b)
      begin(nx, y);
    else if ((L(nx, y) & 0x7FFF) != b)
      Zone_AddAdjacency(list, nx, y, b);
  }
}

void ZoneBuilder::Zone_BuildAdjacencyTable(std::vector<uint8_t>* out) {
  out->assign(4 + 4 * size_t(zoneCount_), 0);
  PutU16(*out, 0, zoneCount_);
  PutU16(*out, 2, landCount_);
  std::vector<uint16_t> list;
  for (int z = 1; z <= zoneCount_; ++z) {
    const Seed s = seeds_[size_t(z - 1)];
    list.clear();
    Zone_CollectAdjacency(&list, s.x, s.y);
    const size_t at = out->size();
    PutS32(*out, 4 + 4 * size_t(z - 1), int64_t(at));
    out->resize(at + 6 + 2 * list.size());
    PutU16(*out, at, s.y);
    PutU16(*out, at + 2, s.x);
    PutU16(*out, at + 4, int(list.size()));
    for (size_t i = 0; i < list.size(); ++i) PutU16(*out, at + 6 + 2 * i, list[i]);
  }
}

bool ZoneBuilder::Build(ZoneTableRecord* out) {
  int a = 1;
  for (int x = 0; x < w_; ++x)
    for (int y = 0; y < h_; ++y)
      if (L(x, y) == kUnvisited) {
        // Zone numbers are 15 bits: a terrain split finer than that has no zones.
        if (a > kMaxZone) return false;
        if (Zone_FloodFillFine(x, y, uint16_t(a))) Zone_PushPair(x, y), ++a;
      }
  landCount_ = a - 1;
  if (w_ >= 9)
    for (int x = 0; x < w_ - 8; x += 8)
      for (int y = 0; y < h_ - 8; y += 8)
        if (L(x, y) == kSeaUnlabelled) {
          if (a > kMaxZone) return false;
          if (Zone_FloodFill(x, y, uint16_t(a))) Zone_PushPair(x, y), ++a;
        }
  zoneCount_ = a - 1;
  Zone_LabelSmallAreas();
  auto runs = std::make_shared<std::vector<uint8_t>>();
  auto adjacency = std::make_shared<std::vector<uint8_t>>();
  Zone_BuildRowTable(runs.get());
  Zone_BuildAdjacencyTable(adjacency.get());
  out->runSize = int32_t(runs->size());
  out->adjacencySize = int32_t(adjacency->size());
  out->runTable = std::move(runs);
  out->adjacencyTable = std::move(adjacency);
  return true;
}

}  // namespace

bool Zone_Build(CZoneTables& zones, const ZoneBuildInput& input) {
  ZoneTableRecord record;
  const bool usable = input.tileBlock && input.tileTypes && input.width > 0 && input.height > 0 &&
                      input.width <= 0xFFFF && input.height <= 0xFFFF &&
                      size_t(input.width >> 2) * size_t(input.height >> 2) <= input.tileCount;
  if (!usable || !ZoneBuilder(input).Build(&record)) {
    zones.Clear();
    return false;
  }
  zones.Set(record);
  return true;
}
