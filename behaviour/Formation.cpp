/*
 * Moves a group's origin toward a target point one cell at a time and mails the members moves to
 * origin plus spread times slot. Place starts a path search through a probe; once the route is in
 * the buffer, Update drops the probe and uses one direction code per step, waiting while the group
 * is not ready. The spiral formation deals slots from a cursor, so members must be added in member
 * order for the slot list to match them.
 */
#include "behaviour/Formation.h"

#include "ai/WorldAccess.h"
#include "behaviour/AgentNode.h"
#include "behaviour/GroupAgent.h"
#include "behaviour/GroupLinks.h"
#include "behaviour/OrderMsg.h"
#include "world/StateWalk.h"

namespace gl = grouplinks;

CFormation::CFormation(CGroupAgent* group) : group(group) {}

CFormation::~CFormation() { DropProbe(); }

void CFormation::DropProbe() {
  if (!routeProbe) return;
  gl::ReleaseProbe(routeProbe.get());
  routeProbe.reset();
}

void CFormation::SendMove(CAgent* unit, int x, int y, int extra) {
  if (!unit || !unit->Mailbox()) return;
  unit->Mailbox()->PostMessage(std::make_unique<CMoveMsg>(1, x, y, extra, nullptr, group->Mailbox()));
}

void CFormation::Place(int x, int y) {
  CAgent* first = group->FirstMember();
  if (!first) return;
  gl::SetLeaderReroute(first, false);
  routeBuffer.clear();
  routeIndex = -1;
  group->placementX = group->orderedX = x;
  group->placementY = group->orderedY = y;
  group->targetX = static_cast<int16_t>(x);
  group->targetY = static_cast<int16_t>(y);
  // Placing a group on its own origin needs no search; it only clears the route and so halts the
  // march.
  if (group->originX == x && group->originY == y) {
    DropProbe();
    return;
  }
  // A probe that still waits is used again, so a new target point does not add a second one.
  if (!routeProbe) routeProbe = gl::MakeRouteProbe(group, first);
  gl::RequestRoute(routeProbe.get(), group->originX, group->originY, x, y, gl::FootprintOf(group, gl::ObjectOf(first)),
                   group);
  replaceFlag = 1;
}

void CFormation::PlaceMembers() {
  // Reads the slots kept on the units: spread 2, slot (1, -1) and origin (10, 20) send a unit to
  // (12, 18).
  group->movingCount = group->MemberCount();
  for (CAgent* unit : group->Members())
    SendMove(unit, spread * gl::SlotX(unit) + group->originX, spread * gl::SlotY(unit) + group->originY, 0);
}

void CFormation::ReslotAll() {
  Reset();
  for (CAgent* unit : group->Members()) AddMember(unit);
}

void CFormation::Update() {
  CGroupAgent& g = *group;
  if (routeProbe && !routeProbe->pathRequest && routeIndex < 0) {
    // The search answered without a route (or took no request): the group
    // stays where it is rather than asking again every frame.
    DropProbe();
    g.targetX = g.originX;
    g.targetY = g.originY;
    return;
  }
  if (!routeProbe && !g.IsNotAllWaiting()) {
    // Everyone waits and nothing is planned: plan again from here.
    g.settled = 1;
    for (CAgent* unit : g.Members()) gl::ClearWaypoints(unit);
    if (gl::OrderAgentKind(&g) == 27) g.TargetApproachPoint();
    Place(g.targetX, g.targetY);
    return;
  }
  // A target with neither coordinate above zero counts as unset, and the last ordered point takes
  // its place.
  if (g.targetX <= 0 && g.targetY <= 0) {
    g.targetX = static_cast<int16_t>(g.orderedX);
    g.targetY = static_cast<int16_t>(g.orderedY);
    Place(g.targetX, g.targetY);
    return;
  }
  if (!routeBuffer.empty() && routeIndex >= 0)
    DropProbe();  // the route is in: the probe has done its work
  else if (!routeBuffer.empty())
    routeBuffer.clear();
  const bool routeReady = !routeBuffer.empty() && routeIndex >= 0;
  if (routeReady) {
    // The index has not moved yet, so a refused step is tried again on the next update.
    if (!g.IsReadyToAdvance()) return;
    int ox = g.originX, oy = g.originY;
    // The index counts down: three codes are taken at 2, 1 and 0, and -1 then marks the route as
    // used up.
    const size_t at = static_cast<size_t>(routeIndex);
    gl::StepInDirection(&g, ox, oy, at < routeBuffer.size() ? routeBuffer[at] : 0);
    g.originX = static_cast<int16_t>(ox);
    g.originY = static_cast<int16_t>(oy);
    // Groups that follow this one hear the new origin first.
    CMoveMsg move(1, g.originX, g.originY, 0, nullptr, g.Mailbox());
    if (std::unique_ptr<CAgentMsg> copy = move.Duplicate()) g.Mailbox()->Broadcast(std::move(copy));
    --routeIndex;
    g.settled = 0;
    if (g.reslotCount != 0) {
      replaceFlag = 1;
      g.reslotCount = 0;
      // Units asked for new places during the march, so the slots are dealt afresh before the loop
      // below reads them.
      ReslotAll();
    }
    size_t k = 0;
    for (CAgent* unit : g.Members()) {
      const Slot slot = k < slots.size() ? slots[k] : Slot{0, 0};
      SendMove(unit, spread * slot.x + g.originX, spread * slot.y + g.originY, replaceFlag);
      ++k;
    }
    g.movingCount = g.MemberCount();
    g.reslotCount = 0;
    replaceFlag = 0;
    return;
  }
  if (routeProbe) return;  // still waiting for its route
  if (g.targetX == g.originX && g.targetY == g.originY) return;
  Place(g.targetX, g.targetY);
}

