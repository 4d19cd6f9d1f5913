// Applying checked map-file records to a world fresh from its constructor.
// Everything that could refuse is checked first, so a refused file leaves
// the world as constructed.
#include <algorithm>
#include <bit>
#include <map>

#include "ai/AiStream.h"
#include "ai/PlayerCtrl.h"
#include "data/ArchiveSet.h"
#include "platform/Settings.h"
#include "world/AnimalSave.h"
#include "world/Clan.h"
#include "world/GameMap.h"
#include "world/GameMapFile.h"
#include "world/MapFile.h"
#include "world/NetOrderSave.h"
#include "world/ProductionFile.h"
#include "world/ScenarioSave.h"
#include "world/SpellSave.h"
#include "world/WorkSave.h"

namespace {

bool IsSpellType(int type) { return type >= 701 && type <= 750; }
// The stamp an age gives, wrapping: stored ages and counters are outside input.
int32_t StampOf(const CGameMap& w, int32_t age) { return int32_t(uint32_t(w.FrameCounter()) - uint32_t(age)); }

// The records the reader recreates: clan 255 is dropped, and spell objects
// of files before version 4.
bool Recreated(const MapCommonRecord& o, const MapHeaderData& h) {
  return o.clan != 255 && !(IsSpellType(o.type) && h.version < 4);
}

// Stored ids to the objects made for them (ordered: walked in id order).
using IdMap = std::map<uint16_t, CGameObject*>;

CGameObject* Find(const IdMap& ids, uint16_t id) {
  const auto it = ids.find(id);
  return it == ids.end() ? nullptr : it->second;
}

void FileInClan(CGameMap& w, CGameObject* o) {
  const bool member = (o->type >= 106 && o->type <= 314) || o->HasBoatPart() || o->type <= 59;
  if (member)
    w.AddObjectToClan(o, nullptr, -1);
  else if (IsSpellType(o->type))
    w.GetOrCreateClan(o, o->type == 749 ? 116 : 115);
  else
    w.GetOrCreateClan(o, o->clan);
}

// Creates the objects in id order. The world hands out the lowest free id;
// an object whose stored id lies above it moves there (a unit born in a
// building holds the highest free id: placeholders for the gap would cost
// tens of thousands of objects).
bool CreateObjects(CGameMap& w, const MapFileData& d, IdMap* ids, std::string* error) {
  std::vector<const MapCommonRecord*> records;
  for (const MapCommonRecord& o : d.objects)
    if (Recreated(o, d.header)) records.push_back(&o);
  std::sort(records.begin(), records.end(), [](auto* a, auto* b) { return a->id < b->id; });
  for (const MapCommonRecord* r : records) {
    CGameObject* o = w.CreateObject(r->x, r->y, r->type, r->pose, 1);
    if (o && o->id < r->id) w.MoveToId(o, r->id);
    if (!o || o->id != r->id) {
      if (error) *error = "object " + std::to_string(r->id) + " cannot be made";
      return false;
    }
    (*ids)[r->id] = o;
  }
  for (const MapCommonRecord* r : records) {
    CGameObject* o = (*ids)[r->id];
    o->pose = r->pose;
    // An object saved off the grid (inside a building or boat) leaves the cell
    // its creation put it in.
    // The sight-shown bit tells what this machine's fog grid holds; the grid
    // starts empty here, so a stored bit would keep the sight from ever
    // being added. The drawing pass marks are the saving machine's: a stale
    // one equal to the first pass's would leave the object undrawn.
    o->stateFlags = uint16_t(r->flags & ~(kObjOffGrid | kObjSightShown | kObjViewPhase));
    if (r->flags & kObjOffGrid) w.MarkObjectRemoved(o);
    o->selection = uint8_t(r->selection);
    o->animFrame = r->animFrame;
    o->subCounter = r->frameByte;
    o->clan = r->clan;
    o->frameStamp = IsSpellType(r->type) ? r->age : StampOf(w, r->age);
    FileInClan(w, o);
    w.RefreshObjectZone(o);
  }
  return true;
}

// Puts a member list in the saved order of its ids (ids naming no member
// are skipped, as when the list was read).
void RestoreOrder(const IdMap& ids, const std::vector<uint16_t>& saved, std::vector<CGameObject*>* list) {
  std::vector<CGameObject*> sorted;
  for (uint16_t id : saved)
    if (CGameObject* o = Find(ids, id); o && std::find(list->begin(), list->end(), o) != list->end() &&
                                        std::find(sorted.begin(), sorted.end(), o) == sorted.end())
      sorted.push_back(o);
  if (sorted.size() == list->size()) *list = std::move(sorted);
}

void ApplyStatePart(CGameMap& w, CGameObject* o, const MapStatePart& s) {
  o->sightShape = s.sightShape;
  o->sightRadius = s.sightRadius;
  o->life = s.hitPoints;
  o->secondBar = s.workCounter;
  o->frameStamp = StampOf(w, s.age);
  o->savedPose = s.pose;
}

void ApplyOrder(const IdMap& ids, CGameObject* o, const MapOrderFields& f) {
  auto node = std::make_unique<COrderNode>();
  node->code = f.code;
  node->flags = f.byte1;
  node->stepBits = uint8_t(f.flagBits & 3);
  node->item = f.parameter;
  if (IsGroupCode(f.code)) {
    node->group = new CGroupOrderData;
    node->group->source = Find(ids, f.firstId);
    node->group->destination = Find(ids, f.secondId);
    node->group->sourceX = int16_t(f.values[0]);
    node->group->sourceY = int16_t(f.values[1]);
    node->group->destinationX = int16_t(f.values[2]);
    node->group->destinationY = int16_t(f.values[3]);
    node->group->item = f.extValue;
    node->group->amount = f.extByte;
  } else {
    node->target = Find(ids, f.firstId);
    node->x = int16_t(f.values[0]);
    node->y = int16_t(f.values[1]);
  }
  if (f.code == 1 || f.code == 23) node->stepBits &= uint8_t(~1);
  // In front of the queue: the saved order comes back, the current one first.
  node->next = o->orders;
  if (o->orders) o->orders->previous = node.get();
  o->orders = node.release();
}

void ApplyStore(CGameObject* o, const MapStoreFields& f) {
  CStoreBlock& s = o->store;
  s.byte0 = f.firstByte;
  s.byte1 = uint8_t(f.secondByte);
  s.tailByte = f.afterCreatures;
  for (size_t i = 0; i < 12; ++i) {
    if (i < s.counts[0].size()) s.counts[0][i] = int16_t(f.resources1[i]);
    if (i < s.counts[1].size()) s.counts[1][i] = int16_t(f.resources2[i]);
  }
  for (size_t c = 0; c < 64; ++c) s.creatures[c] = int16_t(f.creatures[c]);
}

void ApplyStates(CGameMap& w, const MapFileData& d, const IdMap& ids) {
  CGameObject* last = nullptr;
  for (const MapStateRecord& r : d.states) {
    switch (r.kind) {
      case kMapCreature:
      case kMapBoat:
      case kMapObjectState: {
        last = Find(ids, r.state.id);
        if (!last) break;
        ApplyStatePart(w, last, r.state);
        if (r.kind == kMapCreature) {
          last->destX = r.creature.destX;
          last->destY = r.creature.destY;
          last->linked = Find(ids, r.creature.linkedId);
          last->shownGear = int16_t(r.creature.gearCode);
          last->carriedItem = int16_t(r.creature.gearSlot);
          std::copy(r.creature.bytes.begin(), r.creature.bytes.end(), std::begin(last->stats));
          CGameObject* container = Find(ids, r.creature.containerId);
          if (container && container->HasBoatPart()) last->container = container;
        } else if (r.kind == kMapBoat) {
          last->destX = r.boat.destX;
          last->destY = r.boat.destY;
          last->linked = Find(ids, r.boat.linkedId);
          last->savedPose = r.boat.pose;
          last->boatState = 1;
          last->oarPairs = r.boat.oarPairs;
          last->oarFrame = r.boat.oarFrame;
          last->boatSpare = r.boat.spare;
          last->boatDestX = uint16_t((last->boatDestX & 0xF000) | (r.boat.boatDestX & 0x0FFF));
          last->boatDestY = r.boat.boatDestYWord;
          for (uint16_t id : r.boat.crew)
            if (CGameObject* m = Find(ids, id)) last->AddCrewMember(m), m->container = last;
          for (uint16_t id : r.boat.passengers)
            if (CGameObject* m = Find(ids, id)) last->AddPassenger(m), m->container = last;
          // Each member joins in second place: put the lists back as saved.
          RestoreOrder(ids, r.boat.crew, &last->crew);
          RestoreOrder(ids, r.boat.passengers, &last->passengers);
        }
        w.CountIntoClan(last);
        if (r.kind != kMapBoat) w.UpdateOccupancyCounters(last);
        break;
      }
      case kMapSpell:
        last = Find(ids, r.spell.id);
        if (last) last->secondPose = r.spell.direction;
        break;
      case kMapOrder:
        if (last) ApplyOrder(ids, last, r.order);
        break;
      case kMapStore:
        if (last && last->HasStore()) {
          ApplyStore(last, r.store);
          ApplyProductionRecord(w, last, r.store);
        }
        break;
      default:
        break;
    }
  }
}

// The clan records go, in order, to the slots that have members.
void ApplyClans(CGameMap& w, const MapFileData& d, const IdMap& ids) {
  size_t next = 0;
  for (int i = 0; i < d.clanCount && next < d.clans.size(); ++i) {
    CClan* c = w.GetClan(i);
    if (!c || !c->allMembers.Count()) continue;
    const MapClanRecord& k = d.clans[next++];
    c->kind = k.kind;
    c->renown = std::bit_cast<float>(k.renownBits);
    // The stored value is the entry's float: the clans' war outlives the
    // file. (Older files put the kill count there: a clan that killed is
    // at war, and a count reads as a non-zero float.)
    for (int j = 0; j < d.clanCount; ++j) {
      if (c->relations)
        if (ClanRelation* r = c->relations->At(j))
          r->flags = k.relations1[size_t(j)].flags, r->hostility = std::bit_cast<float>(k.relations1[size_t(j)].value);
      if (c->secondTable)
        if (ClanRelation* r = c->secondTable->At(j))
          r->flags = k.relations2[size_t(j)].flags, r->hostility = std::bit_cast<float>(k.relations2[size_t(j)].value);
    }
    if (c->relations) c->relations->words[0] = k.relationCounters[0], c->relations->words[1] = k.relationCounters[1];
    c->mana = k.counter;
    for (size_t n = 0; n < 6; ++n) c->counters[n] = int16_t(k.counters[n]);
    auto member = [&](int32_t id) { return id >= 0 && id < 0xFFFF ? Find(ids, uint16_t(id)) : nullptr; };
    CGameObject* special = member(k.specialId);
    c->special = special && special->clan == i ? special : nullptr;
    CGameObject* home = member(k.capitalId);
    c->home = home && home->clan == i ? home : nullptr;
    CGameObject* nextHome = member(k.secondCapitalId);
    c->nextHome = nextHome && nextHome->clan == i ? nextHome : nullptr;
    c->gold = k.gold;
    c->colour = k.firstByte;
    c->byte2 = k.thirdByte;
    c->word2 = k.word;
  }
  if (d.hasClanNames)
    for (int i = 0; i < d.clanCount && size_t(i) < d.clanNames.size(); ++i)
      if (CClan* c = w.GetClan(i)) c->name = d.clanNames[size_t(i)];
}

void ApplyExtension(CGameMap& w, const MapSaveExtension& e, const IdMap& ids) {
  // An uncounted clan outlives its members (spells that ended): the save
  // names it, so loading makes it again and a save written at once agrees.
  for (const auto& k : e.highClanKinds)
    if (CClan* c = w.GetClan(k.clan) ? w.GetClan(k.clan) : w.RestoreEmptyClan(k.clan)) c->kind = k.kind;
  for (const auto& k : e.clanWords)
    if (CClan* c = w.GetClan(k.clan)) c->mana = k.mana, c->randomWord = k.randomWord;
  for (const auto& r : e.relationWords)
    if (const CClan* c = w.GetClan(r.clan)) {
      CClanTable* table = r.table == 0 ? c->relations.get() : c->secondTable.get();
      if (ClanRelation* entry = table ? table->At(r.other) : nullptr) entry->word = r.word;
    }
  for (const auto& m : e.memberOrder)
    if (CGameObject* boat = Find(ids, m.id)) {
      RestoreOrder(ids, m.crew, &boat->crew);
      RestoreOrder(ids, m.passengers, &boat->passengers);
    }
  for (const auto& t : e.storeTails)
    if (CGameObject* o = Find(ids, t.id); o && o->HasStore())
      for (size_t i = 0; i < t.counts1.size(); ++i) {
        if (12 + i < o->store.counts[0].size()) o->store.counts[0][12 + i] = t.counts1[i];
        if (12 + i < o->store.counts[1].size()) o->store.counts[1][12 + i] = t.counts2[i];
      }
  for (const auto& b : e.buildingOrder)
    if (CClan* c = w.GetClan(b.clan)) {
      std::vector<CGameObject*> order;
      for (uint16_t id : b.ids) order.push_back(Find(ids, id));
      c->buildings.Reorder(order);
    }
  for (uint16_t id : e.unstampedIds)
    if (CGameObject* o = Find(ids, id)) o->frameStamp = -1;
  for (const auto& k : e.containers)
    if (CGameObject* o = Find(ids, k.id); o && o->type <= 59) o->container = Find(ids, k.containerId);
  WorkSave_Apply(w, e, [&](uint16_t id) { return Find(ids, id); });
  AnimalSave_Apply(w, e, [&](uint16_t id) { return Find(ids, id); });
  for (const auto& b : e.boatSlides)
    if (CGameObject* o = Find(ids, b.id); o && o->HasBoatPart())
      w.RestoreBoatSlide(o, b.originX, b.originY, b.fineX, b.fineY);
  mapfile::ApplySpellSection(w, e, ids);
  mapfile::ApplyScenarioSection(w, e);
  mapfile::ApplyAllianceSection(w, e);
  w.Random().Seed(e.generator);
  w.SetMarketTotal(e.marketTotal);
}

// The stored zoom within the world's limits; a small installation (setup
// type 0) has no full-size sprites, so its lowest level is 1.
void ApplyZoom(CGameMap& w, int32_t stored) {
  const auto setupType = platform::Registry::GetDword(platform::kGameKey, "SetupType");
  const int minimum = setupType && *setupType == 0 ? 1 : 0;
  w.SetZoomLimits(minimum, w.GetZoomMax());
  w.zoomLevel = std::clamp(stored, w.GetZoomMin(), w.GetZoomMax());
  if (CArchiveSet* set = ArchiveSet_Get(); set && set->ZoomLevel() != w.zoomLevel) set->SetInstallType(w.zoomLevel);
}

ZoneTableRecord RecordOf(const MapZoneTables& t) {
  ZoneTableRecord r;
  r.runSize = int32_t(t.runs.size());
  r.adjacencySize = int32_t(t.adjacency.size());
  r.runTable = std::make_shared<const std::vector<uint8_t>>(t.runs);
  r.adjacencyTable = std::make_shared<const std::vector<uint8_t>>(t.adjacency);
  return r;
}

void KeepFileState(CGameMap& w, const MapFileData& d) {
  CMapFileState& f = w.FileState();
  f.palette = d.palette;
  f.picture = d.picture;
  f.pictureWidth = d.header.pictureWidth;
  f.pictureHeight = d.header.pictureHeight;
  f.nextMapFolderFlag = d.header.nextMapFolderFlag;
  f.mapListFlag = d.header.mapListFlag;
  f.scenarioName = d.scenarioName;
  f.scenarioFolder = d.scenarioFolder;
  f.triggers = d.triggers;
  f.triggersFromFile = d.triggers.has_value();
  f.totalsFromFile = static_cast<bool>(d.extension);
  f.savedGame = static_cast<bool>(d.extension);
  // A scenario named without trigger bytes is loaded by its name.
  f.scenarioLoadedByName = !d.scenarioName.empty() && !d.triggers;
  f.controllers = d.controllers;
  f.controllersFrame = w.FrameCounter();
  for (size_t s = 0; s < 2; ++s)
    if (d.zones[s]) f.seasonZones[s] = RecordOf(*d.zones[s]);
  // Saved games of ours carry the season-begun counters; maps keep them 0.
  if (d.extension) w.MapCounters() = d.header.seasonsBegun;
}

// Clans with a stored section read their controller from it; a map without
// any (and every network game) makes them all anew by the kind rule.
void ApplyControllers(CGameMap& w, const MapFileData& d) {
  int read = 0;
  if (!w.IsNetworkGame()) AiStream_FreeAll();
  if (!w.IsNetworkGame())
    for (size_t i = 0; i < d.controllers.size() && i < size_t(CGameMap::kClanSlots); ++i)
      if (d.controllers[i] && !d.controllers[i]->empty() && w.GetClan(int(i)))
        read += w.LoadClanController(int(i), d.controllers[i]->data(), d.controllers[i]->size());
  if (read == 0) {
    w.RebuildControllers(0);
    return;
  }
  for (int i = 0; i < CGameMap::kClanSlots; ++i)
    if (CClan* c = w.GetClan(i); c && c->controller) c->controller->AfterLoad();
  AiStream_FreeAll();
}

}  // namespace

