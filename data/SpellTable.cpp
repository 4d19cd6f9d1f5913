/*
 * Reads the spell script token by token into a fixed array of records and answers questions about
 * them, such as animation names, power ranks and the choice of a defence spell. The constructor
 * and Reload both end in Load, which clears, parses, lists the spells without cost and scales the
 * mana, in that order. Parse points current_ at the record of a block and hands its tokens to
 * Dispatch, which passes the longer entries to the Read functions. Outside the class spells go by
 * type number, inside mostly by record index, which is the type number less kFirstSpell.
 */
#include "data/SpellTable.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "data/ArchiveSet.h"
#include "data/CfgStream.h"
#include "data/CreatureCfgKeywords.h"
#include "data/MessageBoxes.h"
#include "platform/File.h"
#include "platform/ProcessContext.h"

// Both globals are copied from the table at the end of each load, so they follow the table loaded
// last.
int32_t g_SpellMaxMana = 0;
int32_t g_SpellMinManaGain = 0;

namespace {

bool IsNone(const std::string& tok) { return tok == "-" || tok == "NULL"; }

// A word without leading digits gives 0, so an unknown word in a number's place ends up as 0.
int32_t Number(const std::string& tok) { return int32_t(std::strtol(tok.c_str(), nullptr, 10)); }

// Without a frame counter every count is 0.
int CountFrames(const std::string& name) {
  const auto counter = platform::Hooks().spellFrameCounter;
  return counter ? counter(GetGraphicsArchive(2, -1), name) : 0;
}

// Gives the place of the word in the list, counted from 1, so the order of the words fixes the
// stored code. Anything else is read as a number: in the list for TypeJet, "CERCLE" and "3" both
// give 3.
int ValueWord(const std::string& tok, std::initializer_list<const char*> words) {
  if (IsNone(tok)) return 0;
  int i = 1;
  for (const char* w : words) {
    if (tok == w) return i;
    ++i;
  }
  return Number(tok);
}

struct Flag {
  const char* word;
  uint32_t bit;
};
// The bits of the words found are joined, so PERSONNES with ENNEMIS gives 0x401.
constexpr Flag kTargets[] = {{"PERSONNES", 0x1},     {"BATISSES", 0x2}, {"BATEAUX", 0x4},  {"TERRAIN", 0x8},
                             {"FAIBLE", 0x10},       {"NORMAL", 0x20},  {"FORT", 0x40},    {"MORTES", 0x80},
                             {"NO_MAGICIEN", 0x100}, {"AMIS", 0x200},   {"ENNEMIS", 0x400}};

using typedb::Kw;
// The place in this list is the animation index used for anims, frameCounts and kSpellAnimBits;
// the three have to keep the same order.
constexpr Kw kAnimKeywords[6] = {Kw::AnimDepart, Kw::AnimDepl, Kw::AnimFin,
                                 Kw::AnimDebCol, Kw::AnimCol,  Kw::AnimFinCol};
// The place here is the index into sharedAnims_, where entry 0 is read back as the counter
// animation and entry 1 as the miss animation.
constexpr Kw kSharedKeywords[3] = {Kw::AnimContre, Kw::AnimMiss, Kw::AnimAura};
bool Is(const std::string& tok, Kw id) { return tok == typedb::CfgWord(id); }
constexpr const char* kIconSuffixes[7] = {"AG", "AG_Gr", "AG_Tr", "SG", "SG_Gr", "SG_Tr", "SP"};

}  // namespace

void SpellTable_SetFrameCounter(SpellFrameCounter counter) { platform::EditHooks().spellFrameCounter = counter; }

CSpellTable::CSpellTable(const std::filesystem::path& path) : CCfgTokenReader(path) {
  typedb::JoinSharedTables(shared_);
  if (OpenStream(path)) ReadFirstHeader();
  // Runs without a stream as well: Parse then returns at once, the table stays empty and the mana
  // globals become 0.
  Load();
}

CSpellTable::~CSpellTable() {
  FreeEntries();
  typedb::LeaveSharedTables(shared_);
}

void CSpellTable::OnDefaultEditorIcon(const std::string& icon) {
  if (shared_) shared_->defaultEditorIcon = icon;
}

