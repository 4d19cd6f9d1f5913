/*
 * Runs searches over mazes typed as text and checks the path bytes, the end place and the state
 * left behind. FindPath starts a search, and Continue resumes one that ran out of steps from the
 * open list and marks the finder has kept. A path is stored backwards, its last byte being the
 * first step, so FollowPath replays it from the end. Several tests use a finder twice or compare
 * two, since neither pauses nor earlier searches may change an answer.
 */
#include <gtest/gtest.h>

#include "tests/world/PathMaze.h"
#include "world/PathFinder.h"

namespace {
constexpr int kSmall = CPathFinder::kSmallCreature;
constexpr int kAll = CPathFinder::kUnlimitedSteps;

CPathFinder::Path Find(CPathFinder& finder, MazePoint from, MazePoint to, int steps = kAll, int kind = kSmall) {
  return finder.FindPath(from.x, from.y, to.x, to.y, steps, kind, nullptr);
}

// A path is sound when every place it visits is inside the maze and not
// blocked, and it ends where the finder says.
void ExpectSound(TextMaze& maze, const CPathFinder& finder, MazePoint from, const CPathFinder::Path& path) {
  // A fatal assertion leaves this helper but not the calling test. It comes first because
  // places.back() below needs at least one step.
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(finder.PathLastIndex(), static_cast<int>(path.size()) - 1);
  const std::vector<MazePoint> places = FollowPath(from, path);
  for (const MazePoint& p : places) {
    ASSERT_TRUE(p.x >= 0 && p.y >= 0 && p.x < maze.PlacesWidth() && p.y < maze.PlacesHeight()) << p.x << "," << p.y;
    EXPECT_NE(maze.At(p.x, p.y), '#') << p.x << "," << p.y;
    EXPECT_NE(maze.At(p.x, p.y), '~') << p.x << "," << p.y;
  }
  EXPECT_EQ(places.back(), (MazePoint{finder.EndX(), finder.EndY()}));
}

// A corridor that winds from the top left to the bottom left: a long search.
TextMaze Serpentine() {
  // Ten walls at y = 2, 6, ..., 38 stand three rows apart. The gap is at x = 39 for y = 2 and at x
  // = 0 for y = 6, so each corridor has to be crossed from end to end.
  TextMaze maze(40, 41, '.');
  for (int y = 2; y < 40; y += 4) {
    for (int x = 0; x < 40; ++x) maze.At(x, y) = '#';
    maze.At(y % 8 == 2 ? 39 : 0, y) = '.';  // gaps at alternate ends
  }
  return maze;
}
}  // namespace

TEST(PathFinder, StartOnTheGoalGivesNoPath) {
  TextMaze maze(8, 8, '.');
  CPathFinder finder(maze);
  EXPECT_TRUE(Find(finder, {3, 3}, {3, 3}).empty());
  EXPECT_EQ(finder.NodeBudget(), 0);
  EXPECT_EQ(finder.PathLastIndex(), -1);
  EXPECT_FALSE(finder.Searching());
}

TEST(PathFinder, OneStepGivesItsDirectionAndTheGroundItLeaves) {
  struct Case {
    int dx, dy;
    char ground;
    uint8_t byte;
  };
  // The top two bits hold a ground class, the low three a direction: 0x81 is 0x80 with direction
  // 1, east. Directions run clockwise from 0 at (1, -1), y growing downwards. Heath, sand and snow
  // give class 0x80, marsh and ice 0x40.
  const Case cases[] = {
      {1, 0, '.', 0x81},  {1, -1, '.', 0x80}, {1, 1, '.', 0x82},   {0, 1, '.', 0x83},
      {-1, 1, '.', 0x84}, {-1, 0, '.', 0x85}, {-1, -1, '.', 0x86}, {0, -1, '.', 0x87},
      {1, 0, 's', 0x81},  {1, 0, 'n', 0x81},  {1, 0, 'i', 0x41},   {1, 0, 'm', 0x41},
  };
  for (const Case& c : cases) {
    TextMaze maze(5, 5, '.');
    maze.At(2, 2) = c.ground;
    CPathFinder finder(maze);
    const CPathFinder::Path path = Find(finder, {2, 2}, {2 + c.dx, 2 + c.dy});
    EXPECT_EQ(path, CPathFinder::Path{c.byte}) << c.dx << "," << c.dy << " " << c.ground;
    EXPECT_EQ(finder.State(), CPathFinder::kReached);
    EXPECT_EQ(finder.EndX(), 2 + c.dx);
    EXPECT_EQ(finder.EndY(), 2 + c.dy);
    EXPECT_FALSE(finder.Searching());  // a found path frees the lists
  }
}

