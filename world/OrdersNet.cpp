// The world's side of network play: who may send a clan's orders, and the
// start of a frame, where the session's seed and orders come in.
#include "world/GameMap.h"

bool CGameMap::IsPlayedHere(int clan) const { return !session_ || ::IsPlayedHere(*session_, clan); }

void CGameMap::BeginSessionFrame() {
  if (!session_) return;
  // Reseed before any order runs: the batch's orders may draw.
  if (const uint32_t seed = session_->FrameSeed(frameCounter_)) random_.Seed(seed);
  session_->ExecuteFrameOrders(*this, frameCounter_);
}