void CSpellTable::Reload(const std::filesystem::path& path) {
  std::vector<uint8_t> bytes;
  // The file is read before anything is cleared, so a file that cannot be read leaves the present
  // table in use.
  if (!platform::ReadWholeFile(path, bytes)) return;
  path_ = path.string();
  stream_ = std::make_unique<typedb::CfgStream>();
  stream_->bytes = std::move(bytes);
  // Frees the records, so pointers obtained from Record end here.
  FreeEntries();
  Load();
}

void CSpellTable::Load() {
  Clear();
  Parse();
  // Must come before the scaling, which can round a small cost down to 0: a mana of 1 with a
  // maximum of 100 gives 100 / 255 = 0, yet the spell has a cost.
  BuildNoCostList();
  ApplyManaScale();
  // The item table's magic values count the spells ranked by power.
  if (shared_) shared_->spellCount = PowerCount();
}

void CSpellTable::Clear() {
  // Parse does nothing while records_ is set, so this is also what lets a reload parse again.
  records_.reset();
  noCostCount_ = blockCount_ = 0;
  noCostList_.clear();
  powerList_.clear();
  defenceList_.clear();
  maxMana_ = minManaGain_ = 0;
  for (auto& a : sharedAnims_) a.clear();
  sharedFrames_.fill(0);
  current_ = nullptr;
}

void CSpellTable::FreeEntries() { Clear(); }

const SpellDef* CSpellTable::Record(int index) const {
  return (records_ && index >= 0 && index < kSpellCount) ? &(*records_)[index] : nullptr;
}

void CSpellTable::WarnEntry(const std::string& what) {
  Warn("ScriptMagie.cfg", what);
  Msg_Warning("%s: %s", FilePath().c_str(), what.c_str());
}

void CSpellTable::Parse() {
  if (records_ || !HasStream()) return;
  blockCount_ = CountEntries();
  if (blockCount_ <= 0 || !HasStream()) {
    blockCount_ = 0;
    CloseStream();
    return;
  }
  records_ = std::make_unique<std::array<SpellDef, kSpellCount>>();
  Seek(0);
  std::string tok;
  bool have = false;
  // Skips whatever stands before the first TYPE keyword. If there is none, `have` is false and no
  // block is read.
  while ((have = ReadToken(tok)) && !Is(tok, Kw::Type)) {
  }
  // Each round starts with a TYPE keyword just read and ends on the next one or at the end of the
  // script.
  for (int block = 0; block < blockCount_ && have; ++block) {
    // The type name of the block; blocks of other types are skipped whole.
    current_ = nullptr;
    while (have && !current_) {
      if (!ReadToken(tok)) {
        have = false;
        break;
      }
      const int id = FindTypeName(tok);
      if (id >= kFirstSpell && id < kFirstSpell + kSpellCount) {
        current_ = &(*records_)[id - kFirstSpell];
        break;
      }
      WarnEntry("TYPE: " + RawToken() + " is no spell or projectile type (701-750); its block is skipped");
      // Stops on the next TYPE, whose name the enclosing loop then tries, so one round can pass
      // over several foreign blocks.
      while ((have = ReadToken(tok)) && !Is(tok, Kw::Type)) {
      }
    }
    if (!current_) break;
    have = ReadToken(tok);
    while (have && !Is(tok, Kw::Type)) {
      const Next n = Dispatch(tok);
      // Stop means that the tokens ran out inside an entry, and it ends the whole parse, not just
      // this block.
      if (n == Next::Stop) {
        have = false;
        break;
      }
      // `tok` already holds the next keyword; reading on here would lose it.
      if (n == Next::Redispatch) continue;
      have = ReadToken(tok);
    }
  }
  current_ = nullptr;
  CloseStream();
}

// Leaves `value` as it was when no token is left.
bool CSpellTable::NextNumber(int32_t& value) {
  std::string tok;
  if (!ReadToken(tok)) return false;
  value = Number(tok);
  return true;
}

