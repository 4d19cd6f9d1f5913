#pragma once
// Pose codes: their kind, direction and sprite slot, the frame-count table of
// creature and boat poses, and two small list helpers.

#include <array>
#include <cstdint>
#include <memory>

class CTypeTable;

inline constexpr int kPoseCodes = 240;
inline constexpr int kFramePoses = 238;  // poses with a frame count
inline constexpr int kFrameTypes = 72;   // creatures 0-59 and boats 60-71

// Kind 0-26 of a pose code (0 outside 0-239).
int PoseKind(int pose);
// Direction 0-7 a pose faces (turning poses: the direction the turn ends in).
int PoseDirection(int pose);
// Sprite slot of a pose (0 outside 0-239).
int PoseToSlot(int pose);

struct PoseFrameTable {
  std::array<std::array<int16_t, kFramePoses>, kFrameTypes> rows{};
  // 1 for types and poses outside the table.
  int Get(int type, int pose) const;
};

// Builds a new table from the pose kinds and the type database (animals,
// stun delays) and makes it the current one.
void Pose_BuildFrameTable(const CTypeTable* types);
const PoseFrameTable* Pose_GetFrameTable();
void Pose_FreeFrameTable();

// A list of 16-bit values: a head with the count, then the nodes.
struct ShortListNode {
  int16_t value = 0;
  ShortListNode* next = nullptr;
};
struct ShortListHead {
  int16_t value = 0;  // not used
  int16_t count = 0;
  ShortListNode* next = nullptr;
};

// Unlinks and frees node n (0 = first after the head) and returns its value;
// 0 when there is no such node.
int16_t List_RemoveAt(ShortListHead* head, int n);
// Frees every node from `first` on.
void List_Free(ShortListNode* first);
