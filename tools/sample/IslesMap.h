#pragma once
// The isles of the sample set (Tests\Isles.ter): two islands linked by sea.
// The computer clan 1 holds the north of the west island, the computer clan
// 2 the east island; each settlement has its hall, storehouse, breeding
// house, goats' pen and shrine, peasants, warriors, archers, goats and a
// knorr at the shore. The player's clan 0 camps in the south-west of the
// west island, by a pond. Wild animals (clan 132): a deer herd on each
// island, a wolf, two sharks (one in the pond), a sea serpent and a shoal
// of fish. The orders file sends a peasant of clan 0 swimming by the shark
// and clan 0's warriors against clan 1. Object ids are the map's, in
// placing order.
namespace sample::isles {

inline constexpr const char* kMap = "Isles.ter";
inline constexpr const char* kOrders = "isles.ord";
inline constexpr const char* kFolder = "Tests";
inline constexpr int kSeed = 9;

inline constexpr int kPlayer = 0, kWest = 1, kEast = 2, kWildClan = 132;

// One computer settlement's objects, in placing order from its first id.
struct Settlement {
  int hall, store, breeding, pen, shrine;
  int workers[3];
  int fighters[6];
  int fighterCount;
  int archers[2];
  int goats[3];
  int knorr;
};
inline constexpr Settlement kWestIds = {0, 1, 2, 3, 4, {5, 6, 7}, {8, 9, 10, 11, -1, -1}, 4, {12, 13}, {14, 15, 16},
                                        17};
inline constexpr Settlement kEastIds = {18, 19,       20,           21, 22, {23, 24, 25}, {26, 27, 28, 29, 30, 31},
                                        6,  {32, 33}, {34, 35, 36}, 37};
// Clan 0: its camp's storehouse (a settlement a computer clan may choose
// against clan 1's), four warriors who raid, the peasant who swims and six
// warriors who guard the camp: the camp is the stronger of the two targets.
inline constexpr int kCamp = 38;
inline constexpr int kRaiders[4] = {39, 40, 41, 42};
inline constexpr int kSwimmer = 43;
inline constexpr int kGuards[6] = {44, 45, 46, 47, 48, 49};
// Clan 132.
inline constexpr int kWestDeer[4] = {50, 51, 52, 53};
inline constexpr int kEastDeer[4] = {54, 55, 56, 57};
inline constexpr int kWolf = 58;
inline constexpr int kSharks[2] = {59, 60};
inline constexpr int kSerpent = 61;
inline constexpr int kFish = 62;
// A skiff by each knorr, clan 1's then clan 2's: a war band of more than
// one boat's crew sails in both.
inline constexpr int kSkiffs[2] = {63, 64};

// When the orders file sends the swimmer into the west island's pond (to
// the map point given: its middle, where a shark lives) and the raiders
// against clan 1's first warrior.
inline constexpr int kSwimAt = 200, kSwimX = 50, kSwimY = 114;
inline constexpr int kRaidAt = 1500;
inline constexpr int kAttackCode = 5, kMoveCode = 1;

// The demonstration's length and its save points.
inline constexpr int kFrames = 20000, kSavedAt = 10000;

}  // namespace sample::isles
