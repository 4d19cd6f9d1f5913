#pragma once
// A group's formation: each member unit gets a slot, a small offset from the
// group's origin, and is sent to origin + spread x slot. The formation also
// walks the origin toward the group's target point along a searched route,
// one cell per march step, sending every member its new place after each.

#include <cstdint>
#include <memory>
#include <vector>

class CAgent;
class CGroupAgent;
class CWorldAccess;
class IStateVisitor;

class CFormation {
 public:
  struct Slot {
    int16_t x, y;
  };

  explicit CFormation(CGroupAgent* group);
  // Releases the route probe's path request.
  virtual ~CFormation();
  CFormation(const CFormation&) = delete;
  CFormation& operator=(const CFormation&) = delete;

  // Plans the march of the origin to (x, y).
  virtual void Place(int x, int y);
  virtual void AddMember(CAgent* unit) { (void)unit; }
  virtual void Advance() {}
  // Told before `unit` leaves the group.
  virtual void FillGap(CAgent* unit) { (void)unit; }
  virtual void SendToNext(CAgent* unit) { (void)unit; }
  virtual void Reset() {}
  // One march step or re-planning, once per group update.
  virtual void Update();

  // Sends every member to its place (no waypoint reset); the group's moving
  // count becomes the member count.
  void PlaceMembers();
  // Hands out every member's slot again, in member order.
  void ReslotAll();
  int GetRouteIndex() const { return routeIndex; }
  // A probe still waits for its route.
  bool IsPlanning() const { return routeProbe != nullptr; }
  // The route probe lets go of its path request and is deleted.
  void DropProbe();
  void WalkState(IStateVisitor& visitor) const;

  int8_t spread = 1;
  CGroupAgent* group;
  // Direction codes of the route, read from the highest index down; empty
  // when there is none. Filled by the path search through the probe.
  std::vector<uint8_t> routeBuffer;
  int16_t routeIndex = -1;  // next entry; -1: no route
  uint8_t replaceFlag = 0;  // extra byte of the members' moves at the next step
  std::unique_ptr<CWorldAccess> routeProbe;
  std::vector<Slot> slots;  // one per member, in member order

 protected:
  // A move (sub-command 1, no agent, from the group) to `unit`'s mailbox.
  void SendMove(CAgent* unit, int x, int y, int extra);
};

// Slots along a square spiral that closes each ring before it widens:
// (0, 0), (0, 1), (1, 1), (1, 0), (1, -1), (0, -1), (-1, -1), (-1, 0), ...
class CSpiralFormation : public CFormation {
 public:
  explicit CSpiralFormation(CGroupAgent* group) : CFormation(group) {}
  ~CSpiralFormation() override;

  // Appends a slot at the cursor, gives it to `unit` and sends it there.
  void AddMember(CAgent* unit) override;
  // Appends a slot at the cursor without a unit.
  void Advance() override;
  void FillGap(CAgent* unit) override;
  void SendToNext(CAgent* unit) override;
  void Reset() override;

  uint8_t ringLength = 1;
  uint8_t stepsLeft = 1;
  uint8_t direction = 4;  // 1 (x - 1), 2 (y - 1), 3 (x + 1), 4 (y + 1)
  int8_t cursorX = 0, cursorY = 0;
  uint8_t turnsLeft = 3;

 private:
  // The cursor moves on after the slot at it was handed out.
  void StepState();
};