// Handles the entry that starts with `tok`. The Read functions run on until they meet a keyword,
// leave it in `tok` and return Redispatch; entries with one value read it into `v` and return
// Continue.
CSpellTable::Next CSpellTable::Dispatch(std::string& tok) {
  SpellDef& r = *current_;
  for (int a = 0; a < 6; ++a)
    if (Is(tok, kAnimKeywords[a])) return ReadAnimation(a, tok);
  for (int s = 0; s < 3; ++s)
    if (Is(tok, kSharedKeywords[s])) return ReadSharedAnimation(s, tok);
  if (Is(tok, Kw::Nom)) return ReadName(tok);
  if (Is(tok, Kw::Proprietes)) return ReadProperties(tok);
  if (Is(tok, Kw::Cibles)) return ReadTargets(tok);
  if (Is(tok, Kw::ModifCarac)) return ReadModifiers(tok);
  if (Is(tok, Kw::ListeSorts)) return ReadPowerList(tok);

  std::string v;
  auto value = [&]() -> bool { return ReadToken(v); };
  if (Is(tok, Kw::TypeEnflamme)) {
    if (!value()) return Next::Stop;
    const int id = IsNone(v) ? 0 : FindTypeName(v);
    // Stored as the type number less 700, so type 701 becomes 1 and 0 is left free to mean none.
    r.ignited = int16_t((id >= kFirstSpell && id < kFirstSpell + kSpellCount) ? id - 700 : 0);
    if (!IsNone(v) && r.ignited == 0) Warn(typedb::CfgWord(Kw::TypeEnflamme), "no spell type: " + RawToken());
  } else if (Is(tok, Kw::Vitesse)) {
    if (!value()) return Next::Stop;
    r.speed = Number(v);
  } else if (Is(tok, Kw::DureeSort) || Is(tok, Kw::DureeAnimCol)) {
    if (!value()) return Next::Stop;
    // ANIME is kept as -1 until ApplyManaScale puts a frame count in its place, so a written -1
    // acts the same way. INFINI stays -2.
    const int32_t d = v == "ANIME" ? -1 : v == "INFINI" ? -2 : Number(v);
    (Is(tok, Kw::DureeSort) ? r.duration : r.impactDuration) = d;
  } else if (Is(tok, Kw::TestAttack) || Is(tok, Kw::Degats) || Is(tok, Kw::Tirages) || Is(tok, Kw::Perimetre)) {
    if (!value()) return Next::Stop;
    // Only the low 8 bits are kept: 300 becomes 44.
    const uint8_t n = uint8_t(Number(v));
    if (Is(tok, Kw::TestAttack)) r.attackTest = n;
    if (Is(tok, Kw::Degats)) r.damage = n;
    if (Is(tok, Kw::Tirages)) r.draws = n;
    if (Is(tok, Kw::Perimetre)) r.range = n;
  } else if (Is(tok, Kw::TypeJet)) {
    if (!value()) return Next::Stop;
    r.throwKind = uint8_t(ValueWord(v, {"VERS_CIBLE", "SUR_CIBLE", "CERCLE", "ZONE", "CLOCHE"}));
  } else if (Is(tok, Kw::TypeDepl)) {
    if (!value()) return Next::Stop;
    // Codes belong to one list only: CLOCHE is 3 here but 5 for the throw kind.
    r.travelKind = uint8_t(ValueWord(v, {"LINEAIRE", "ZONE", "CLOCHE"}));
  } else if (Is(tok, Kw::TypeCol)) {
    if (!value()) return Next::Stop;
    r.impactKind = uint8_t(ValueWord(v, {"SUBLIFE", "RONDE", "CONTROLE", "INVOC_FAIBLE", "INVOC_NORMAL", "INVOC_FORT",
                                         "INERTIE", "SOIN", "MAGMA", "PETRIFICATION", "RISE_DEAD", "OMBRE"}));
  } else if (Is(tok, Kw::TypeDeplCol)) {
    if (!value()) return Next::Stop;
    r.impactTravelKind = uint8_t(ValueWord(v, {"SUR"}));
  } else if (Is(tok, Kw::Icon) || Is(tok, Kw::Son)) {
    if (!value()) return Next::Stop;
    (Is(tok, Kw::Icon) ? r.icon : r.sound) = IsNone(v) ? std::string() : v;
  } else if (Is(tok, Kw::Mana)) {
    if (!value()) return Next::Stop;
    int32_t m = Number(v);
    // 300 is held at 255, while a negative number keeps its low 8 bits, so -1 becomes 255 too. The
    // result is a share of the maximum until ApplyManaScale turns it into mana.
    if (m > 255) m = 255;
    r.mana = m & 0xFF;
    if (r.mana == 0) ++noCostCount_;
  } else if (Is(tok, Kw::MaxMana)) {
    // This and the minimum gain apply to the whole table, whichever block they stand in; the last
    // one read counts.
    if (!NextNumber(maxMana_)) return Next::Stop;
  } else if (Is(tok, Kw::MinAddMana)) {
    if (!NextNumber(minManaGain_)) return Next::Stop;
  }
  return Next::Continue;  // any other token is passed over
}