void CFormation::WalkState(IStateVisitor& v) const {
  v.I32("spread", spread);
  v.I16("routeIndex", routeIndex);
  v.Bytes("route", routeBuffer);
  v.U8("replace", replaceFlag);
  v.U8("probe", routeProbe ? 1 : 0);
  v.BeginList("slots");
  for (const Slot& s : slots) {
    v.BeginGroup("");
    v.I16("x", s.x);
    v.I16("y", s.y);
    v.EndGroup();
  }
  v.EndList();
}

CSpiralFormation::~CSpiralFormation() { Reset(); }

void CSpiralFormation::StepState() {
  static constexpr int kDx[5] = {0, -1, 0, 1, 0};
  static constexpr int kDy[5] = {0, 0, -1, 0, 1};
  const uint8_t wasSteps = stepsLeft;
  if (stepsLeft > 0) {
    cursorX = static_cast<int8_t>(cursorX + kDx[direction]);
    cursorY = static_cast<int8_t>(cursorY + kDy[direction]);
    --stepsLeft;
  }
  // A side ends with its last step; until then the direction stays.
  if (wasSteps != 1) return;
  direction = direction == 1 ? 4 : static_cast<uint8_t>(direction - 1);
  const uint8_t wasTurns = turnsLeft--;
  // The ring is closed. The first one walks 1, 1 and 2 steps to (1, -1); the next opens with 2
  // steps in direction 1 to (-1, -1), and ringLength grows from 1 to 3.
  if (wasTurns == 1) {
    direction = 1;
    turnsLeft = 4;
    stepsLeft = static_cast<uint8_t>(ringLength + 1);
    ringLength = static_cast<uint8_t>(ringLength + 2);
  } else {
    stepsLeft = static_cast<uint8_t>(ringLength + (direction == 2 ? 1 : 0));
  }
}

void CSpiralFormation::AddMember(CAgent* unit) {
  slots.push_back({cursorX, cursorY});
  gl::SetSlot(unit, cursorX, cursorY);
  ++group->movingCount;
  SendMove(unit, spread * cursorX + group->originX, spread * cursorY + group->originY, 1);
  StepState();
}

void CSpiralFormation::Advance() {
  slots.push_back({cursorX, cursorY});
  StepState();
}

void CSpiralFormation::FillGap(CAgent* unit) {
  Reset();
  // The leaving unit still counts as a member here, so four members give three slots.
  for (int k = 1; k < group->MemberCount(); ++k) Advance();
  CAgent* first = group->FirstMember();
  if (!first) return;
  gl::Detach(first);
  gl::SetSlot(first, gl::SlotX(unit), gl::SlotY(unit));
}

void CSpiralFormation::SendToNext(CAgent* unit) {
  static constexpr int kDx[5] = {0, -1, 0, 1, 0};
  static constexpr int kDy[5] = {0, 0, -1, 0, 1};
  // Works out the cell StepState would reach next but leaves the cursor alone, so the slot is not
  // used up.
  int sx = cursorX, sy = cursorY;
  if (stepsLeft > 0) {
    sx += kDx[direction];
    sy += kDy[direction];
    gl::SetSlot(unit, sx, sy);
  }
  SendMove(unit, spread * sx + group->originX, spread * sy + group->originY, 0);
}

void CSpiralFormation::Reset() {
  cursorX = cursorY = 0;
  // From the centre the first ring has three sides (directions 4, 3, 2), hence three turns where
  // later rings have four.
  direction = 4;
  turnsLeft = 3;
  ringLength = 1;
  stepsLeft = 1;
  slots.clear();
}