TEST(PathFinder, DirectionsOfStepSigns) {
  const int expected[3][3] = {{6, 5, 4}, {7, 0, 3}, {0, 1, 2}};  // [dx + 1][dy + 1]; (0, 0) gives 0
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy) EXPECT_EQ(CPathFinder::DirectionOf(dx, dy), expected[dx + 1][dy + 1]);
}

TEST(PathFinder, GoesAroundAWallThroughItsGap) {
  TextMaze maze({
      "..........",
      "....#.....",
      "....#.....",
      "....#.....",
      "....#.....",
      "....#.....",
      "..........",
  });
  CPathFinder finder(maze);
  const CPathFinder::Path path = Find(finder, {1, 3}, {8, 3});
  ExpectSound(maze, finder, {1, 3}, path);
  EXPECT_EQ(finder.State(), CPathFinder::kReached);
  EXPECT_EQ(finder.EndX(), 8);
  EXPECT_EQ(finder.EndY(), 3);
  EXPECT_GT(path.size(), 7u);  // longer than the straight line
}

TEST(PathFinder, SeaAndBlockedPlacesAreNotEnteredMarshIs) {
  TextMaze maze({
      "~~~~~~~",
      "~mmmmm~",
      "~.~#~.~",
      "~~~~~~~",
  });
  CPathFinder finder(maze);
  const CPathFinder::Path path = Find(finder, {1, 2}, {5, 2});
  ExpectSound(maze, finder, {1, 2}, path);
  EXPECT_EQ(finder.State(), CPathFinder::kReached);
}

TEST(PathFinder, AGoalBeyondTheSeaLeadsToTheNearestShore) {
  TextMaze maze({
      "......~~~~....",
      "......~~~~....",
      "......~~~~....",
      "......~~~~....",
      "......~~~~....",
  });
  CPathFinder finder(maze);
  const CPathFinder::Path path = Find(finder, {1, 1}, {11, 3});
  ExpectSound(maze, finder, {1, 1}, path);
  // Either limit may stop the search first; both answer with the best place found. That is (5, 3),
  // in the last land column and on the goal's row.
  EXPECT_TRUE(finder.State() == CPathFinder::kExhausted || finder.State() == CPathFinder::kOverBudget)
      << finder.State();
  EXPECT_EQ(finder.EndX(), 5);
  EXPECT_EQ(finder.EndY(), 3);
}

TEST(PathFinder, AWalkerLeavingTheWaterMayCrossSea) {
  TextMaze maze({
      "~~~~~~",
      "~ccc..",
      "~~~~~~",
  });
  CPathFinder finder(maze);
  finder.SetCostThreshold(14);
  const CPathFinder::Path path = Find(finder, {0, 1}, {5, 1});
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(finder.State(), CPathFinder::kReached);
  EXPECT_EQ(path.back() & 0xC0, 0x40);  // leaving deep sea: the slow class
}

TEST(PathFinder, EnclosedStartHasNoPath) {
  TextMaze maze({
      ".....",
      ".###.",
      ".#.#.",
      ".###.",
      ".....",
  });
  CPathFinder finder(maze);
  EXPECT_TRUE(Find(finder, {2, 2}, {4, 4}).empty());
  // The state alone does not tell whether there is a path: a search that got nearer its goal can
  // end in kExhausted too. Here no neighbour of the start can be entered, so the path is empty.
  EXPECT_EQ(finder.State(), CPathFinder::kExhausted);
  EXPECT_FALSE(finder.Searching());
}

TEST(PathFinder, NodeBudgetRunsOutOnTheBestNode) {
  TextMaze maze = Serpentine();
  CPathFinder finder(maze);
  // The goal is 40 units away in a straight line, but ten crossings of 39 steps make the real way
  // at least 390. The small factor ends the budget well before that.
  finder.SetNodeFactor(1.0);
  const CPathFinder::Path path = Find(finder, {0, 0}, {0, 40});
  EXPECT_EQ(finder.State(), CPathFinder::kOverBudget);
  ExpectSound(maze, finder, {0, 0}, path);
  EXPECT_NE(finder.EndY(), 40);
}

TEST(PathFinder, NodeArraysHoldEightNodesForEveryExpansionTheBudgetAllows) {
  TextMaze maze(64, 64, '.');
  CPathFinder finder(maze);
  finder.Begin(0, 0, 30, 40, kAll, kSmall, nullptr);
  EXPECT_EQ(finder.NodeBudget(), 50 * 30);
  // Begin has sized the search without running it: distance 50 at 30 nodes a unit is 1500. An
  // expansion can add eight neighbours, so at least 8 x 1502 = 12016 nodes must fit.
  EXPECT_GE(finder.NodeCapacity(), 8 * (finder.NodeBudget() + 2));
}