// Joins the words in their raw form up to the next keyword. A space follows each word, the last
// one included.
CSpellTable::Next CSpellTable::ReadName(std::string& tok) {
  std::string name;
  while (ReadToken(tok)) {
    if (IsKeyword(tok)) {
      current_->name = name;
      return Next::Redispatch;
    }
    name += RawToken();
    name += ' ';
  }
  current_->name = name;
  return Next::Stop;
}

CSpellTable::Next CSpellTable::ReadAnimation(int anim, std::string& tok) {
  SpellDef& r = *current_;
  const uint8_t bit = kSpellAnimBits[anim];
  if (!ReadToken(tok)) return Next::Stop;
  // INVERSE is optional and comes before the name, so a second token is needed after it.
  if (tok == "INVERSE") {
    r.reverseFlags |= bit;
    if (!ReadToken(tok)) return Next::Stop;
  }
  if (IsNone(tok)) {
    r.anims[anim].clear();
    r.frameCounts[anim] = 0;
    // With no animation the name is empty, and BuildAnimName returns 0 before it looks at this
    // flag.
    r.wholeNameFlags |= bit;
    return Next::Continue;
  }
  r.anims[anim] = tok;
  // A token with ".WSK" is one complete file name. Any other is a stem with numbered variants, and
  // the first stands for all when frames are counted: "FEU" is counted in "2NFEU1.WSK".
  if (tok.find(".WSK") != std::string::npos) {
    r.wholeNameFlags |= bit;
    r.frameCounts[anim] = uint8_t(CountFrames("2N" + tok));
  } else {
    r.wholeNameFlags &= uint8_t(~bit);
    r.frameCounts[anim] = uint8_t(CountFrames("2N" + tok + "1.WSK"));
  }
  return Next::Continue;
}

CSpellTable::Next CSpellTable::ReadSharedAnimation(int which, std::string& tok) {
  if (!ReadToken(tok)) return Next::Stop;
  // Cleared before the check, so an empty entry or a bare stem also removes an animation set
  // earlier.
  sharedAnims_[which].clear();
  sharedFrames_[which] = 0;
  // Only whole file names are kept.
  if (IsNone(tok) || tok.find(".WSK") == std::string::npos) return Next::Continue;
  sharedAnims_[which] = tok;
  sharedFrames_[which] = CountFrames("2N" + tok);
  return Next::Continue;
}

CSpellTable::Next CSpellTable::ReadProperties(std::string& tok) {
  SpellDef& r = *current_;
  // Words other than these two are passed over until a keyword ends the entry.
  while (ReadToken(tok)) {
    if (IsKeyword(tok)) return Next::Redispatch;
    if (tok == "VISION") {
      r.properties |= 1;
      int32_t range = 0;
      if (!NextNumber(range)) return Next::Stop;
      // The range is held at 7 from above: 8 and 20 both give 7.
      r.visionRange = int8_t(range >= 8 ? 7 : range);
    } else if (tok == "NOLIMIT") {
      r.properties |= 2;
    }
  }
  return Next::Stop;
}

CSpellTable::Next CSpellTable::ReadTargets(std::string& tok) {
  SpellDef& r = *current_;
  while (ReadToken(tok)) {
    // An empty entry drops the bits gathered so far and ends the list at once.
    if (IsNone(tok)) {
      r.targets = 0;
      return Next::Continue;
    }
    if (IsKeyword(tok)) return Next::Redispatch;
    for (const Flag& f : kTargets)
      if (tok == f.word) r.targets |= f.bit;
  }
  return Next::Stop;
}

