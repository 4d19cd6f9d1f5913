// The canonical walk of the world's state, its CRC-32 and its JSON dump.
#include <ostream>
#include <utility>
#include <vector>

#include "ai/ControllerWalk.h"
#include "ai/PlayerCtrl.h"
#include "behaviour/AgentNode.h"
#include "behaviour/ClanAgent.h"
#include "world/GameMap.h"
#include "world/OccupancyGrid.h"

namespace {
// Objects go out as ids, since pointer values differ from one run to the next. Null gives 0xFFFF,
// the same value ClearLinks leaves as an object's id, so the two read alike in the walk.
uint16_t IdOf(const CGameObject* o) { return o ? o->id : 0xFFFF; }

// A node whose object is null is still written, as 0xFFFF, so the length and order of the list
// both count.
void WalkList(IStateVisitor& v, std::string_view name, const CClanList& list) {
  v.BeginList(name);
  for (ClanListNode* n = list.Head(); n; n = n->next) v.U16("", IdOf(n->object));
  v.EndList();
}

void WalkIds(IStateVisitor& v, std::string_view name, const std::vector<CGameObject*>& list) {
  v.BeginList(name);
  for (const CGameObject* o : list) v.U16("", IdOf(o));
  v.EndList();
}

// A clan without a table and one with an empty table walk alike: the list is opened and closed
// either way.
void WalkRelations(IStateVisitor& v, std::string_view name, const CClanTable* t) {
  v.BeginList(name);
  if (t) {
    for (int i = 0; i < t->Count(); ++i) {
      const ClanRelation* e = t->At(i);
      v.BeginGroup("");
      v.U8("flags", e->flags & 0x7F);  // bit 7 (watching a home) is the local view's
      v.F32("hostility", e->hostility);
      v.I32("word", e->word);
      v.EndGroup();
    }
  }
  v.EndList();
}
}  // namespace

void CGameMap::WalkClan(IStateVisitor& v, int index, const CClan& c) const {
  v.BeginGroup("");
  v.I32("index", index);
  v.U8("colour", c.colour);
  v.U8("resourcesChanged", c.resourcesChanged);
  v.U8("byte2", c.byte2);
  v.U8("kind", c.kind);
  v.U8("byte4", c.byte4);
  v.Bytes("upgrades", c.upgrades);
  v.Bytes("spareBytes", c.spareBytes);
  v.F32("renown", c.renown);
  WalkList(v, "allMembers", c.allMembers);
  WalkList(v, "creatures", c.creatures);
  WalkList(v, "buildings", c.buildings);
  WalkList(v, "boats", c.boats);
  v.Text("name", c.name);
  WalkRelations(v, "relations", c.relations.get());
  WalkRelations(v, "secondTable", c.secondTable.get());
  v.I32("word", c.word);
  // Only the controller's presence is noted here; WalkState goes through the agent trees and
  // controller states after all the clans.
  v.U8("controller", c.controller ? 1 : 0);
  // The chain links go out as the numbers FindClanIndex gives, not as raw links, so that peers can
  // compare them.
  v.I32("chainHead", FindClanIndex(c.chainHead));
  v.I32("chainNext", FindClanIndex(c.chainNext));
  v.U16("special", IdOf(c.special));
  v.U16("home", IdOf(c.home));
  v.U16("nextHome", IdOf(c.nextHome));
  v.I32("mana", c.mana);
  WalkClanMagic(v, c);
  v.BeginList("counters");
  for (int16_t n : c.counters) v.I16("", n);
  v.EndList();
  v.Bytes("flags", c.flags);
  v.I32("gold", c.gold);
  v.Bytes("counts", c.counts);
  v.BeginList("unitCounts");
  for (int16_t n : c.unitCounts) v.I16("", n);
  v.EndList();
  v.I16("limit", c.limit);
  v.BeginList("resourceTotals");
  // The totals are optional. The list is opened and closed outside this test, so a clan without
  // them shows an empty list.
  if (c.resourceTotals)
    for (int32_t n : *c.resourceTotals) v.I32("", n);
  v.EndList();
  v.I32("words0", c.words[0]);
  v.I32("words1", c.words[1]);
  v.I32("word2", c.word2);
  v.I32("randomWord", c.randomWord);
  v.EndGroup();
}

