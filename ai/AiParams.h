#pragma once
// The numbers by which a computer clan decides how much of everything it
// wants: one clan block per controller, one block per settlement. The clan
// block adds the settlements' counts up once per frame and shares clan-wide
// targets out among the settlement blocks.

#include <array>
#include <cstdint>
#include <vector>

class CAiSettlement;
class CPlayerCtrl;
namespace platform {
class ByteReader;
class ByteWriter;
}  // namespace platform

inline constexpr int kAiCategories = 26;
inline constexpr int kAiTypes = 13;
inline constexpr int kAiClans = 32;
inline constexpr int kAiParamsImageSize = 1904;

class CAiParams {
 public:
  // A settlement block (no controller) or, with a controller, the clan block.
  CAiParams() = default;
  // The clan block: start frame and aggression from the world.
  CAiParams(CPlayerCtrl* controller, int32_t frame, uint32_t peek);

  // ---- the image (1904 bytes, little-endian, field by field)
  std::array<int32_t, kAiCategories> classCount{};
  std::array<int32_t, 11> stockTarget{};
  std::array<int32_t, 11> stockLimit{};
  std::array<int32_t, 11> stockHeld{};
  std::array<int32_t, 5> areaTotalSummary{};
  std::array<int32_t, 5> areaReadySummary{};
  std::array<int32_t, kAiTypes> buildingTarget{};
  std::array<int32_t, kAiTypes> wantedBuildings{};
  std::array<int32_t, kAiTypes> buildingCount{};
  int32_t creatureTarget = 0, creatureCap = 0, creatureCount = 0;
  int32_t livestockTarget = 0, livestockCap = 0, livestockCount = 0;
  int32_t specialSwitch = -1;
  std::array<int32_t, 6> lateQuotaLow{}, lateQuotaHigh{};
  std::array<int32_t, 5> rawQuotaLow{}, rawQuotaHigh{};
  std::array<int32_t, 5> rawDeadline{};
  std::array<int32_t, 6> lateDeadline{};
  std::array<int32_t, kAiTypes> buildingDeadline{};
  int32_t creatureDeadline = 0, livestockDeadline = 0;
  int32_t expeditionClock = 0;
  float ratioA = 0.5f, ratioB = 0.6f;
  std::array<float, kAiClans> clanWeight{};
  float aggression = 0.0f;
  float overseasPreference = 0.0f;
  float spareRatio = 0.0f;
  float capitalWeight = 0.0f, raidWeight = 0.0f, siegeWeight = 0.0f;
  std::array<uint8_t, kAiClans> clanEnabled{};
  std::array<uint8_t, 5> rawQuotaSet{};
  std::array<uint8_t, 6> lateQuotaSet{};
  std::array<uint8_t, kAiTypes> buildingQuotaSet{};
  uint8_t creatureQuotaSet = 0, livestockQuotaSet = 0;
  uint8_t specialEnabled = 1;
  uint8_t enabled = 1;
  uint8_t buildingAllowed = 1;
  uint8_t layoutFree = 1;
  // 1026 reserved bytes follow in the image: written as zeros, never kept.

  // ---- outside the image
  CAiSettlement* settlement = nullptr;
  int32_t tick = 0;
  int32_t startFrame = 0;
  int32_t altMode = 0;
  int32_t distributionWeight = 0;
  uint8_t nearUnitLimit = 0, nearLivestockLimit = 0;
  uint8_t storehouseOrFree = 0;
  uint8_t atUnitLimit = 0, atLivestockLimit = 0;
  uint8_t creatureShare = 0, livestockShare = 0;
  uint8_t controllerFlag = 0;
  CPlayerCtrl* controller = nullptr;
  std::array<int32_t, 5> noRawConsumer{};
  uint8_t scanSwitch = 1;  // the clan agent's enemy scan
  uint8_t wander = 0;      // idle units of the clan may roam: 1 for a computer player

  // ---- setters (scenario consequences); indexes out of range are ignored
  void SetEnabled(uint8_t value) { enabled = value; }
  void SetBuildingAllowed(uint8_t value) { buildingAllowed = value; }
  void SetSpecialEnabled(uint8_t value) { specialEnabled = value; }
  void SetSpecialSwitch(int32_t value) { specialSwitch = value; }
  void SetResourceQuota(int delay, int slot, int lower, int upper);
  void SetResourceQuotaLate(int delay, int index, int lower, int upper);
  void SetBuildingQuota(int delay, int aiType, int target, int wanted);
  void SetCreatureQuota(int delay, int target, int cap);
  void SetLivestockQuota(int delay, int target, int cap);
  void SetRatio(int selector, int percent);
  void SetClanEnabled(int clan, uint8_t value);
  void SetAllClansEnabled(uint8_t value);
  void SetClanWeight(int clan, int percent);
  void SetAllClanWeights(int percent);
  void OrderAttack(int clan);
  void OrderRally(int x, int y);
  void MarkPoint(int, int) {}

  // The distance weight of a resource slot: the settlement's storehouse
  // priority when there is one, else 3.0e7 (no reserve).
  float GetWeighted(int slot) const;

  // The clan block's per-frame sum and share-out (clan block only).
  void Update();

  // The 1904-byte image: deadlines as offsets from the tick when written,
  // back to ticks of this block's clock when read. A short image reads
  // nothing and answers false.
  void WriteImage(platform::ByteWriter& out) const;
  bool ReadImage(platform::ByteReader& in);

  // Percent to factor: clamp(percent x 0.01, 0, 1).
  static float PercentFactor(int percent);
  // Scaling of a quota by its deadline d at E = tick + 28800.
  static int32_t ScaleByDeadline(int32_t value, int32_t deadline, int32_t elapsed);
};
