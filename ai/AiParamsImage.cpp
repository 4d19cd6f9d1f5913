// The parameter block's 1904-byte image, written field by field in
// little-endian order: one field list serves the writer and the reader.
#include <cstring>

#include "ai/AiParams.h"
#include "platform/ByteSpan.h"

namespace {
// 164 ints and 40 floats take 816 bytes and the 62 flag bytes bring that to 878; these 1026 fill
// the image up to 1904. A field added to the list must take its bytes from here, or the image no
// longer matches kAiParamsImageSize.
constexpr size_t kReserved = 1026;

// Calls ints(span, isDeadline), floats(span) and bytes(span) in image order.
template <class P, class Ints, class Floats, class Bytes>
void ForEachField(P& p, Ints ints, Floats floats, Bytes bytes) {
  // Wraps a single value as a span of one, so the callbacks treat scalars and arrays alike.
  auto one = [](auto& v) { return std::span(&v, 1); };
  ints(std::span(p.classCount), false);
  ints(std::span(p.stockTarget), false);
  ints(std::span(p.stockLimit), false);
  ints(std::span(p.stockHeld), false);
  ints(std::span(p.areaTotalSummary), false);
  ints(std::span(p.areaReadySummary), false);
  ints(std::span(p.buildingTarget), false);
  ints(std::span(p.wantedBuildings), false);
  ints(std::span(p.buildingCount), false);
  for (auto* v : {&p.creatureTarget, &p.creatureCap, &p.creatureCount, &p.livestockTarget, &p.livestockCap,
                  &p.livestockCount, &p.specialSwitch})
    ints(one(*v), false);
  ints(std::span(p.lateQuotaLow), false);
  ints(std::span(p.lateQuotaHigh), false);
  ints(std::span(p.rawQuotaLow), false);
  ints(std::span(p.rawQuotaHigh), false);
  // Only the deadlines pass true; expeditionClock below them travels unchanged.
  ints(std::span(p.rawDeadline), true);
  ints(std::span(p.lateDeadline), true);
  ints(std::span(p.buildingDeadline), true);
  ints(one(p.creatureDeadline), true);
  ints(one(p.livestockDeadline), true);
  ints(one(p.expeditionClock), false);
  floats(one(p.ratioA));
  floats(one(p.ratioB));
  floats(std::span(p.clanWeight));
  for (auto* v : {&p.aggression, &p.overseasPreference, &p.spareRatio, &p.capitalWeight, &p.raidWeight, &p.siegeWeight})
    floats(one(*v));
  bytes(std::span(p.clanEnabled));
  bytes(std::span(p.rawQuotaSet));
  bytes(std::span(p.lateQuotaSet));
  bytes(std::span(p.buildingQuotaSet));
  for (auto* v :
       {&p.creatureQuotaSet, &p.livestockQuotaSet, &p.specialEnabled, &p.enabled, &p.buildingAllowed, &p.layoutFree})
    bytes(one(*v));
}

// Copies the bits rather than converting the number, so a float comes back exactly as it was
// written.
uint32_t FloatBits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  return u;
}
float BitsFloat(uint32_t u) {
  float f;
  std::memcpy(&f, &u, 4);
  return f;
}
}  // namespace

void CAiParams::WriteImage(platform::ByteWriter& out) const {
  const int32_t now = tick;
  ForEachField(
      *this,
      [&](auto span, bool deadline) {
        // Deadlines travel as offsets, so they stay the same frames away.
        for (int32_t v : span) out.I32(deadline ? v - now : v);
      },
      [&](auto span) {
        for (float v : span) out.U32(FloatBits(v));
      },
      [&](auto span) {
        for (uint8_t v : span) out.U8(v);
      });
  out.Zeros(kReserved);
}

bool CAiParams::ReadImage(platform::ByteReader& in) {
  // Tested before the first field, so a short image leaves the block as it was instead of half
  // overwritten.
  if (in.Remaining() < size_t(kAiParamsImageSize)) {
    in.Skip(in.Remaining() + 1);  // marks the reader overrun
    return false;
  }
  const int32_t now = tick;
  ForEachField(
      *this,
      [&](auto span, bool deadline) {
        // The tick is not part of the image, so it must hold the reader's clock before this call:
        // a deadline of 500 written at tick 300 travels as 200 and, read at tick 1000, becomes
        // 1200.
        for (int32_t& v : span) v = deadline ? in.I32() + now : in.I32();
      },
      [&](auto span) {
        for (float& v : span) v = BitsFloat(in.U32());
      },
      [&](auto span) {
        for (uint8_t& v : span) v = in.U8();
      });
  // Moves past the padding so that the reader stands at whatever follows the block.
  in.Skip(kReserved);
  return in.Ok();
}
