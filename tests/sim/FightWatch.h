#pragma once
// Watches a fight frame by frame from the runner's frame hook: what each
// creature and spell looked like before the frame and what changed in it.
// Blows are told from other hits by the striker: a creature linked to the
// victim in a blow, counter or finishing pose.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "world/GameMap.h"
#include "world/GameObject.h"

namespace simtest {

struct Seen {
  int type = -1, clan = -1, life = 0, pose = 0, frame = 0, fightClass = 0, x = 0, y = 0;
  int linked = -1, container = -1, renownValue = 0;
};

struct ClanSeen {
  float renown = 0;
  int mana = 0;
};

class FightWatch {
 public:
  static constexpr int kFirstSpell = 701, kLastSpell = 750;
  // Map units between a striker and its victim in contact.
  static constexpr int kMeleeReach = 4;

  // Creatures lost life in a blow on the blow's frame (10, 20 finishing).
  int blows = 0, blowsOffFrame = 0;
  // Blows on frame 20 of a finishing pose at a victim lying down.
  int finishingBlows = 0;
  // Life lost to an arrow flying at the victim, and with neither blow nor
  // arrow (other spells).
  int otherHits = 0, arrowHits = 0;
  // Life lost to another spell aimed at the victim (the mage's).
  int spellHits = 0;
  // The spell type of the archers' arrows.
  int arrowType = 0;
  int parries = 0, counters = 0;
  struct Death {
    int id, type, clan, direction;
    int64_t frame;
    bool down = false, lying = false;  // 129+d seen, 89+d seen
    int64_t gone = -1;                 // frame removed
    bool struckDown = false;           // by a blow
    bool shot = false;                 // by an arrow
    int count = 0;                     // its frame counter as it died
  };
  std::vector<Death> deaths;
  // Renown moved on kills: the amount and what the rule gives.
  struct Move {
    float moved, expected, factor;
  };
  std::vector<Move> renownMoves;
  int renownMisses = 0;
  std::vector<int> mana;  // the player's clan's mana each frame
  int foesHealed = 0;     // life gained by a creature of another clan
  int spellsSeen = 0;     // spell objects seen in flight, frame by frame
  std::map<int, int> spellTypes;
  bool trace = std::getenv("ORLO_FIGHT_TRACE") != nullptr;

  void Step(CGameMap& w, int64_t frame, int watchedClan = 0);

  std::map<int, Seen> before;
  std::map<int, ClanSeen> clansBefore;
  std::set<int> arrowsAimed;  // creatures an arrow flew at before the frame
  std::set<int> spellsAimed;  // creatures another spell was aimed at

