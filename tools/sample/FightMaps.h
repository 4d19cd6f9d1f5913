#pragma once
// The two fight maps of the sample set and their orders files, in Custom\:
// Fight.ter (a melee, archers and a mage, and a fight far from the opening
// view) and FightCoast.ter (a crewed war boat under fire from the shore,
// and a computer clan's boat sent to land). Object ids are those the maps
// give, in placing order; the orders files name them.
namespace sample::fightmap {

inline constexpr const char* kFightMap = "Fight.ter";
inline constexpr const char* kFightOrders = "Fight.ord";
inline constexpr const char* kCoastMap = "FightCoast.ter";
inline constexpr const char* kCoastOrders = "FightCoast.ord";
// The seeds the demonstration runs with.
inline constexpr int kFightSeed = 7, kCoastSeed = 11;

// The player's clan (kind 0) and the computer clan at war with it (kind 3).
inline constexpr int kPlayer = 0, kFoe = 1;

// Fight.ter: six duels, warrior against warrior, each linked to the other
// in the map, in two columns of three, one above the other on screen; the mage (the player's clan's
// caster, holding its staff) linked to a foe's archer of its own, within
// its sight; far off, two foes linked to a lone warrior of the player's.
// The orders file has the player's two archers attack the foe's archer (a
// player's attack order, carried out by their agents), then sends them on
// to the far fight. Every mechanic has several chances that do not wait on
// one another, so the demonstration shows them whatever the seed.
inline constexpr int kOurWarriors[6] = {0, 1, 2, 13, 14, 15};
inline constexpr int kTheirWarriors[6] = {3, 4, 5, 16, 17, 18};
inline constexpr int kArchers[2] = {6, 7};
inline constexpr int kMage = 8;
inline constexpr int kLoneWarrior = 9;
inline constexpr int kRaiders[2] = {10, 11};
// The foe's archer, away from the melee: the player's archers shoot at it.
inline constexpr int kFoeArcher = 12;
// The foe's archer the mage casts at, south of it.
inline constexpr int kMagesFoe = 19;
// The melee's place (map units): the first duel; the others of its column
// stand 8 and 16 further south. The second column stands 10 east and 10
// north of the first: on screen right above it, 11 map units away.
inline constexpr int kMeleeX = 90, kMeleeY = 90, kColumnShift = 10;
// The view opens on the middle of the duels, all of them on screen: a
// duellist off screen would be told as an attack every frame it strikes,
// and those messages would crowd out the far fight's.
inline constexpr int kViewX = kMeleeX + 4, kViewY = kMeleeY + 7;
// The fight off screen.
inline constexpr int kFarX = 210, kFarY = 210;
// When the orders file sends the archers on the foe's archer, and on to
// the far fight.
inline constexpr int kArchersAttack = 1, kArchersLeave = 600;

// FightCoast.ter: the player's longship near the shore with its crew A, B
// and C, the foe's archers and warriors on the beach linked to it; the
// foe's longship with three warriors aboard, which the orders file sends to
// a point on land.
inline constexpr int kWarBoat = 0;
// Where the war boat floats (map units): near enough to the beach that its
// crew, swimming from the wreck, see the land and make for it.
inline constexpr int kWarBoatX = 130, kWarBoatY = 120;
inline constexpr int kCrew[3] = {1, 2, 3};
inline constexpr int kShoreArchers[3] = {4, 5, 6};
inline constexpr int kTheirBoat = 7;
inline constexpr int kTheirPassengers[3] = {8, 9, 10};
// Where the foe's boat is sent (map units): the beach, as a click on it.
inline constexpr int kLandingX = 122, kLandingY = 42;

}  // namespace sample::fightmap
