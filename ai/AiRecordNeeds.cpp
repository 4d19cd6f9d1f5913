// What a building record asks of its settlement's stock: its stock per
// resource slot and the need factors the goods balance ranks by.
#include "ai/AiRecord.h"
#include "ai/AiSettlement.h"
#include "ai/AiTables.h"
#include "ai/WorldAccess.h"

namespace {
// 1.1 up to one above the cost, falling linearly toward the required stock.
float NeedFactor(int32_t stock, int32_t cost, int32_t required) {
  if (stock <= cost + 1) return 1.1f;
  const float f = 1.1f - float(stock - cost - 1) * 1.1f / float(required - cost);
  return f > 0.0f ? f : 0.0f;
}
}  // namespace

void CAiBuilding::UpdateNeeds() {
  if (!settlement_) return;
  CWorldAccess* world = settlement_->World();
  for (int j = 0; j < kAiSlots; ++j) {
    const int s = world ? world->GetResourceStock(GetObject(), j) : -1;
    stock[size_t(j)] = s > 0 ? s : 0;
  }
  if (world) constructionStep = world->GetPoseStep(GetObject());
  if (constructionStep != 0) {
    for (SlotPair& p : slots) p.need = 1.01f;
    return;
  }
  if (aiType == 5) {
    for (SlotPair& p : slots) p.need = 1.0f;
    return;
  }
  if (aiType == 9 || aiType == 10) return;
  const int r0 = AiTable_CostOf(race, aiType, 0), a0 = AiTable_CostOf(race, aiType, 1);
  const int r1 = AiTable_CostOf(race, aiType, 2), a1 = AiTable_CostOf(race, aiType, 3);
  if (level > 0 && weightA > 0.0f) {
    if (r0 < 0) {
      weightB = 0.0f;
      return;
    }
    auto need = [&](int r, int a) {
      const size_t k = size_t(r);
      required[k] = level > 2 ? 2 * a + 1 : a * level + 1;
      slots[k].need = NeedFactor(stock[k], a, required[k]);
      return stock[k] >= a;
    };
    bool enough = need(r0, a0);
    if (r1 >= 0) enough = need(r1, a1) && enough;
    stockEnough = enough ? 1 : 0;
    weightB = 1.1f;
  } else {
    if (r0 >= 0) required[size_t(r0)] = 0;
    if (r1 >= 0) required[size_t(r1)] = 0;
    weightB = 0.0f;
  }
}