// The shared header comes first, then just the parts the object's kind uses. A Boat, for example,
// adds the static, motion, store and boat parts and then its member lists, while a Spell skips the
// static part and adds the spell fields. Leftover values in a part the kind does not use therefore
// never reach the hash from here; a new field belongs under the test for its part.
void CGameMap::WalkObject(IStateVisitor& v, const CGameObject& o) const {
  v.BeginGroup("");
  v.U16("id", o.id);
  v.U8("kind", static_cast<uint8_t>(o.kind));
  v.I32("frameStamp", o.frameStamp);
  v.I16("type", o.type);
  v.U16("pose", o.pose);
  v.I16("x", o.x);
  v.I16("y", o.y);
  v.I32("fineX", o.fineX);
  v.I32("fineY", o.fineY);
  // The view phase and the sight-shown bit belong to this machine's view and fog.
  v.U16("stateFlags", o.stateFlags & ~(kObjViewPhase | kObjSightShown));
  v.BeginList("orders");
  for (const COrderNode* n = o.orders; n; n = n->next) {
    v.BeginGroup("");
    v.U8("code", n->code);
    v.U8("flags", n->flags);
    v.I16("x", n->x);
    v.I16("y", n->y);
    v.U16("target", IdOf(n->target));
    // Group data hangs on some orders only. When it is absent nothing is written in its place, and
    // the walk goes straight from the target to the item.
    if (n->group) {
      const CGroupOrderData& g = *n->group;
      v.U16("source", IdOf(g.source));
      v.U16("destination", IdOf(g.destination));
      v.I16("sourceX", g.sourceX);
      v.I16("sourceY", g.sourceY);
      v.I16("destinationX", g.destinationX);
      v.I16("destinationY", g.destinationY);
      v.I32("work1", g.work1);
      v.I32("work2", g.work2);
      v.U16("work3", g.work3);
      v.U16("work4", g.work4);
      v.U16("groupItem", g.item);
      v.U8("amount", g.amount);
    }
    v.U16("item", n->item);
    v.U8("stepBits", n->stepBits);
    v.EndGroup();
  }
  v.EndList();
  // Selection bits 0, 1 and 5 are the local player's.
  v.U8("selection", o.selection & ~(kSelSelected | kSelSeveral | kSelGroup));
  v.U16("animFrame", o.animFrame);
  v.U8("clan", o.clan);
  v.U8("subCounter", o.subCounter);
  // The last vision point feeds only this machine's fog grid: left out.
  v.U16("zone", o.zone);
  v.U8("seenBy", o.seenBy);
  v.U8("seenBy2", o.seenBy2);
  if (o.HasStaticPart()) {
    // The mailbox is an owned pointer, so its presence is written and not its address; pathRequest
    // and production are treated the same way below.
    v.U8("mailbox", o.mailbox ? 1 : 0);
    v.U8("sightShape", o.sightShape);
    v.U8("sightRadius", o.sightRadius);
    v.U8("life", o.life);
    v.U8("secondBar", o.secondBar);
    v.U32("staticWord", o.staticWord);
    v.U8("staticByte", o.staticByte);
  }
  if (o.kind == ObjectKind::Goods) {
    v.U16("carrierId", o.carrierId);
    v.U8("goodsFlag", o.goodsFlag);
  }
  if (o.HasMotionPart()) {
    v.U16("destX", o.destX);
    v.U16("destY", o.destY);
    v.I16("startX", o.startX);
    v.I16("startY", o.startY);
    v.Bytes("path", o.path);
    v.U16("pathStep", o.pathStep);
    v.I16("pathWord", o.pathWord);
    v.U16("linked", IdOf(o.linked));
    v.U32("motionWord", o.motionWord);
    v.U8("motionByte", o.motionByte);
    v.U8("pathRequest", o.pathRequest ? 1 : 0);
    v.BeginList("pendingOrders");
    // Pending orders give their code alone, whereas the orders list above also writes flags,
    // position and target.
    for (const COrderNode* n = o.pendingOrders; n; n = n->next) v.U8("", n->code);
    v.EndList();
  }
  if (o.kind == ObjectKind::Creature) {
    v.I16("shownGear", o.shownGear);
    v.I16("carriedItem", o.carriedItem);
    v.Bytes("creatureBytes", o.creatureBytes);
    v.Bytes("stats", o.stats);
    v.U16("container", IdOf(o.container));
  }
  if (o.HasStore()) {
    const CStoreBlock& s = o.store;
    v.BeginGroup("store");
    v.U8("byte0", s.byte0);
    v.U8("byte1", s.byte1);
    // CStoreBlock::Clear empties these two lists instead of zeroing them, so their length is part
    // of the state as well as their values.
    for (int t = 0; t < 2; ++t) {
      v.BeginList(t ? "counts1" : "counts0");
      for (int16_t n : s.counts[t]) v.I16("", n);
      v.EndList();
    }
    v.BeginList("creatures");
    for (int16_t n : s.creatures) v.I16("", n);
    v.EndList();
    v.U8("production", s.production ? 1 : 0);
    v.U8("tailByte", s.tailByte);
    v.U32("tailWord", s.tailWord);
    v.EndGroup();
  }
  if (o.HasBoatPart()) {
    v.U16("savedPose", o.savedPose);
    v.U16("stepPose", o.stepPose);
    v.U8("boatState", o.boatState);
    v.U8("oarPairs", o.oarPairs);
    v.U8("oarFrame", o.oarFrame);
    v.U16("boatDestX", o.boatDestX);
    v.U16("boatDestY", o.boatDestY);
    v.U16("wakeCounter", o.wakeCounter);
  }
  // The test is for a store, not for the boat part, so buildings write these two lists as well,
  // even when they are empty.
  if (o.HasStore()) {
    // Members go out in stored order. AddSecond puts a newcomer behind the head, so the same
    // members added in a different order can give a different hash.
    WalkIds(v, "crew", o.crew);
    WalkIds(v, "passengers", o.passengers);
  }
  if (o.kind == ObjectKind::Spell) {
    v.U16("secondPose", o.secondPose);
    for (uint16_t w : o.spellWords) v.U16("spellWord", w);
    v.I32("targetX", o.targetX);
    v.I32("targetY", o.targetY);
    v.U32("spellLong0", o.spellLongs[0]);
    v.U32("spellLong1", o.spellLongs[1]);
    v.U8("animPhase", o.animPhase);
    v.U16("spellWord", o.spellWord);
    v.Bytes("spellBytes", o.spellBytes);
    v.U16("spellTail0", o.spellTail[0]);
    v.U16("spellTail1", o.spellTail[1]);
  }
  WalkSpellState(v, o);
  v.EndGroup();
}