CSpellTable::Next CSpellTable::ReadModifiers(std::string& tok) {
  SpellDef& r = *current_;
  static constexpr const char* kWords[4] = {"ARMURE", "MELEE", "DISTANCE", "CIVIL"};
  while (ReadToken(tok)) {
    // Words that do not appear leave their modifier as it was.
    if (IsKeyword(tok)) return Next::Redispatch;
    for (int i = 0; i < 4; ++i)
      if (tok == kWords[i]) {
        int32_t n = 0;
        if (!NextNumber(n)) return Next::Stop;
        r.modifiers[i] = int8_t(n);
      }
  }
  return Next::Stop;
}

CSpellTable::Next CSpellTable::ReadPowerList(std::string& tok) {
  // A later list replaces an earlier one; the two are not joined.
  powerList_.clear();
  defenceList_.clear();
  while (ReadToken(tok) && !Is(tok, Kw::BeginListeSort)) {
  }
  // The loop above also ends when the tokens run out, and then there is no list to read.
  if (!Is(tok, Kw::BeginListeSort)) return Next::Stop;
  // Names in order of power; AUTO_DEFENSE after a name makes it a defence
  // spell. Only spell types are taken: a record index must stay in range.
  int last = 0;
  while (ReadToken(tok)) {
    if (Is(tok, Kw::EndListeSort)) return Next::Continue;
    if (tok == "AUTO_DEFENSE") {
      // This list holds type numbers, whereas powerList_ holds record indexes. Clearing `last`
      // afterwards keeps a repeated AUTO_DEFENSE from adding the spell twice.
      if (last) defenceList_.push_back(int16_t(last));
      last = 0;
      continue;
    }
    const int id = FindTypeName(tok);
    if (id >= kFirstSpell && id < kFirstSpell + kSpellCount) {
      powerList_.push_back(int16_t(id - kFirstSpell));
      last = id;
    } else {
      WarnEntry("LISTE_DES_SORTS_PAR_ORDRE_DE_PUISSANCE: " + RawToken() + " is no spell type; left out");
      // Otherwise an AUTO_DEFENSE after the rejected name would mark the spell before it.
      last = 0;
    }
  }
  return Next::Stop;
}

void CSpellTable::BuildNoCostList() {
  noCostList_.clear();
  if (!records_) return;
  for (int i = 0; i < blockCount_ && i < kSpellCount; ++i)
    if ((*records_)[i].mana == 0) noCostList_.push_back(i);
}

// Turns each cost from a share of 255 into mana: 51 with a maximum of 1000 gives 51 * 1000 / 255 =
// 200. It overwrites the records, so it may run only once per load. Without a MAX_MANA entry all
// costs become 0.
void CSpellTable::ApplyManaScale() {
  if (records_) {
    for (SpellDef& r : *records_) {
      // Wide: MAX_MANA: may be any 32-bit number.
      const int64_t scaled = int64_t(r.mana) * maxMana_ / 255;
      r.mana = int32_t(std::clamp<int64_t>(scaled, INT32_MIN, INT32_MAX));
      // A value of -1 means as long as the animation: the speed takes the travel frames, both
      // durations the hit frames.
      if (r.speed == -1) r.speed = r.frameCounts[SpellDef::kTravel];
      if (r.duration == -1) r.duration = r.frameCounts[SpellDef::kHit];
      if (r.impactDuration == -1) r.impactDuration = r.frameCounts[SpellDef::kHit];
    }
  }
  g_SpellMaxMana = maxMana_;
  g_SpellMinManaGain = minManaGain_;
}

