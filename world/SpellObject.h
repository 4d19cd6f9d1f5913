#pragma once
// The fields of a spell object under the names the spell step uses. The
// record keeps them in its spell part; the map file and the state walk read
// that part as it is.

#include <cstdint>

#include "world/GameObject.h"

namespace spell {

// Phases of a spell object.
enum Phase : uint8_t {
  kTravel = 0,
  kStart = 1,
  kTravelEnd = 2,
  kFinished = 6,
  kHit = 131,
  kHitStart = 132,
  kHitEnd = 133,
  kNotCountered = 135,  // and, after the resist test, missed
  kArrived = 136,       // and, after a counter, countered
};

// Launch, travel and effect kinds of the spell table.
enum Launch : uint8_t { kToTarget = 1, kOnTarget = 2, kCircle = 3, kZone = 4, kLob = 5 };
enum Travel : uint8_t { kLinear = 1, kTravelZone = 2, kTravelLob = 3 };
enum Effect : uint8_t {
  kSubLife = 1,
  kRonde,
  kControl,
  kSummonWeak,
  kSummonNormal,
  kSummonStrong,
  kInertia,
  kHeal,
  kMagma,
  kPetrify,
  kRiseDead,
  kShadow,
};

// Target flags: low byte kinds, second byte relations.
inline constexpr uint32_t kPeople = 0x01, kBuildings = 0x02, kBoats = 0x04, kGround = 0x08, kWeak = 0x10,
                          kNormal = 0x20, kStrong = 0x40, kDead = 0x80, kNoCaster = 0x100, kFriends = 0x200,
                          kEnemies = 0x400;
inline constexpr uint8_t kVision = 0x01, kNoLimit = 0x02;
// Bit 7 of an object's frame byte: a ranked spell works on it.
inline constexpr uint8_t kSpellMark = 0x80;

inline uint16_t& Direction(CGameObject& o) { return o.secondPose; }
inline uint16_t& EndX(CGameObject& o) { return o.spellWords[0]; }
inline uint16_t& EndY(CGameObject& o) { return o.spellWords[1]; }
inline uint16_t& StartX(CGameObject& o) { return o.spellWords[2]; }
inline uint16_t& StartY(CGameObject& o) { return o.spellWords[3]; }
inline int32_t& ArcX(CGameObject& o) { return o.targetX; }
inline int32_t& ArcY(CGameObject& o) { return o.targetY; }
inline uint32_t& EffectTimer(CGameObject& o) { return o.spellLongs[0]; }
inline uint8_t& PhaseOf(CGameObject& o) { return o.animPhase; }
inline uint16_t& Counter(CGameObject& o) { return o.spellWord; }
inline uint8_t& Power(CGameObject& o) { return o.spellBytes[0]; }
inline uint16_t& CasterType(CGameObject& o) { return o.spellTail[0]; }
inline CGameObject*& Caster(CGameObject& o) { return o.spellCaster; }
inline CGameObject*& Target(CGameObject& o) { return o.spellTarget; }

}  // namespace spell
