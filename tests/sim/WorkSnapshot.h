#pragma once
// What a world holds of production, one line per object or clan, so that a
// world loaded from a saved game can be compared with the world that was
// saved and a failure names what loading lost: store blocks (goods,
// stocked creatures, production flags and count, production state), units'
// job flags, host building and order queues (work records and progress
// bits), and the clans' goods totals, counts and housing limits.
#include <sstream>
#include <string>
#include <vector>

#include "data/TypeQueries.h"
#include "world/Clan.h"
#include "world/GameMap.h"
#include "world/GameObject.h"
#include "world/OrderNode.h"

namespace simtest {

inline int IdOf(const CGameObject* o) { return o ? o->id : -1; }

inline void DescribeOrders(std::ostream& out, const COrderNode* q) {
  for (; q; q = q->next) {
    // A loaded walk plans its path again: its started bit is not kept.
    const bool walk = q->code == 1 || q->code == 23;
    out << " [" << int(q->code) << " t" << IdOf(q->target) << " i" << q->item << " b"
        << (walk ? "-" : std::to_string(q->stepBits)) << " " << q->x << "," << q->y;
    if (const CGroupOrderData* g = q->group)
      out << " a" << IdOf(g->source) << " d" << IdOf(g->destination) << " i" << g->item << " n" << int(g->amount)
          << " w" << g->work1 << "," << g->work2 << "," << g->work3 << "," << g->work4;
    out << "]";
  }
}

inline std::vector<std::string> ProductionSnapshot(CGameMap& w, int clans, int lastId = CGameMap::kLastOrdinaryId) {
  std::vector<std::string> lines;
  for (int id = 0; id <= lastId; ++id) {
    CGameObject* o = w.GetObjectById(id);
    if (!o) continue;
    std::ostringstream out;
    out << "object " << id << " type " << o->type << " clan " << int(o->clan);
    if (o->HasStore()) {
      const CStoreBlock& s = o->store;
      out << " flags " << int(s.byte0) << " count " << int(s.byte1);
      for (int table : {1, 0}) {
        out << " table" << table;
        for (int16_t n : s.counts[size_t(table)]) out << " " << n;
      }
      out << " creatures";
      for (size_t t = 0; t < s.creatures.size(); ++t)
        if (s.creatures[t]) out << " " << t << "x" << s.creatures[t];
      if (const StockState* p = s.production.get()) {
        out << " stage " << int(p->stage) << " progress " << int(p->progress) << " workers";
        for (size_t slot = 0; slot < p->actorCounters.size(); ++slot)
          out << " " << IdOf(w.GetSlotWorker(o, int(slot))) << "/" << int(w.GetSlotMark(o, int(slot)));
        out << " inputs";
        for (uint8_t n : p->rawInputBytes) out << " " << int(n);
      }
    }
    if (o->type <= 59) {
      out << " job " << int(o->motionByte) << " linked " << IdOf(o->linked) << " container " << IdOf(o->container)
          << " pose " << o->pose << " gear " << o->shownGear << " orders";
      DescribeOrders(out, o->orders);
    }
    lines.push_back(out.str());
  }
  for (int c = 0; c < clans; ++c) {
    const CClan* clan = w.GetClan(c);
    if (!clan) continue;
    std::ostringstream out;
    out << "clan " << c << " renown " << clan->renown << " totals";
    if (clan->resourceTotals)
      for (int32_t n : *clan->resourceTotals) out << " " << n;
    // People, their limit, animals and their capacity: the limits are
    // counted from the buildings again on loading, and must come out as
    // the running game kept them.
    out << " counts";
    for (int16_t n : clan->unitCounts) out << " " << n;
    lines.push_back(out.str());
  }
  return lines;
}

}  // namespace simtest