 private:
  Death* DeathOf(int id) {
    for (Death& d : deaths)
      if (d.id == id && d.gone < 0) return &d;
    return nullptr;
  }
};

inline void FightWatch::Step(CGameMap& w, int64_t frame, int watchedClan) {
  std::map<int, Seen> now;
  std::set<int> aimed, spellAimed;
  for (int id = CGameMap::kFirstSpellId; id < CGameMap::kFirstSpellId + 400; ++id)
    if (const CGameObject* o = w.GetObjectById(id); o && o->type >= kFirstSpell && o->type <= kLastSpell) {
      ++spellsSeen;
      ++spellTypes[o->type];
      if (o->type == arrowType && o->spellTarget) aimed.insert(o->spellTarget->id);
      if (o->type != arrowType && o->spellTarget) spellAimed.insert(o->spellTarget->id);
    }
  for (int id = 0; id < 2000; ++id) {
    const CGameObject* o = w.GetObjectById(id);
    if (!o) continue;
    if (o->type > 59 && !(o->type >= 60 && o->type <= 71)) continue;
    Seen s;
    s.type = o->type;
    s.clan = o->clan;
    s.life = o->life;
    s.pose = o->pose;
    s.frame = o->animFrame;
    s.fightClass = CGameMap::GetFightClass(o);
    s.x = o->x;
    s.y = o->y;
    s.linked = o->linked ? int(o->linked->id) : -1;
    s.container = o->container ? int(o->container->id) : -1;
    s.renownValue = w.GetRenownValue(o);
    now[id] = s;
  }
  std::map<int, ClanSeen> clans;
  for (int c = 0; c < 4; ++c)
    if (const CClan* k = w.GetClan(c)) clans[c] = {k->renown, k->mana};
  if (clans.count(watchedClan)) mana.push_back(clans[watchedClan].mana);

  for (const auto& [id, s] : now) {
    if (s.fightClass == 6) ++parries;
    if (s.fightClass == 3 && (!before.count(id) || before[id].fightClass != 3)) ++counters;
  }
  if (trace)
    for (const auto& [id, s] : now)
      if (!before.count(id) || before[id].pose != s.pose)
        std::printf("%lld: %d pose %d class %d frame %d life %d\n", (long long)frame, id, s.pose, s.fightClass, s.frame,
                    s.life);
  // What the last frame did.
  for (const auto& [id, b] : before) {
    const auto it = now.find(id);
    const bool same = it != now.end() && it->second.type == b.type && it->second.clan == b.clan;
    if (!same) {
      if (Death* d = DeathOf(id)) d->gone = frame;
      continue;
    }
    const Seen& s = it->second;
    if (s.life > b.life && b.life > 0 && s.clan != watchedClan) ++foesHealed;
    if (s.life < b.life || (b.life > 0 && s.life == 0)) {
      // A striker linked to the victim, in a blow pose before the frame.
      bool striker = false, onFrame = false, finishing = false;
      for (const auto& [sid, a] : before)
        if (a.linked == id && (a.fightClass == 2 || a.fightClass == 3 || a.fightClass == 5) &&
            std::abs(a.x - b.x) <= kMeleeReach && std::abs(a.y - b.y) <= kMeleeReach) {
          striker = true;
          onFrame = onFrame || a.frame == (a.fightClass == 5 ? 20 : 10);
          finishing = finishing || (a.fightClass == 5 && a.frame == 20 && b.fightClass == 8);
        }
      finishingBlows += finishing;
      const bool arrow = arrowsAimed.count(id) > 0;
      const bool spell = spellsAimed.count(id) > 0 || spellAimed.count(id) > 0;
      if (striker && onFrame)
        ++blows;
      else if (arrow)
        ++arrowHits;
      else if (spell)
        ++spellHits;
      else if (striker)
        ++blowsOffFrame;
      else
        ++otherHits;
      if (trace)
        std::printf("%lld: %d (clan %d) life %d -> %d %s\n", (long long)frame, id, b.clan, b.life, s.life,
                    finishing            ? "finishing blow"
                    : striker && onFrame ? "blow"
                    : arrow              ? "arrow"
                    : spell              ? "spell"
                    : striker            ? "blow OFF FRAME"
                                         : "other hit");
      if (s.life == 0 && b.life > 0 && !DeathOf(id))
        deaths.push_back({id, b.type, b.clan, CGameMap::GetObjectDirection(w.GetObjectById(id)), frame, false, false,
                          -1, striker && onFrame, arrow && !(striker && onFrame), s.frame});
    }
    if (Death* d = DeathOf(id)) {
      if (s.pose == 129 + d->direction) d->down = true;
      if (s.pose == 89 + d->direction) d->lying = true;
    }
  }
  // Renown moved: compare with the rule on the clans' renown before.
  for (const auto& [c, k] : clans) {
    const auto b = clansBefore.find(c);
    if (b == clansBefore.end() || k.renown <= b->second.renown) continue;
    float expected = -1, factor = 0;
    for (const Death& d : deaths)
      if (d.frame == frame && d.clan != c && clansBefore.count(d.clan)) {
        factor = CGameMap::GetRenownFactor(b->second.renown, clansBefore[d.clan].renown);
        expected = float(before[d.id].renownValue) * factor;
      }
    if (expected < 0)
      ++renownMisses;
    else
      renownMoves.push_back({k.renown - b->second.renown, expected, factor});
    if (trace) std::printf("%lld: clan %d renown %.3f -> %.3f\n", (long long)frame, c, b->second.renown, k.renown);
  }
  arrowsAimed = std::move(aimed);
  spellsAimed = std::move(spellAimed);
  before = std::move(now);
  clansBefore = std::move(clans);
}

}  // namespace simtest
