#pragma once
// Small shared pieces of movement and the frame step.
#include "behaviour/AgentNode.h"
#include "world/GameObject.h"

namespace movement {

// Map-unit offsets of the eight directions.
inline constexpr int kDx[8] = {1, 1, 1, 0, -1, -1, -1, 0};
inline constexpr int kDy[8] = {-1, 0, 1, 1, 1, 0, -1, -1};

inline bool IsBoatObject(const CGameObject* o) { return o->kind == ObjectKind::Boat; }
inline bool HasAgent(const CGameObject* o) { return o->mailbox && o->mailbox->Agent(); }
// An agent that belongs to a group (its parent is a group agent).
inline bool HasGroupAgent(const CGameObject* o) { return o->mailbox && o->mailbox->Agent() && o->mailbox->Group(); }

// The boat's 12-bit destination and the state kept in the top of its y word.
inline bool BoatDestinationSet(const CGameObject* o) { return (o->boatDestX & 0x0FFF) != 0x0FFF; }
inline int BoatDestinationDistance2(const CGameObject* o) {
  const int dx = (o->boatDestX & 0x0FFF) - o->x, dy = (o->boatDestY & 0x0FFF) - o->y;
  return dx * dx + dy * dy;
}
inline void SetBoatState(CGameObject* o, int state) {
  o->boatDestY = static_cast<uint16_t>((o->boatDestY & 0x0FFF) | (state & 0xF000));
}
inline void ReturnBoatNextCell(CGameObject* o) {
  o->startX = o->x;
  o->startY = o->y;
}

}  // namespace movement