// Appends to the buffer and does not clear it; a null buffer only asks whether the animation
// exists. `anim` is used as an index unchecked and must be 0 to 5.
int CSpellTable::BuildAnimName(int record, int anim, int variant, std::string* buffer) const {
  const SpellDef* r = Record(record);
  if (!r || r->anims[anim].empty()) return 0;
  if (!buffer) return 1;
  if (r->wholeNameFlags & kSpellAnimBits[anim]) {
    *buffer += r->anims[anim];
    return 1;
  }
  variant = variant < 0 ? 0 : variant > 15 ? 15 : variant;
  char suffix[8];
  // Two variants share a number and the odd one gets a "b": variant 0 gives "1", 5 gives "3b" and
  // 15 gives "8b".
  std::snprintf(suffix, sizeof suffix, "%d%s", variant / 2 + 1, (variant & 1) ? "b" : "");
  *buffer += r->anims[anim] + suffix + ".WSK";
  return 1;
}

int CSpellTable::BuildStartAnimName(int rec, int v, std::string* b) const {
  return BuildAnimName(rec, SpellDef::kStart, v, b);
}
int CSpellTable::BuildTravelAnimName(int rec, int v, std::string* b) const {
  return BuildAnimName(rec, SpellDef::kTravel, v, b);
}
int CSpellTable::BuildEndAnimName(int rec, int v, std::string* b) const {
  return BuildAnimName(rec, SpellDef::kEnd, v, b);
}
int CSpellTable::BuildHitStartAnimName(int rec, int v, std::string* b) const {
  return BuildAnimName(rec, SpellDef::kHitStart, v, b);
}
int CSpellTable::BuildHitAnimName(int rec, int v, std::string* b) const {
  return BuildAnimName(rec, SpellDef::kHit, v, b);
}
int CSpellTable::BuildHitEndAnimName(int rec, int v, std::string* b) const {
  return BuildAnimName(rec, SpellDef::kHitEnd, v, b);
}

int CSpellTable::AppendCounterAnimName(std::string* buffer) const {
  if (sharedAnims_[0].empty()) return 0;
  if (buffer) *buffer += sharedAnims_[0];
  return 1;
}

int CSpellTable::AppendMissAnimName(std::string* buffer) const {
  if (sharedAnims_[1].empty()) return 0;
  if (buffer) *buffer += sharedAnims_[1];
  return 1;
}

int CSpellTable::BuildIconName(std::string* buffer, int record, int kind) const {
  const SpellDef* r = Record(record);
  if (!r || r->icon.empty() || kind < 0 || kind > 6) return 0;
  // An icon "FEU" of kind 1 becomes "FEUAG_Gr".
  if (buffer) *buffer += r->icon + kIconSuffixes[kind];
  return 1;
}

// The rank is the place in the power list, counted from 0; a spell listed twice has its first
// place. Spells not listed give -1.
int CSpellTable::GetPowerRank(int typeId) const {
  if (typeId < kFirstSpell || typeId >= kFirstSpell + kSpellCount || powerList_.empty()) return -1;
  for (size_t i = 0; i < powerList_.size(); ++i)
    if (powerList_[i] == typeId - kFirstSpell) return int(i);
  return -1;
}

int CSpellTable::PickSpellFor(const SpellClanState& clan, int ignored, int32_t random) const {
  // An empty filter lets each affordable spell through.
  return PickSpellFor(clan, ignored, random, nullptr);
}

// Starts at a random defence spell and walks down to the first one, without wrapping round. With 4
// spells and random = 6 the start is 2, so 2, 1 and 0 are tried and 3 is not. The answer is a type
// number, or 0xFFFF when nothing suits.
int CSpellTable::PickSpellFor(const SpellClanState& clan, int /*ignored*/, int32_t random,
                              const std::function<bool(int)>& fits) const {
  // A negative random number would give a negative index, and an empty list a division by zero.
  if (defenceList_.empty() || random < 0) return 0xFFFF;
  const int start = random % int(defenceList_.size());
  for (int i = start; i >= 0; --i) {
    const int id = defenceList_[i];
    const SpellDef* r = Record(id - kFirstSpell);
    if (!r) continue;
    // The cost is compared after scaling, so clan.mana must be in the same units as the scaled
    // maximum. `fits` is asked last, only for spells the clan can pay for and whose rank its level
    // reaches.
    if (clan.mana >= r->mana && clan.spellLevel >= GetPowerRank(id) && (!fits || fits(id))) return id;
  }
  return 0xFFFF;
}
