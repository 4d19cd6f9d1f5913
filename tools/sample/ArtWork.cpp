/*
 * Draws construction sequences and bushes as sprite frames; a building's footprint starts with
 * every cell at 1, and AddDoorway then rewrites two of them, so it must run after the footprint is
 * set.
 */
#include "tools/sample/ArtWork.h"

#include <algorithm>
#include <cmath>

namespace sample::art {

WskFileData MakeBuildingSteps(Building kind, int steps, int frames, int season, int zoom) {
  // With steps 4 and frames 6, pictures 3, 4 and 5 all show step 3.
  WskFileData f = MakeAnimation(
      frames, true, [&](int fr) { return DrawBuilding(kind, std::min(fr, steps - 1), steps, 0, season, zoom); });
  int cw, ch;
  BuildingFootprint(kind, &cw, &ch);
  f.footprint = WskFootprint{uint16_t(cw), uint16_t(ch), 0, 0, std::vector<uint8_t>(size_t(cw) * ch, 1)};
  return f;
}

void AddDoorway(std::optional<WskFootprint>& footprint) {
  if (!footprint || footprint->width < 2 || footprint->height < 1) return;
  // Cells are stored row by row: in a 3 x 2 footprint the front row starts at index 3, so cells 3
  // and 4 change.
  const size_t front = size_t(footprint->height - 1) * footprint->width;
  footprint->cells[front] = 2;
  footprint->cells[front + 1] = 3;
}

FramePicture DrawBush(bool berries, int state, int season, int zoom) {
  const double s = 1.0 / (1 << zoom);
  const int w = std::max(6, int(32 * s)), h = std::max(6, int(28 * s));
  Canvas c(w, h);
  const double cx = w / 2.0, cy = h - 5 * s;
  const Rgb dark{30, 24, 20}, twig{96, 70, 44};
  const Rgb leaf = season ? Rgb{90, 110, 80} : Rgb{64, 128, 56};
  c.Ellipse(cx + 3 * s, cy, 11 * s, 4 * s, dark, 10);
  if (state == 0) {
    for (int k = 0; k < 3; ++k)
      c.Ellipse(cx + (k - 1) * 6 * s, cy - 7 * s - (k % 2) * 3 * s, 7 * s, 6 * s, Scale(leaf, 90 + 10 * k));
    // (k * 5) % 7 runs 0, 5, 3, 1, 6, 4, 2, which scatters the berries in height yet gives the
    // same picture each run.
    if (berries)
      for (int k = 0; k < 7; ++k)
        c.Ellipse(cx - 8 * s + k * 2.6 * s, cy - 5 * s - ((k * 5) % 7) * s, 1.3 * s, 1.3 * s, Rgb{200, 30, 40});
    if (season) c.Ellipse(cx, cy - 12 * s, 9 * s, 2.5 * s, Rgb{244, 246, 250});  // snow
  } else {
    // Bare twigs.
    for (int k = -2; k <= 2; ++k) c.Line(cx, cy, cx + k * 4 * s, cy - (9 - std::abs(k)) * s, 1.2 * s, twig);
  }
  c.Outline(dark);
  return {std::move(c), -int(cx), -int(cy)};
}

}  // namespace sample::art
