// Objects near each other: the squares a computer player asks about, where a
// boat's people sit, and small helpers nothing in the game calls.
#include <algorithm>
#include <cstdlib>

#include "ai/Scenario.h"
#include "data/Geometry.h"
#include "data/TypeTable.h"
#include "world/GameMap.h"
#include "world/GameMapMoveSupport.h"

namespace {
using movement::kDx;
using movement::kDy;

constexpr uint16_t kCollected = 0x200;  // of the state flags, while collecting
constexpr int kFriend = 1;

// Where the first member sits, by the boat's direction (sixteenths).
constexpr int kBoatStart[8][2] = {{32, 80}, {32, 48}, {32, 32}, {48, 32}, {80, 32}, {80, 48}, {80, 80}, {48, 80}};
}  // namespace

std::unique_ptr<CObjectList> CGameMap::CollectObjects(const ObjectQuery* queries, int count) {
  const CTypeTable* types = TypeTable_Instance();
  auto list = std::make_unique<CObjectList>();
  std::vector<CGameObject*> taken;  // in the order taken, to clear the marks
  const int sx = GetShiftX(), sy = GetShiftY();
  for (int i = 0; queries && i < count; ++i) {
    const ObjectQuery& q = queries[i];
    const int c0 = std::max((q.x - q.radius) >> sx, 0), c1 = std::min((q.x + q.radius) >> sx, GetCellColumns() - 1);
    const int r0 = std::max((q.y - q.radius) >> sy, 0), r1 = std::min((q.y + q.radius) >> sy, GetCellRows() - 1);
    // A square of one column or one row of cells asks for nothing.
    if (c0 >= c1 || r0 >= r1) continue;
    for (int c = c0; c <= c1; ++c) {
      for (int r = r0; r <= r1; ++r) {
        for (CMapObject* e = CellHead(c, r); e; e = e->next) {
          CGameObject* o = e->Owner();
          if (!o || (o->stateFlags & kCollected) || !o->HasStaticPart() || o->life == 0) continue;
          if (o->type >= 701 && o->type <= 750) continue;
          if (GetClanRelation(o->clan, q.clan) == kFriend) continue;
          if (o->clan > 32 && !(o->type <= 59 && types && types->GetCreatureKind(o->type) >= 4)) continue;
          o->stateFlags |= kCollected;
          taken.push_back(o);
          list->PushFront(o);
          ++list->count;
        }
      }
    }
  }
  if (taken.empty()) return nullptr;
  for (CGameObject* o : taken) o->stateFlags &= static_cast<uint16_t>(~kCollected);
  return list;
}

void CGameMap::LayOutMemberList(CGameObject* b, std::vector<CGameObject*>& list, int count, bool notify) {
  if (list.empty()) return;
  const int d = GetObjectDirection(b) & 7;
  const int startX = b->fineX + kBoatStart[d][0], startY = b->fineY + kBoatStart[d][1];
  int place = 0;
  for (CGameObject* m : list) {
    if (!m) continue;
    if (place > count) place = 0;
    m->fineX = startX + 16 * place * kDx[d];
    m->fineY = startY + 16 * place * kDy[d];
    ++place;
  }
  // A list shares one map cell: its first member's.
  const int x = list.front() ? list.front()->fineX / 16 : b->x, y = list.front() ? list.front()->fineY / 16 : b->y;
  for (CGameObject* m : list) {
    if (!m) continue;
    const int oldX = m->x, oldY = m->y;
    m->x = static_cast<int16_t>(x);
    m->y = static_cast<int16_t>(y);
    if (notify && m->clan < 16 && ((oldX >> 2) != (x >> 2) || (oldY >> 2) != (y >> 2))) {
      Scenario_CountZoneEntry(*this, m->clan, oldX >> 2, oldY >> 2, x >> 2, y >> 2);
      Scenario_NotifyEvent(*this, m->clan, 6, m->clan, 0, 0);
    }
  }
}

void CGameMap::LayOutBoatMembers(CGameObject* b) {
  const CTypeTable* types = TypeTable_Instance();
  if (!b || !types) return;
  LayOutMemberList(b, b->passengers, types->GetBoatPassengers(b->type), true);
  LayOutMemberList(b, b->crew, types->GetBoatRowers(b->type), true);
  LayOutMemberList(b, b->crew, types->GetBoatRowers(b->type), false);
}

CGameObject* CGameMap::GetMobileTarget(const CGameObject* candidate) const {
  // Only what moves goes for a target of its own: a creature or a boat.
  if (!candidate || !candidate->HasMotionPart() || !candidate->linked) return nullptr;
  if (candidate->linked->stateFlags & kObjDying) return nullptr;
  return candidate->linked;
}

CGameObject* CGameMap::ChooseNearerTarget(const CGameObject* object, CGameObject* a, CGameObject* b) const {
  if (!object || !a) return b;
  if (!b) return a;
  // One that is after the object comes first, then the nearer; a tie keeps
  // the one found first.
  const bool aAfterUs = GetMobileTarget(a) == object, bAfterUs = GetMobileTarget(b) == object;
  if (aAfterUs != bAfterUs) return aAfterUs ? a : b;
  const int da = Math_DistanceSquared(object->x, object->y, a->x, a->y);
  const int db = Math_DistanceSquared(object->x, object->y, b->x, b->y);
  return db < da ? b : a;
}

CGameObject* CGameMap::FindNearestEnemy(CGameObject* o) {
  if (!o) return nullptr;
  // The square of the object's sight radius around it: the radius counts
  // tiles, the query map units.
  const ObjectQuery q{o->x, o->y, 4 * o->sightRadius, o->clan};
  std::unique_ptr<CObjectList> near = CollectObjects(&q, 1);
  CGameObject* best = nullptr;
  for (ObjectListNode* n = near ? near->head : nullptr; n; n = n->next) {
    CGameObject* c = n->object;
    if (!c || c == o || GetObjectRelation(o, c) != 3 || GetFightClass(c) == 8 || IsInReach(o, c, -1, 1) == 0) continue;
    best = ChooseNearerTarget(o, best, c);
  }
  return best;
}

int CGameMap::GetAverageRowerSight(const CGameObject* b) const {
  if (!b) return 0;
  int sum = 0, n = 0;
  for (const auto* list : {&b->crew, &b->passengers})
    for (const CGameObject* m : *list)
      if (m && HasCapability(m, 3)) {
        sum += m->sightShape;
        ++n;
      }
  return n ? sum / n : 0;
}

void CGameMap::FollowLinkedTarget(CGameObject* o) {
  CGameObject* t = o ? o->linked : nullptr;
  if (!t || !t->life) return;
  if (CanMoveInPose(t->type, t->pose) && Math_DistanceSquared(o->x, o->y, t->x, t->y) < 4) return;
  GiveOrder(1, o, o, t->x, t->y, 0, 0x8000);
}

void CGameMap::GetMidpoint(const CGameObject* a, const CGameObject* b, int* x, int* y) {
  if (!a || !b) return;
  if (x) *x = (a->x + b->x) / 2;
  if (y) *y = (a->y + b->y) / 2;
}

int CGameMap::RandomBetween(int a, int b) { return a + SyncRandom(0) % (std::abs(a - b) + 1); }

int CGameMap::GetKindClass(const CGameObject* o) const {
  const CTypeTable* types = TypeTable_Instance();
  return o && types && types->GetCreatureKind(o->type) == 0 ? 1 : 2;
}