TEST(PathFinder, AGoalOffTheMapSizesNoMoreThanTheMap) {
  TextMaze maze(16, 16, '.');
  CPathFinder finder(maze);
  const CPathFinder::Path path = Find(finder, {2, 2}, {100, 100});
  // The goal is about 138 units away, which at 30 nodes a unit would ask for over 4000. The map's
  // 256 places limit the budget instead.
  EXPECT_LE(finder.NodeBudget(), 16 * 16 + 2);
  EXPECT_EQ(finder.State(), CPathFinder::kExhausted);  // every place seen, the corner nearest
  ExpectSound(maze, finder, {2, 2}, path);
  EXPECT_EQ(finder.EndX(), 15);
  EXPECT_EQ(finder.EndY(), 15);
  // So far away that no estimate fits: no path, and no overflow on the way.
  EXPECT_TRUE(Find(finder, {2, 2}, {30000, 30000}).empty());
  EXPECT_LE(finder.NodeBudget(), 16 * 16 + 2);
}

TEST(PathFinder, RunsOf250StepsSuspendAndContinueToTheSamePath) {
  TextMaze maze = Serpentine();
  CPathFinder whole(maze);
  const CPathFinder::Path expected = Find(whole, {0, 0}, {0, 40});
  ExpectSound(maze, whole, {0, 0}, expected);

  CPathFinder finder(maze);
  CPathFinder::Path path = Find(finder, {0, 0}, {0, 40}, 250);
  EXPECT_TRUE(path.empty());
  EXPECT_EQ(finder.State(), CPathFinder::kSuspended);
  EXPECT_TRUE(finder.Searching());
  int calls = 1;
  while (path.empty() && finder.State() == CPathFinder::kSuspended && calls < 100) {
    path = finder.Continue(250);
    ++calls;
  }
  // More than two runs means that the first Continue stopped short as well, so the search was
  // suspended at least twice.
  EXPECT_GT(calls, 2) << calls;
  EXPECT_EQ(finder.State(), CPathFinder::kReached);
  EXPECT_EQ(path, expected);
  EXPECT_EQ(finder.PathLastIndex(), whole.PathLastIndex());
}

TEST(PathFinder, ARunWithoutStepsKeepsTheOpenList) {
  TextMaze maze({
      "..........",
      "....#.....",
      "....#.....",
      "..........",
  });
  CPathFinder whole(maze);
  const CPathFinder::Path expected = Find(whole, {1, 2}, {8, 2});
  CPathFinder finder(maze);
  // With no steps allowed the state is kNoSteps, not kSuspended. The start must stay on the open
  // list, or Continue would have nothing to expand and give no path.
  EXPECT_TRUE(Find(finder, {1, 2}, {8, 2}, 0).empty());
  EXPECT_EQ(finder.State(), CPathFinder::kNoSteps);
  EXPECT_EQ(finder.Continue(kAll), expected);
  EXPECT_EQ(finder.State(), CPathFinder::kReached);
}

TEST(PathFinder, ContinuingWithoutASearchAnswersNoPath) {
  TextMaze maze(8, 8, '.');
  CPathFinder finder(maze);
  EXPECT_TRUE(Find(finder, {0, 0}, {7, 7}, 1).empty());
  finder.Reset();
  EXPECT_TRUE(finder.Continue(250).empty());
  EXPECT_EQ(finder.State(), CPathFinder::kExhausted);  // nobody waits for a dropped search
}

TEST(PathFinder, MarkTableShiftsFitEveryMapSize) {
  // The shift is the smallest that brings the last coordinate below 512. At 1024 units, 1023 >> 1
  // is 511 and fits; at 1025, 1024 >> 1 is 512, so the shift becomes 2.
  const std::pair<int, int> cases[] = {{64, 0}, {512, 0}, {513, 1}, {600, 1}, {1024, 1}, {1025, 2}, {2048, 2}};
  for (const auto& [size, shift] : cases) {
    TextMaze maze(size, 4, '.');
    CPathFinder finder(maze);
    EXPECT_EQ(finder.MarkShiftX(), shift) << size;
    EXPECT_EQ(finder.MarkShiftY(), 0) << size;
  }
}

