// The one-machine network session of headless runs.
#include "tools/sim/FakeSession.h"

#include "world/GameMap.h"

namespace sim {

namespace {

int IdOf(const CGameObject* o) { return o ? o->id : 0xFFFF; }

// An id that was sent must still name a living object; "none" stays none.
bool Lookup(CGameMap& world, int id, CGameObject** out) {
  *out = id == 0xFFFF ? nullptr : world.GetObjectById(id);
  return id == 0xFFFF || *out != nullptr;
}

}  // namespace

int FakeSession::SendOrder(int code, CGameObject* object, CGameObject* target, CGameObject* second, int x, int y,
                           int item, int byte, int mode, int, int, int) {
  SentOrder o;
  o.code = code;
  o.object = IdOf(object);
  o.target = IdOf(target);
  o.second = IdOf(second);
  o.x = x;
  o.y = y;
  o.item = item;
  o.byte = byte;
  o.mode = mode;
  pending_.push_back(o);
  return 1;
}

void FakeSession::CollectFrame() {
  // A seed of 0 means "none" at the seam; seeding with 0 would give the
  // generator's zero replacement, so that is what the frame gets.
  const uint32_t drawn = uint32_t(host_.Draw());
  batchSeed_ = drawn ? drawn : CSyncRandom::kZeroSeed;
  batch_.insert(batch_.end(), pending_.begin(), pending_.end());
  pending_.clear();
}

uint32_t FakeSession::FrameSeed(int32_t) const { return batchSeed_; }

void FakeSession::ExecuteFrameOrders(CGameMap& world, int32_t) {
  batchSeed_ = 0;
  // Orders sent while carrying these out go to the next boundary.
  std::vector<SentOrder> batch;
  batch.swap(batch_);
  dropped_ = 0;
  for (const SentOrder& o : batch) {
    CGameObject *object = nullptr, *target = nullptr, *second = nullptr;
    if (!Lookup(world, o.object, &object) || !object || !Lookup(world, o.target, &target) ||
        !Lookup(world, o.second, &second)) {
      ++dropped_;
      continue;
    }
    if (!world.ExecuteNetOrder(o.code, object, target, second, o.x, o.y, o.item, o.byte, o.mode)) ++dropped_;
  }
}

}  // namespace sim
