// Where fights reach work built elsewhere: one forwarder each, so the
// calls change in one place when that work lands.
#include <cstdlib>
#include <string>

#include "data/InterfaceMsgTable.h"
#include "world/EventRing.h"
#include "world/GameMap.h"

namespace {
// Map units around a warned place within which a warning is the same fight's.
constexpr int kSameFightPlace = 16;
}  // namespace

void CGameMap::SeamPostAttackMessage(int x, int y) {
  // The general text and voice 0 of the message table, at the attacker.
  const std::string text(data::InterfaceMsgTable().GetGeneralText(0));
  const int voice = data::InterfaceMsgTable().GetGeneralValue(0);
  // A fight warns on each of its frames: while the ring still holds this
  // warning for a place near the attacker, the ring keeps that one and does
  // not fill with copies (the player would hear the horn five times over).
  for (int i = 0; i < kEventRingSize; ++i) {
    const EventRingEntry e = EventRing_Entry(i);
    if (e.kind == 0 && e.voice == voice && (e.text ? text == e.text : text.empty()) &&
        std::abs(e.x - x) <= kSameFightPlace && std::abs(e.y - y) <= kSameFightPlace)
      return;
  }
  PostMessage(text.empty() ? nullptr : text.c_str(), voice, 0, x, y, 0);
}

void CGameMap::SeamCastProjectile(int spell, CGameObject* caster, CGameObject* target, int dx, int dy, int x, int y) {
  CastSpell(spell, caster, target, dx, dy, x, y);
}

void CGameMap::SeamOccupyFootprint(CGameObject* boat, int waterAllowed) { OccupyFootprint(boat, waterAllowed); }

void CGameMap::SeamRestorePreviousPose(CGameObject* boat, int keepOff) { RestorePreviousPose(boat, keepOff); }

void CGameMap::SeamPlaceNextTo(CGameObject* boat, CGameObject* member, int waterAllowed) {
  PlaceNextTo(boat, member, waterAllowed);
}

void CGameMap::SeamMergeClanInto(int receiver, int donor, int flag) { MergeClanInto(receiver, donor, flag); }

bool CGameMap::SeamIsShark(const CGameObject* object) { return IsSharkKind(const_cast<CGameObject*>(object)) != 0; }

bool CGameMap::SeamIsSerpent(const CGameObject* object) { return IsSerpentKind(const_cast<CGameObject*>(object)) != 0; }
