// The chain of work orders in the order step: each branch acts, answers, or
// falls through to the later branches, which test the head as it is then
// (a branch may have put a new order in front).
#include <array>

#include "world/GameMap.h"

namespace {
// The chain, in the order the step tests it; 12, 13, 14 and 31 share a branch.
constexpr std::array<int, 18> kChain = {3, 9, 28, 32, 33, 12, 13, 14, 31, 47, 17, 18, 20, 19, 35, 77, 78, 75};

int ChainPosition(int code) {
  for (size_t i = 0; i < kChain.size(); ++i)
    if (kChain[i] == code) return static_cast<int>(i);
  return -1;
}

// The carrying codes sit together: a fall-through from one never runs another.
int AfterBranch(int code) {
  switch (code) {
    case 12:
    case 13:
    case 14:
    case 31:
      return ChainPosition(31);
    default:
      return ChainPosition(code);
  }
}
}  // namespace

bool CGameMap::IsWorkChainCode(int code) { return ChainPosition(code) >= 0; }

int CGameMap::ExecuteWorkChain(CGameObject* object) {
  int last = -1;
  // Each pass moves strictly forward along the chain: the loop ends.
  while (object && object->orders) {
    COrderNode* head = object->orders;
    const int code = head->code;  // the node may be gone after its branch
    const int position = ChainPosition(code);
    if (position < 0 || position <= last) return 0;
    const int answer = StepWorkBranch(object, head);
    if (answer != kFallThrough) return answer;
    last = AfterBranch(code);
  }
  return 0;
}

int CGameMap::StepWorkBranch(CGameObject* object, COrderNode* head) {
  switch (head->code) {
    case 3:
      // Only creatures build.
      return object->type <= 59 ? StepBuildSite(object, head) : kFallThrough;
    case 9:
      return StepExploit(object, head);
    case 28:
      return StepEmbark(object, head);
    case 32:
      return StepGoInto(object, head);
    case 33:
      return StepSubdue(object, head);
    case 12:
    case 13:
    case 14:
    case 31:
      return StepCarry(object, head);
    case 47:
      return StepForage(object, head);
    case 17:
      return StepFetchForBuilding(object, head);
    case 18:
      return StepGather(object, head);
    case 20:
      return StepCollect(object, head);
    case 19:
      return StepWorkInBuilding(object, head);
    case 35:
      return StepCastSpellOrder(object);
    case 77:
    case 78:
      return StepBoardMember(object, head, head->code == 77);
    case 75:
      return StepLeaveContainer(object, head);
    default:
      return 0;
  }
}

int CGameMap::StepLeaveContainer(CGameObject* unit, COrderNode* head) {
  // The operation pops the order itself, on every machine alike.
  SendOutOfBuilding(unit, head->target, head->x, head->y, 0x8002);
  return 0;
}
