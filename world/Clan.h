#pragma once
// Clan records: member lists by category, relation tables, treasury and
// counters of one clan index.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CGameObject;
class CPlayerCtrl;

// A node of a clan member list. An emptied list may keep one node whose
// object is null.
struct ClanListNode {
  CGameObject* object = nullptr;
  ClanListNode* previous = nullptr;
  ClanListNode* next = nullptr;
};

// A clan member list, in the order members were pushed (new ones in front).
class CClanList {
 public:
  CClanList() = default;
  ~CClanList() { FreeNodes(); }
  CClanList(const CClanList&) = delete;
  CClanList& operator=(const CClanList&) = delete;

  ClanListNode* Head() const { return head_; }
  void Push(CGameObject* object);
  // Unlinks the object's node. Returns true when the list became empty; with
  // keep set an emptied list keeps its node with a null object.
  bool Remove(CGameObject* object, bool keep);
  bool Contains(const CGameObject* object) const;
  int Count() const;  // nodes holding an object
  // Puts the members in the given order when it names each of them once
  // (a saved order); any other list is left as it is.
  bool Reorder(const std::vector<CGameObject*>& order);
  void FreeNodes();

 private:
  ClanListNode* head_ = nullptr;
};

// One entry per other clan index.
struct ClanRelation {
  uint8_t flags = 0;    // low 7 bits the relation value; bit 7 watches that clan's home
  float hostility = 0;  // non-zero = hostile toward that clan
  int32_t word = 0;
};

// The map file stores 64 entries and readers index up to 32: the table holds
// 64, and every look-up is checked.
class CClanTable {
 public:
  static constexpr int kEntries = 64;
  static constexpr int kNeutral = 2;

  CClanTable() : entries_(kEntries) {}
  int Count() const { return static_cast<int>(entries_.size()); }
  ClanRelation* At(int index) { return index >= 0 && index < Count() ? &entries_[index] : nullptr; }
  const ClanRelation* At(int index) const { return index >= 0 && index < Count() ? &entries_[index] : nullptr; }
  // The relation value toward a clan; a missing entry is neutral.
  int RelationOf(int index) const;

  int32_t words[2] = {0, 0};

 private:
  std::vector<ClanRelation> entries_;
};

struct CClan {
  CClan();
  ~CClan();
  CClan(const CClan&) = delete;
  CClan& operator=(const CClan&) = delete;

  uint8_t colour = 0;
  uint8_t resourcesChanged = 0;
  uint8_t byte2 = 0;
  uint8_t kind = 0;
  uint8_t byte4 = 0;
  std::array<uint8_t, 12> upgrades{};
  std::array<uint8_t, 3> spareBytes{};
  float renown = 0;
  CClanList allMembers, creatures, buildings, boats;
  std::string name;
  std::unique_ptr<CClanTable> relations, secondTable;  // clans below 32
  int32_t word = 0;
  std::unique_ptr<CPlayerCtrl> controller;
  CClan* chainNext = nullptr;
  CClan* chainPrevious = nullptr;
  CClan* chainHead = nullptr;
  CGameObject* special = nullptr;
  CGameObject* home = nullptr;
  CGameObject* nextHome = nullptr;
  int32_t mana = 100;
  int16_t manaRate = 1;
  // The magic kinds the clan's caster draws on (sea, forest, mountain,
  // marsh) and the general one of casters without the magic capability.
  std::array<int16_t, 4> magicSwitches{1, 1, 1, 1};
  int16_t generalMagic = 1;
  uint8_t spellCount = 0;
  uint8_t counterRank = 0;  // the strongest spell rank its caster counters
  std::array<int16_t, 6> counters{1, 0, 0, 0, 0, 0};
  std::array<uint8_t, 2> flags{};  // magic and anti-magic spells unlocked (signed counts)
  int32_t gold = 0;
  std::array<uint8_t, 2> counts{};
  // Unit counts: people (fighters, statistic 24) and their limit, animals
  // (domestic, statistic 22) and their capacity.
  std::array<int16_t, 4> unitCounts{};
  int16_t limit = 200;
  std::unique_ptr<std::array<int32_t, 16>> resourceTotals;  // clans below 32
  std::array<int32_t, 2> words{};
  int32_t word2 = 0;
  int32_t randomWord = 0;

  int16_t& People() { return unitCounts[0]; }
  int16_t& PeopleLimit() { return unitCounts[1]; }
  int16_t& Animals() { return unitCounts[2]; }
  int16_t& AnimalCapacity() { return unitCounts[3]; }
};
