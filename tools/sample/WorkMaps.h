#pragma once
// The work map of the sample set and its orders file, in Custom\: Work.ter
// (a forest and rocks by the player's storehouse, a sawmill at work, a
// sawmill site, the nursery, and a weaker clan nearby). Object ids are
// those the map gives, in placing order; the orders file names them.
namespace sample::workmap {

inline constexpr const char* kWorkMap = "Work.ter";
inline constexpr const char* kWorkOrders = "Work.ord";
// The seed the demonstration runs with, and the frame it is saved at.
inline constexpr int kWorkSeed = 1, kWorkSaveFrame = 400;

// The player's clan and a weaker clan (less renown) it subdues.
inline constexpr int kPlayer = 0, kWeaker = 1;

// The player's buildings: the storehouse, the sawmill at work (wood in its
// store), the sawmill site (its foundation waiting for wood, which it
// holds) and the nursery.
inline constexpr int kStore = 0, kSawmill = 1, kSite = 2, kNursery = 3;
// The player's people: a woodcutter, two sawyers, a builder, the nursery's
// parents (a worker and a fighter) and the envoy who subdues the weaker
// clan.
inline constexpr int kWoodcutter = 4;
inline constexpr int kSawyers[2] = {5, 6};
inline constexpr int kBuilder = 7;
inline constexpr int kParents[2] = {8, 9};
inline constexpr int kEnvoy = 10;
// The weaker clan: its house and two workers.
inline constexpr int kWeakHouse = 11;
inline constexpr int kWeakWorkers[2] = {12, 13};
// The tree the woodcutter fells, first of the forest.
inline constexpr int kFelledTree = 14;

// Where things stand (map units).
inline constexpr int kStoreX = 100, kStoreY = 100;
inline constexpr int kSawmillX = 124, kSawmillY = 108;
inline constexpr int kSiteX = 144, kSiteY = 96;
inline constexpr int kNurseryX = 100, kNurseryY = 128;
inline constexpr int kWeakX = 176, kWeakY = 150;

// The wood the sawmill and the site hold at the start.
inline constexpr int kSawmillWood = 2, kSiteWood = 2;

}  // namespace sample::workmap
