#pragma once
// The islands map of the sample set (Custom\Islands.ter): the player's clan
// 0 on the west island, the computer clan 1 with hall, storehouse and
// workers on the east one, with a wood, rocks and room to build. Its twin
// with short seasons and the orders file that keeps clan 0's workers
// felling. Object ids are the map's, in placing order.
namespace sample::islands {

inline constexpr const char* kMap = "Islands.ter";
// The seasons twin is a test map: it lies in Tests\, out of the games list.
inline constexpr const char* kSeasonMap = "islands-season.ter";
inline constexpr const char* kTestFolder = "Tests";
inline constexpr const char* kOrders = "islands.ord";
inline constexpr int kSeed = 5;
inline constexpr int kSeasonFrames = 3000;

inline constexpr int kPlayer = 0, kComputer = 1;
// Clan 1's hall and storehouse.
inline constexpr int kComputerHall = 6, kComputerStore = 7;
// The order code of work on a tree.
inline constexpr int kWorkCode = 9;

struct Felling {
  int frame, worker, tree;
};
// Clan 0's two workers (ids 2 and 3) and the trees of the west island
// (ids 12 to 14).
inline constexpr Felling kFelling[] = {{1, 2, 12}, {1, 3, 13}, {1200, 2, 14}, {1200, 3, 12}, {2400, 2, 13}};

}  // namespace sample::islands
