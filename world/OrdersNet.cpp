// The world's side of network play: who may send a clan's orders, and the
// start of a frame, where the session's seed and orders come in.
#include "world/GameMap.h"
#include "world/GameObject.h"

namespace {
constexpr int kRoutingHere = 0x8002;  // carried out on every machine
}  // namespace

bool CGameMap::IsPlayedHere(int clan) const { return !session_ || ::IsPlayedHere(*session_, clan); }

void CGameMap::BeginSessionFrame() {
  if (!session_) return;
  // Reseed before any order runs: the batch's orders may draw.
  if (const uint32_t seed = session_->FrameSeed(frameCounter_)) random_.Seed(seed);
  session_->ExecuteFrameOrders(*this, frameCounter_);
}

int CGameMap::ExecuteNetOrder(int code, CGameObject* object, CGameObject* target, CGameObject* second, int x, int y,
                              int item, int amount, int mode) {
  if (!object) return 0;
  if (code == 41) {
    SelectGearSlot(object, x, mode, kRoutingHere);
    return 1;
  }
  if (code >= 72 && code <= 74) {
    SetGearMode(code - 72, object, 1, kRoutingHere);
    return 1;
  }
  if (code == 71) {
    object->chosenSpell = static_cast<int16_t>(701 + item);
    return ExpandCompositeOrder(71, object, target, second, x, y, item, amount, mode, kRoutingHere);
  }
  if (IsGroupCode(code)) return GiveGroupOrder(code, object, target, second, item, amount, mode, kRoutingHere);
  return GiveOrder(code, object, target, x, y, mode, kRoutingHere);
}