TEST(PathFinder, SearchesPastUnit512OnMapsOfOtherSizes) {
  // The same wall, near the origin of a small map and past unit 512 of a
  // 600-unit one, where neighbouring places share mark cells.
  const std::vector<std::string> wall = {
      "..........", "....#.....", "....#.....", "....#.....", "..........",
  };
  TextMaze small(wall);
  CPathFinder near(small);
  const CPathFinder::Path expected = Find(near, {1, 2}, {8, 2});
  ASSERT_FALSE(expected.empty());

  TextMaze big(600, 600, '.');
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 10; ++x) big.At(580 + x, 590 + y) = wall[size_t(y)][size_t(x)];
  // The fence at x = 579 and 590, y = 589 and 595 stands in for the small map's edges. Without it
  // the way round the wall could leave the ten by five room and differ.
  for (int x = 578; x < 592; ++x) big.At(x, 589) = big.At(x, 595) = '#';  // same room
  for (int y = 589; y < 596; ++y) big.At(579, y) = big.At(590, y) = '#';
  CPathFinder far(big);
  EXPECT_EQ(Find(far, {581, 592}, {588, 592}), expected);
  EXPECT_EQ(far.State(), CPathFinder::kReached);
}

TEST(PathFinder, GenerationWrapMakesTheMarkTableAnew) {
  TextMaze maze({
      "..........",
      "....#.....",
      "....#.....",
      "....#.....",
      "..........",
  });
  CPathFinder fresh(maze);
  const CPathFinder::Path first = Find(fresh, {1, 2}, {8, 2});
  const CPathFinder::Path second = Find(fresh, {8, 0}, {1, 4});
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());

  // Two searches at generation 0, each after a wrap: the second must not
  // see the marks of the first.
  CPathFinder finder(maze);
  finder.SetGeneration(0xFFFFFFFFu);
  EXPECT_EQ(Find(finder, {1, 2}, {8, 2}), first);
  EXPECT_EQ(finder.Generation(), 0u);
  // Generation 0 comes round again after a search that marked places with 0. Were those marks
  // still in the table, places would look visited already, so the wrap has to clear them.
  finder.SetGeneration(0xFFFFFFFFu);
  EXPECT_EQ(Find(finder, {8, 0}, {1, 4}), second);
  EXPECT_EQ(finder.Generation(), 0u);
  EXPECT_EQ(Find(finder, {1, 2}, {8, 2}), first);
  EXPECT_EQ(finder.Generation(), 1u);
}

TEST(PathFinder, BoatsStepWholeTiles) {
  TextMaze maze(32, 32, '.');
  // The wall's x is a multiple of 4, so a boat going straight on from x = 4 would land on it,
  // where the check below sees it. The way round opens at y = 24.
  for (int y = 0; y < 24; ++y) maze.At(12, y) = '#';
  CPathFinder finder(maze);
  const CPathFinder::Path east = Find(finder, {4, 4}, {8, 4}, kAll, CPathFinder::kBoat);
  EXPECT_EQ(east, CPathFinder::Path{0x81});
  const CPathFinder::Path path = Find(finder, {4, 4}, {20, 4}, kAll, CPathFinder::kBoat);
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(finder.State(), CPathFinder::kReached);
  const std::vector<MazePoint> places = FollowPath({4, 4}, path, 4);
  EXPECT_EQ(places.back(), (MazePoint{20, 4}));
  for (const MazePoint& p : places) EXPECT_NE(maze.At(p.x, p.y), '#') << p.x << "," << p.y;
  // The other kind that steps whole tiles writes its steps the same way.
  EXPECT_EQ(Find(finder, {4, 4}, {4, 8}, kAll, CPathFinder::kTileWalker).size(), 1u);
  EXPECT_EQ(Find(finder, {4, 4}, {4, 8}, kAll, CPathFinder::kTileWalker)[0] & 7, 3);
}

TEST(PathFinder, HeuristicWeighsSquaredDistanceBoatsAQuarter) {
  TextMaze maze(16, 16, '.');
  CPathFinder finder(maze);
  // The estimate is ten times the squared distance, with no root taken: 36 + 64 = 100 gives 1000,
  // and four units give 160. A boat gets a quarter, 250.
  finder.Begin(0, 0, 6, 8, 0, kSmall, nullptr);
  EXPECT_EQ(finder.Heuristic(0, 0), 1000);
  EXPECT_EQ(finder.Heuristic(6, 4), 160);
  finder.Begin(0, 0, 6, 8, 0, CPathFinder::kBoat, nullptr);
  EXPECT_EQ(finder.Heuristic(0, 0), 250);
}
