/*
 * Answers the kind, direction and sprite slot of a pose code from three constant tables, and
 * derives the frame counts per type from the kinds. Pose_GetFrameTable gives null until
 * Pose_BuildFrameTable has run, and each build or free ends the pointers handed out before. The
 * list helpers are separate from this and delete their nodes, so these must come from new.
 */
#include "data/Pose.h"

#include "data/TypeTable.h"

namespace {

std::array<uint8_t, kPoseCodes> MakeKinds() {
  std::array<uint8_t, kPoseCodes> k{};
  auto fill = [&](int first, int last, int kind) {
    for (int p = first; p <= last; ++p) k[p] = uint8_t(kind);
  };
  // Codes that no range covers, 0, 238 and 239, keep kind 0.
  fill(1, 8, 1);
  fill(9, 16, 2);
  fill(17, 32, 3);
  fill(33, 40, 4);
  fill(41, 48, 5);
  fill(49, 56, 6);
  fill(57, 64, 7);
  fill(65, 72, 8);
  fill(73, 80, 9);
  fill(81, 88, 10);
  fill(89, 96, 11);
  fill(97, 104, 12);
  fill(105, 112, 13);
  fill(113, 120, 14);
  fill(121, 128, 15);
  fill(129, 136, 16);
  fill(137, 144, 17);
  fill(145, 152, 18);
  fill(153, 181, 19);
  fill(182, 189, 20);
  fill(190, 197, 21);
  fill(198, 205, 22);
  fill(206, 213, 23);
  fill(214, 221, 24);
  fill(222, 229, 25);
  fill(230, 237, 26);
  return k;
}

std::array<uint8_t, kPoseCodes> MakeSlots() {
  std::array<uint8_t, kPoseCodes> s{};
  // Each code starts as its own slot and the steps below override ranges, so they must come after
  // this.
  for (int p = 0; p < kPoseCodes; ++p) s[p] = uint8_t(p);
  for (int p = 18; p <= 31; ++p) s[p] = uint8_t(p & ~1);  // turning codes pair up
  // Repeats eight slots over a range: with first 97 and to 9, codes 97, 105 and 113 all give slot
  // 9.
  auto map = [&](int first, int last, int to) {
    for (int p = first; p <= last; ++p) s[p] = uint8_t(to + (p - first) % 8);
  };
  map(97, 120, 9);
  map(121, 136, 73);
  map(137, 152, 41);
  map(182, 205, 1);
  map(214, 221, 1);
  map(230, 237, 1);
  s[238] = s[239] = 0;
  return s;
}

std::array<uint8_t, kPoseCodes> MakeDirections() {
  std::array<uint8_t, kPoseCodes> d{};
  for (int p = 1; p < kPoseCodes; ++p) d[p] = uint8_t((p - 1) % 8);
  // Each pair holds the two neighbours of one direction: codes 17 and 18 give 7 and 1, on either
  // side of 0.
  static const uint8_t kTurn[16] = {7, 1, 0, 2, 1, 3, 2, 4, 3, 5, 4, 6, 5, 7, 6, 0};
  for (int p = 17; p <= 32; ++p) d[p] = kTurn[p - 17];
  // The groups after the turning codes start on their own boundaries.
  for (int p = 33; p <= 152; ++p) d[p] = uint8_t((p - 33) % 8);
  for (int p = 153; p <= 181; ++p) d[p] = 0;
  // Code 182 opens a group and must give 0; the first loop left 5 there.
  for (int p = 182; p <= 237; ++p) d[p] = uint8_t((p - 182) % 8);
  d[0] = d[238] = d[239] = 0;
  return d;
}

const auto kKinds = MakeKinds();
const auto kSlots = MakeSlots();
const auto kDirections = MakeDirections();

std::unique_ptr<PoseFrameTable>& Current() {
  static std::unique_ptr<PoseFrameTable> t;
  return t;
}

}  // namespace

int PoseKind(int pose) { return pose >= 0 && pose < kPoseCodes ? kKinds[pose] : 0; }
int PoseDirection(int pose) { return pose >= 0 && pose < kPoseCodes ? kDirections[pose] : 0; }
int PoseToSlot(int pose) { return pose >= 0 && pose < kPoseCodes ? kSlots[pose] : 0; }

int PoseFrameTable::Get(int type, int pose) const {
  if (type < 0 || type >= kFrameTypes || pose < 0 || pose >= kFramePoses) return 1;
  return rows[type][pose];
}

void Pose_BuildFrameTable(const CTypeTable* types) {
  auto t = std::make_unique<PoseFrameTable>();
  for (int type = 0; type < kFrameTypes; ++type) {
    const bool creature = type <= 59;
    const bool boat = type >= 60;
    // Without a type table no creature counts as an animal, and stun poses below get 0 frames.
    const bool animal = creature && types && types->IsAnimal(type);
    for (int p = 0; p < kFramePoses; ++p) {
      int n = 11;
      switch (PoseKind(p)) {
        case 1:
        case 23:
          n = animal ? 8 : 11;
          break;
        case 2:
          n = boat ? 16 : 11;
          break;
        case 3:
          n = 1;
          break;
        case 4:
        case 8:
          n = 10;
          break;
        case 5:
        case 17:
        case 18:
          n = 16;
          break;
        case 6:
          n = 15;
          break;
        case 7:
          n = 20;
          break;
        case 10:
          n = 22;
          break;
        case 11:
          n = 250;
          break;
        case 12:
        case 14:
          n = 17;
          break;
        case 15:
          n = 18;
          break;
        case 16:
          // For creatures the stun delay itself serves as the frame count.
          n = creature ? (types ? types->GetStunDelay(type) : 0) : 11;
          break;
        // Kinds 0, 9, 13, 19 to 22 and 24 to 26 end up here.
        default:
          n = 11;
          break;
      }
      t->rows[type][p] = int16_t(n);
    }
  }
  // The old table is replaced only once the new one is full.
  Current() = std::move(t);
}

const PoseFrameTable* Pose_GetFrameTable() { return Current().get(); }
void Pose_FreeFrameTable() { Current().reset(); }

int16_t List_RemoveAt(ShortListHead* head, int n) {
  if (!head || n < 0) return 0;
  // `link` is the pointer that leads to the node, in the head or in the node before, so removing
  // the first node needs no case of its own.
  ShortListNode** link = &head->next;
  for (int i = 0; i < n && *link; ++i) link = &(*link)->next;
  ShortListNode* node = *link;
  if (!node) return 0;
  *link = node->next;
  // A stored 0 cannot be told from the 0 that means no such node; compare the head's count when
  // that matters.
  const int16_t v = node->value;
  delete node;
  --head->count;
  return v;
}

// No head is touched here: a caller that keeps one must reset its count and pointer.
void List_Free(ShortListNode* first) {
  while (first) {
    ShortListNode* next = first->next;
    delete first;
    first = next;
  }
}
