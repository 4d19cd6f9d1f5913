#pragma once
// The seasons map of the sample set, in Custom\: short seasons over a
// northern bay. Its coastal sea freezes in winter: the longship moored in
// it is caught in the ice and moors; the leafy bushes by the shore die with
// the first frost. Object ids are those the map gives, in placing order.
namespace sample::seasonmap {

inline constexpr const char* kSeasonMap = "Season.ter";
// The seed the demonstration runs with.
inline constexpr int kSeasonSeed = 5;
// Both seasons last this many frames: the first winter begins at frame 10.
inline constexpr int kSeasonLength = 10;

// The player's clan (kind 0).
inline constexpr int kPlayer = 0;

// The longship in the bay, two workers on the shore, then the bushes that
// winter kills and the trees that stand through it.
inline constexpr int kBoat = 0;
inline constexpr int kWorkers[2] = {1, 2};
inline constexpr int kBushes[3] = {3, 4, 5};
inline constexpr int kFirstTree = 6;
// The boat's place (map units): the view opens on it.
inline constexpr int kBoatX = 132, kBoatY = 128;

}  // namespace sample::seasonmap