void CGameMap::WalkCells(IStateVisitor& v) const {
  // Only occupied cells, column by column, entries in depth order; a
  // footprint entry is written as the id of its object with a mark.
  v.BeginList("cells");
  for (int c = 0; c < GetCellColumns(); ++c) {
    for (int r = 0; r < GetCellRows(); ++r) {
      const CMapObject* e = CellHead(c, r);
      // Empty cells leave no trace, which is why each written cell carries its own column and row.
      if (!e) continue;
      v.BeginGroup("");
      v.I16("column", c);
      v.I16("row", r);
      v.BeginList("entries");
      for (; e; e = e->next) {
        // An entry with an owner is a footprint entry and stands for that owner. One without is
        // the object itself, and only then is the downcast valid.
        const CGameObject* o = e->owner ? e->owner : static_cast<const CGameObject*>(e);
        // Ids are 16 bits wide, so bit 16 is free for the mark: object 5 is written as 5 in its
        // own cell and as 0x10005 in the other cells it covers.
        v.I32("", e->owner ? 0x10000 | o->id : o->id);
      }
      v.EndList();
      v.EndGroup();
    }
  }
  v.EndList();
}

// The hash and the JSON dump both run this one walk, so a field added here shows up in both. The
// order of the calls matters: a CRC depends on the sequence of its input, so peers agree only if
// they walk the same fields in the same order.
void CGameMap::WalkState(IStateVisitor& v) const {
  v.BeginGroup("world");
  v.I32("frame", frameCounter_);
  // With the generator's state included, peers whose random draws have diverged differ here even
  // before any object does.
  v.U32("random", random_.State());
  v.BeginList("seasonClock");
  for (int32_t n : seasonClock_) v.I32("", n);
  v.EndList();
  v.BeginList("mapCounters");
  for (int32_t n : mapCounters_) v.I32("", n);
  v.EndList();
  v.BeginList("market");
  for (const MarketEntry& e : market_) {
    v.BeginGroup("");
    v.I32("price", e.price);
    v.U16("stock", e.stock);
    v.EndGroup();
  }
  v.EndList();
  v.I32("marketTotal", marketTotal_);
  v.I32("clanCount", clanCount_);
  // Clans by index: every peer walks slots 0..255 in order.
  v.BeginList("clans");
  // Empty slots are skipped, so WalkClan is handed the slot index to tell the clans apart.
  for (int i = 0; i < kClanSlots; ++i)
    if (clans_[i]) WalkClan(v, i, *clans_[i]);
  v.EndList();
  WalkAlliances(v);
  WalkAllianceValues(v);
  WalkScenario(v);
  // Each clan's agent tree, clans by index, agents in tree order; worlds
  // without agents walk as before.
  std::vector<std::pair<int, const CAgent*>> trees;
  // The two && tests bind before the ?:, so an empty slot or a clan without a controller yields
  // null and is passed over before GetClanAgent is called.
  for (int i = 0; i < kClanSlots; ++i)
    if (const CAgent* root = clans_[i] && clans_[i]->controller ? clans_[i]->controller->GetClanAgent() : nullptr)
      trees.emplace_back(i, root);
  // The trees are gathered first because the list is left out altogether when there are none,
  // unlike the other lists here, which are opened even when empty.
  if (!trees.empty()) {
    v.BeginList("agents");
    for (const auto& [clan, root] : trees) {
      v.BeginGroup("");
      v.I32("clan", clan);
      WalkAgentTree(v, *root);
      v.EndGroup();
    }
    v.EndList();
  }
  WalkControllerStates(v, *this);
  // Objects by id, then those without an id in creation order.
  v.BeginList("objects");
  for (const auto& o : ids_)
    if (o) WalkObject(v, *o);
  // With no id to sort by, the order of unnumbered_ itself enters the hash, so peers must create
  // these objects in the same order.
  for (const auto& o : unnumbered_)
    if (o) WalkObject(v, *o);
  v.EndList();
  WalkProduction(v);
  WalkAnimals(v);
  WalkCells(v);
  if (occupancy_) occupancy_->WalkState(v);
  // The dying list in list order (removal order).
  v.BeginList("dying");
  // The list is opened outside this test, so a missing dying list and an empty one walk alike.
  if (dyingList_)
    for (ObjectListNode* n = dyingList_->head; n; n = n->next) v.U16("", IdOf(n->object));
  v.EndList();
  WalkTerrainState(v);
  WalkFileState(v);
  v.EndGroup();
}

// Each call starts a new hasher and walks the whole world, so the cost grows with the world's
// size.
uint32_t CGameMap::ComputeStateHash() const {
  CStateHasher h;
  WalkState(h);
  return h.Result();
}

// As this is the walk that feeds the hash, comparing the dumps of two worlds with unequal hashes
// can show which field differs.
void CGameMap::DumpState(std::ostream& out) const {
  CStateJsonWriter w(out);
  WalkState(w);
}
