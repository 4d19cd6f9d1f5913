#pragma once
// Mazes written as text for the path search, one character a map unit:
// '.' heath, 's' sand, 'n' snow, 'm' marsh, 'i' ice, 'c' coastal sea,
// '~' deep sea, '#' blocked (something stands there).
#include <string>
#include <utility>
#include <vector>

#include "world/PathFinder.h"

class TextMaze final : public IPathPlaces {
 public:
  explicit TextMaze(std::vector<std::string> rows) : rows_(std::move(rows)) {}
  // A w x h field of one character.
  TextMaze(int w, int h, char fill) : rows_(size_t(h), std::string(size_t(w), fill)) {}

  int PlacesWidth() const override { return static_cast<int>(rows_[0].size()); }
  int PlacesHeight() const override { return static_cast<int>(rows_.size()); }
  bool TestPlace(int x, int y, int, CGameObject*, int* ground) override {
    ++tests;
    const char c = rows_[size_t(y)][size_t(x)];
    *ground = Code(c);
    return c == '#';
  }
  char& At(int x, int y) { return rows_[size_t(y)][size_t(x)]; }
  static int Code(char c) {
    switch (c) {
      case '.':
        return 1;
      case 'm':
        return 2;
      case 's':
        return 3;
      case 'n':
        return 4;
      case 'c':
        return 5;
      case '~':
        return 6;
      case 'i':
        return 7;
      default:
        return 0;
    }
  }

  int tests = 0;

 private:
  std::vector<std::string> rows_;
};

struct MazePoint {
  int x, y;
  bool operator==(const MazePoint&) const = default;
};

// The places a path visits after the start, first step first (the path's
// highest byte), stepping `unit` map units a step.
inline std::vector<MazePoint> FollowPath(MazePoint start, const CPathFinder::Path& path, int unit = 1) {
  static constexpr int kDx[8] = {1, 1, 1, 0, -1, -1, -1, 0}, kDy[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
  std::vector<MazePoint> places;
  for (size_t i = path.size(); i-- > 0;) {
    start.x += kDx[path[i] & 7] * unit;
    start.y += kDy[path[i] & 7] * unit;
    places.push_back(start);
  }
  return places;
}
