#pragma once
// The spell table: what each spell and projectile (type ids 701-750) looks
// like and does, read from "ScriptMagie.cfg" with the type database's token
// reader, plus the spells in order of power, the clans' defence spells, the
// mana limits and three animations shared by all spells.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/CfgTokenReader.h"
#include "data/TypeQueries.h"

struct SpellDef {
  enum Anim { kStart, kTravel, kEnd, kHitStart, kHit, kHitEnd, kAnimCount };
  std::string name;                      // display name, words as written, a blank after each
  std::array<std::string, 6> anims;      // upper case; empty for none
  std::array<uint8_t, 6> frameCounts{};  // 0 for none
  uint8_t wholeNameFlags = 0;            // per animation (bits below): a whole file name, or none
  uint8_t reverseFlags = 0;              // per animation: INVERSE stood before the name
  int32_t speed = 0;                     // -1: the travel animation's frame count
  int32_t duration = 0;                  // -1 (ANIME): the impact animation's frame count; -2 INFINI
  int32_t impactDuration = 0;
  uint8_t attackTest = 0;
  uint8_t damage = 0;
  uint8_t draws = 0;
  uint8_t range = 0;
  uint8_t throwKind = 0;
  uint8_t travelKind = 0;
  uint8_t impactKind = 0;
  uint8_t impactTravelKind = 0;
  std::string icon;  // upper case; empty for none
  int32_t mana = 0;
  int8_t modifiers[4] = {0, 0, 0, 0};  // armour, melee, ranged, civil
  uint32_t targets = 0;
  int16_t ignited = 0;  // spell type id - 700, 0 for none
  uint8_t properties = 0;
  int8_t visionRange = 0;
  std::string sound;  // upper case; empty for none
};

// Animation flag bits of wholeNameFlags and reverseFlags.
inline constexpr uint8_t kSpellAnimBits[6] = {0x01, 0x02, 0x04, 0x10, 0x08, 0x20};

// What PickSpellFor needs of a clan.
struct SpellClanState {
  int32_t mana = 0;
  int8_t spellLevel = 0;
};

// Counts the frames of an engine image in an archive (1 for a file without
// a header); the graphics layer installs it. Without one, counts are 0.
using SpellFrameCounter = int (*)(int archive, const std::string& name);
void SpellTable_SetFrameCounter(SpellFrameCounter counter);

// Filled after loading; the world's mana rules read them.
extern int32_t g_SpellMaxMana;
extern int32_t g_SpellMinManaGain;

// Of the type database it takes only the token reader and the shared tables.
class CSpellTable : public CCfgTokenReader {
 public:
  static constexpr int kSpellCount = 50;
  static constexpr int kFirstSpell = 701;

  explicit CSpellTable(const std::filesystem::path& path);
  ~CSpellTable() override;

  void ResetTables() {}
  void Reload(const std::filesystem::path& path);
  void Load();
  void Clear();
  void Parse();
  void BuildNoCostList();
  void ApplyManaScale();
  void FreeEntries();

  // Sprite file names: 0 without the animation; 1 with it (appended to the
  // buffer when one is given: the whole name, or the name, the direction
  // suffix of variant 0-15 and ".WSK").
  int BuildStartAnimName(int record, int variant, std::string* buffer) const;
  int BuildTravelAnimName(int record, int variant, std::string* buffer) const;
  int BuildEndAnimName(int record, int variant, std::string* buffer) const;
  int BuildHitStartAnimName(int record, int variant, std::string* buffer) const;
  int BuildHitAnimName(int record, int variant, std::string* buffer) const;
  int BuildHitEndAnimName(int record, int variant, std::string* buffer) const;
  int AppendCounterAnimName(std::string* buffer) const;
  int AppendMissAnimName(std::string* buffer) const;
  int BuildIconName(std::string* buffer, int record, int kind) const;

  // Position in the power list (0 weakest), -1 when not listed.
  int GetPowerRank(int typeId) const;
  // A defence spell the clan can cast now, or 0xFFFF. `random` is the
  // world's synchronised value in network play, a fresh draw otherwise.
  int PickSpellFor(const SpellClanState& clan, int ignored, int32_t random) const;
  // As above, passing over the spells `fits` refuses (it gets the spell id):
  // the same start, so the same value of the generator, whatever it refuses.
  int PickSpellFor(const SpellClanState& clan, int ignored, int32_t random, const std::function<bool(int)>& fits) const;

  const SpellDef* Record(int index) const;
  int BlockCount() const { return blockCount_; }
  int PowerCount() const { return int(powerList_.size()); }
  int NoCostCount() const { return noCostCount_; }
  const std::vector<int32_t>& NoCostList() const { return noCostList_; }
  const std::vector<int16_t>& PowerList() const { return powerList_; }
  const std::vector<int16_t>& DefenceList() const { return defenceList_; }
  int32_t MaxMana() const { return maxMana_; }
  int32_t MinManaGain() const { return minManaGain_; }
  const std::string& AuraAnim() const { return sharedAnims_[2]; }
  int SharedAnimFrames(int i) const { return (i >= 0 && i < 3) ? sharedFrames_[i] : 0; }
  const typedb::TypeTableShared* Shared() const { return shared_.get(); }

 protected:
  void OnDefaultEditorIcon(const std::string& icon) override;

 private:
  enum class Next { Continue, Redispatch, Stop };
  Next Dispatch(std::string& tok);
  Next ReadAnimation(int anim, std::string& tok);
  Next ReadSharedAnimation(int which, std::string& tok);
  Next ReadProperties(std::string& tok);
  Next ReadTargets(std::string& tok);
  Next ReadModifiers(std::string& tok);
  Next ReadPowerList(std::string& tok);
  Next ReadName(std::string& tok);
  bool NextNumber(int32_t& value);
  int BuildAnimName(int record, int anim, int variant, std::string* buffer) const;
  void WarnEntry(const std::string& what);

  std::shared_ptr<typedb::TypeTableShared> shared_;
  std::unique_ptr<std::array<SpellDef, kSpellCount>> records_;
  int noCostCount_ = 0;
  int blockCount_ = 0;
  std::vector<int32_t> noCostList_;
  std::vector<int16_t> powerList_;
  std::vector<int16_t> defenceList_;
  int32_t maxMana_ = 0;
  int32_t minManaGain_ = 0;
  std::array<std::string, 3> sharedAnims_;
  std::array<int32_t, 3> sharedFrames_{};
  SpellDef* current_ = nullptr;
};