int ApplyMapFileData(CGameMap& w, const MapFileData& d, std::string* error) {
  // Nothing is applied unless the world is as its constructor left it.
  for (int id = 0; id < CGameMap::kIdSlots; ++id)
    if (w.GetObjectById(id)) {
      if (error) *error = "the world already holds objects";
      return kMapFileCorrupted;
    }
  const MapHeaderData& h = d.header;
  // The saved frame counter first (the records' ages count back from it),
  // set at once: a damaged or large value must not be stepped to.
  if (d.extension) w.SetFrameCounter(d.extension->frameCounter);
  ApplyZoom(w, h.zoom);
  w.SetMapSize(h.width, h.height, h.shiftX, h.shiftY);
  w.InitGrids();
  w.AllocObjectGrid();
  w.SetViewFields(h.view);
  std::copy(d.tiles.begin(), d.tiles.end(), w.TileGrid()->Block());
  std::copy(d.corners.begin(), d.corners.end(), w.CornerLayer()->Block());
  MagicCell* magic = w.MagicLayer()->Block();
  for (size_t i = 0; i < w.MagicLayer()->Size() && 4 * i + 3 < d.magic.size(); ++i)
    std::copy_n(d.magic.begin() + ptrdiff_t(4 * i), 4, magic[i].channel.begin());
  w.SeasonClock() = {h.seasonLength[0], h.seasonLength[1], h.seasonCountdown};
  if (d.market)
    for (size_t i = 0; i < d.market->size(); ++i) w.Market()[i] = {(*d.market)[i].price, (*d.market)[i].stock};
  else
    w.MakeRandomMarket();
  KeepFileState(w, d);
  // The season toggle flips it back and loads the season's tile table.
  w.SetSeason(h.season == 0 ? 1 : 0);
  w.ToggleSeason();
  if (const auto& z = w.FileState().seasonZones[size_t(h.season & 1)]) Zone_SetTables(w.Zones(), *z);
  IdMap ids;
  std::string why;
  if (!CreateObjects(w, d, &ids, &why)) {
    if (error) *error = why;
    return kMapFileCorrupted;
  }
  ApplyStates(w, d, ids);
  // A clan left without members (one that submitted) keeps its place and
  // name: the file counts it, and a save written again counts it too.
  for (int i = 0; i < d.clanCount && i < CGameMap::kClanSlots; ++i)
    if (!w.GetClan(i) && w.ClanCount() == i) w.CreateClanRecord(nullptr, 0, nullptr);
  if (!ids.empty()) ApplyClans(w, d, ids);
  // Clans above the stored count are nobody's players.
  for (int i = std::max(d.clanCount, 0); i < CGameMap::kClanSlots; ++i)
    if (CClan* c = w.GetClan(i)) c->kind = 4;
  if (d.extension) ApplyExtension(w, *d.extension, ids);
  // Housing limits are counted from the buildings, never stored.
  for (int i = 0; i < CGameMap::kClanSlots; ++i)
    if (w.GetClan(i)) w.CountHousing(i, false);
  w.ResetVision();
  ApplyControllers(w, d);
  // Making controllers draws (their parameter blocks); a saved game goes on
  // from the generator it was saved with.
  if (d.extension) w.Random().Seed(d.extension->generator);
  return kMapFileOk;
}

int LoadMapFile(CGameMap& world, const std::filesystem::path& path, std::string* error) {
  MapFileData data;
  const int code = ReadMapFile(path, &data, error);
  if (code != kMapFileOk) return code;
  std::string why;
  if (ApplyMapFileData(world, data, &why) != kMapFileOk) {
    if (error) *error = MapCorruptText(path.string(), why);
    return kMapFileCorrupted;
  }
  return kMapFileOk;
}
