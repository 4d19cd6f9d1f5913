// The world side of the map file: which world field each record field is.
// Objects are written and read in id order and clans by index, so two
// machines saving one world write the same bytes.
#include "world/GameMapFile.h"

#include <algorithm>
#include <bit>
#include <map>

#include "ai/PlayerCtrl.h"
#include "data/Pose.h"
#include "data/TypeTable.h"
#include "platform/ByteSpan.h"
#include "platform/Log.h"
#include "world/AnimalSave.h"
#include "world/Clan.h"
#include "world/GameMap.h"
#include "world/MapFile.h"
#include "world/Minimap.h"
#include "world/NetOrderSave.h"
#include "world/ProductionFile.h"
#include "world/ScenarioSave.h"
#include "world/SpellSave.h"
#include "world/StateWalk.h"
#include "world/WorkSave.h"

namespace {

bool IsSpellType(int type) { return type >= 701 && type <= 750; }
bool HasStateRecord(const CGameObject& o) {
  return o.type <= 59 || o.HasBoatPart() || (o.type >= 106 && o.type <= 600);
}
uint16_t IdOf(const CMapObject* o) { return o ? o->id : kMapNoId; }

int32_t AgeOf(const CGameMap& w, const CGameObject& o) {
  if (IsSpellType(o.type)) return o.frameStamp;
  // Wrapping: a damaged counter or stamp must not overflow.
  return o.frameStamp == -1 ? 0 : int32_t(uint32_t(w.FrameCounter()) - uint32_t(o.frameStamp));
}

MapStatePart StatePartOf(const CGameMap& w, const CGameObject& o) {
  MapStatePart s;
  s.id = o.id;
  s.sightShape = o.sightShape;
  s.sightRadius = o.sightRadius;
  s.hitPoints = o.life;
  s.workCounter = o.secondBar;
  s.age = AgeOf(w, o);
  s.pose = uint16_t(o.savedPose & 0xFF);
  return s;
}

// A move order's bit 0 says its path was asked for; the reader clears it
// (paths are asked again after loading), so it is written as read.
uint16_t SavedStepBits(const COrderNode& n) {
  const bool move = n.code == 1 || n.code == 23;
  return uint16_t(n.stepBits & (move ? 2 : 3));
}

// A tile word as loading keeps it: an explored tile keeps its terrain bits
// and the explored bit, its counts of sight and edge code (bits 11-14)
// being rebuilt from the sight added after loading; an unexplored one
// keeps all but the mark for working the edge out (bit 31).
uint32_t SavedTileWord(uint32_t word) {
  constexpr uint32_t kExplored = 0x8000, kDirty = 0x80000000u, kExploredKeeps = 0x87FF;
  return (word & kExplored) ? word & kExploredKeeps : word & ~kDirty;
}

// Where an object is written. A creature between two cells has its
// position on the cell it steps into already, while it is still drawn on,
// and sees from, the cell it comes from; loading puts it on the written
// cell and its sight there, so it is written on the cell it comes from
// and walks the step again.
std::pair<int, int> SavedPlace(const CGameObject& o) {
  const bool stepping = o.type >= 0 && o.type <= 59 && !(o.stateFlags & (kObjOffGrid | kObjInContainer)) &&
                        PoseKind(o.pose) == 2 && (o.startX != o.x || o.startY != o.y);
  return stepping ? std::pair<int, int>(o.startX, o.startY) : std::pair<int, int>(o.x, o.y);
}

// The queue from the order that runs last to the current one: the reader
// puts each record in front, so the queue comes back in its saved order.
void AddOrders(const CGameObject& o, std::vector<MapStateRecord>* out) {
  std::vector<const COrderNode*> queue;
  for (const COrderNode* n = o.orders; n; n = n->next) queue.push_back(n);
  for (auto it = queue.rbegin(); it != queue.rend(); ++it) {
    const COrderNode& n = **it;
    MapStateRecord r;
    r.kind = kMapOrder;
    MapOrderFields& f = r.order;
    f.code = n.code;
    f.byte1 = n.flags;
    f.flagBits = SavedStepBits(n);
    f.parameter = n.item;
    if (n.group) {
      f.firstId = IdOf(n.group->source);
      f.secondId = IdOf(n.group->destination);
      f.values = {uint16_t(n.group->sourceX), uint16_t(n.group->sourceY), uint16_t(n.group->destinationX),
                  uint16_t(n.group->destinationY)};
      f.extValue = n.group->item;
      f.extByte = n.group->amount;
    } else {
      f.firstId = IdOf(n.target);
      f.values = {uint16_t(n.x), uint16_t(n.y), 0, 0};
    }
    out->push_back(r);
  }
}

MapStateRecord StoreRecordOf(CGameObject& o, MapSaveExtension* ext) {
  MapStateRecord r;
  r.kind = kMapStore;
  const CStoreBlock& s = o.store;
  r.store.firstByte = s.byte0;
  r.store.secondByte = s.byte1;
  r.store.afterCreatures = s.tailByte;
  for (size_t i = 0; i < 12; ++i) {
    r.store.resources1[i] = i < s.counts[0].size() ? uint16_t(s.counts[0][i]) : 0;
    r.store.resources2[i] = i < s.counts[1].size() ? uint16_t(s.counts[1][i]) : 0;
  }
  for (size_t c = 0; c < 64; ++c) r.store.creatures[c] = uint16_t(s.creatures[c]);
  FillProductionRecord(o, &r.store);
  // Slots above 12 have no room in the record.
  if (s.counts[0].size() > 12) {
    MapSaveExtension::StoreTail tail;
    tail.id = o.id;
    tail.counts1.assign(s.counts[0].begin() + 12, s.counts[0].end());
    tail.counts2.assign(tail.counts1.size(), 0);
    for (size_t i = 12; i < s.counts[1].size() && i - 12 < tail.counts2.size(); ++i)
      tail.counts2[i - 12] = s.counts[1][i];
    ext->storeTails.push_back(std::move(tail));
  }
  return r;
}

void FillObjects(CGameMap& w, MapFileData* out, MapSaveExtension* ext) {
  for (int id = 0; id < CGameMap::kIdSlots; ++id) {
    CGameObject* o = w.GetObjectById(id);
    if (!o) continue;
    MapCommonRecord c;
    c.id = o->id;
    c.type = o->type;
    c.pose = o->pose;
    const auto [x, y] = SavedPlace(*o);
    c.x = int16_t(x);
    c.y = int16_t(y);
    // The field is not read: every object comes back at its position x 16,
    // a walker between two cells too, so that is what is written.
    c.fineX = uint16_t(x * 16);
    c.fineY = uint16_t(y * 16);
    // The drawing pass marks are this machine's view: loading starts a
    // fresh pass, so they are written clear; so is the shown-sight mark,
    // which loading clears to show the sight again.
    c.flags = uint16_t(o->stateFlags & ~(kObjViewPhase | kObjSightShown));
    c.selection = o->selection;
    c.animFrame = o->animFrame;
    c.frameByte = o->subCounter;
    c.clan = o->clan;
    c.age = AgeOf(w, *o);
    if (o->frameStamp == -1 && !IsSpellType(o->type)) ext->unstampedIds.push_back(o->id);
    out->objects.push_back(c);
    if (!HasStateRecord(*o) && !IsSpellType(o->type)) continue;
    MapStateRecord r;
    if (IsSpellType(o->type)) {
      r.kind = kMapSpell;
      r.spell.id = o->id;
      r.spell.direction = o->secondPose;
      out->states.push_back(r);
      continue;
    }
    r.state = StatePartOf(w, *o);
    if (o->type <= 59) {
      r.kind = kMapCreature;
      r.creature.destX = o->destX;
      r.creature.destY = o->destY;
      r.creature.linkedId = IdOf(o->linked);
      r.creature.gearCode = uint16_t(o->shownGear);
      r.creature.gearSlot = uint16_t(o->carriedItem);
      std::copy(std::begin(o->stats), std::end(o->stats), r.creature.bytes.begin());
      r.creature.containerId = IdOf(o->container);
      if (o->container && !o->container->HasBoatPart()) ext->containers.push_back({o->id, o->container->id});
      out->states.push_back(r);
      AddOrders(*o, &out->states);
      continue;
    }
    w.RefreshObjectZone(o);
    if (o->HasBoatPart()) {
      if (const int kind = PoseKind(o->pose); kind == 20 || kind == 21)
        ext->boatSlides.push_back({o->id, o->startX, o->startY, o->fineX, o->fineY});
      r.kind = kMapBoat;
      MapBoatFields& b = r.boat;
      b.destX = o->destX;
      b.destY = o->destY;
      b.linkedId = IdOf(o->linked);
      b.pose = o->savedPose;
      b.boatState = o->boatState;
      b.oarPairs = o->oarPairs;
      b.oarFrame = o->oarFrame;
      b.spare = o->boatSpare;
      b.boatDestX = o->boatDestX & 0x0FFF;
      b.boatDestYWord = o->boatDestY;
      MapSaveExtension::Members members;
      members.id = o->id;
      for (const CGameObject* m : o->crew) b.crew.push_back(IdOf(m)), members.crew.push_back(IdOf(m));
      for (const CGameObject* m : o->passengers) b.passengers.push_back(IdOf(m)), members.passengers.push_back(IdOf(m));
      // The Parts' reader links each member second: the block keeps the order.
      if (!members.crew.empty() || !members.passengers.empty()) ext->memberOrder.push_back(std::move(members));
      out->states.push_back(r);
      AddOrders(*o, &out->states);
      out->states.push_back(StoreRecordOf(*o, ext));
      continue;
    }
    r.kind = kMapObjectState;
    out->states.push_back(r);
    AddOrders(*o, &out->states);
    if (o->HasStore()) out->states.push_back(StoreRecordOf(*o, ext));
  }
  if (out->states.empty()) {
    // Only objects without state records: no object area at all.
    out->objects.clear();
    out->header.stateEstimate = 0;
  } else {
    out->header.stateEstimate = int32_t(out->states.size() * 44);  // decides only that the area is written
  }
}

// The header's view and scenario fields, the zone tables of both seasons
// and the bytes kept for the scenario and the controllers.
void FillFileState(CGameMap& w, MapFileData* d) {
  const CMapFileState& f = w.FileState();
  MapHeaderData& h = d->header;
  h.zoom = w.zoomLevel;
  const auto view = w.GetViewFields();
  std::copy(view.begin(), view.end(), h.view.begin());
  h.nextMapFolderFlag = f.nextMapFolderFlag;
  h.mapListFlag = f.mapListFlag;
  for (int s = 0; s < 2; ++s) {
    MapZoneTables t = SavedSeasonZones(w, s);
    if (!t.runs.empty() && !t.adjacency.empty()) d->zones[size_t(s)] = std::move(t);
  }
  d->scenarioName = f.scenarioName;
  d->scenarioFolder = f.scenarioFolder;
  // A saved game keeps the triggers as they run (fired ones, latches,
  // counters, timer, variables); unbound bytes go back as they came.
  const std::vector<uint8_t>* live = w.BoundTriggerBlock();
  d->triggers = live ? std::optional<std::vector<uint8_t>>(*live) : f.triggers;
  if (f.controllersFrame == w.FrameCounter()) {
    d->controllers = f.controllers;
    return;
  }
  // Each controller writes its own section from its state now.
  for (size_t i = 0; i < d->controllers.size(); ++i) {
    CClan* clan = w.GetClan(int(i));
    if (!clan || !clan->controller) {
      d->controllers[i].reset();
      continue;
    }
    std::vector<uint8_t> bytes;
    platform::ByteWriter out(bytes);
    clan->controller->WriteToFile(out);
    d->controllers[i] = std::move(bytes);
  }
}

// Loading files each clan's buildings in id order, newest in front; a list
// in another order (members handed over in a merge, ids used again) is
// kept, as the housing split at the limit follows it.
void AddBuildingOrder(int clan, const CClan& c, MapSaveExtension* ext) {
  MapSaveExtension::BuildingOrder order;
  order.clan = uint8_t(clan);
  bool falling = true;
  for (const ClanListNode* n = c.buildings.Head(); n; n = n->next) {
    if (!n->object) continue;
    const uint16_t id = IdOf(n->object);
    falling = falling && (order.ids.empty() || id < order.ids.back());
    order.ids.push_back(id);
  }
  if (!falling) ext->buildingOrder.push_back(std::move(order));
}

void FillClans(CGameMap& w, MapFileData* out, MapSaveExtension* ext) {
  out->clanCount = std::min(w.ClanCount(), CGameMap::kClanSlots);
  out->hasClanNames = true;
  for (int i = 0; i < out->clanCount; ++i) {
    const CClan* c = w.GetClan(i);
    out->clanNames.push_back(c ? c->name : std::string());
    if (!c) continue;
    ext->clanWords.push_back({uint8_t(i), c->mana, c->randomWord});
    AddBuildingOrder(i, *c, ext);
    if (!c->allMembers.Head() || !c->allMembers.Count()) continue;
    MapClanRecord k;
    k.kind = c->kind;
    const int status[10] = {0, 1, 2, 3, 5, 6, 7, 8, 9, 11};  // bytes 1-4, 6, 7-10, 12
    for (size_t s = 0; s < 10; ++s) k.statusBytes[s] = c->upgrades[size_t(status[s])];
    k.renownBits = std::bit_cast<uint32_t>(c->renown);
    // An entry's 32-bit value is its float (hostile when non-zero); its
    // last word goes into the saved-game block.
    for (int j = 0; j < out->clanCount && j < kMapMaxClans; ++j) {
      const CClanTable* tables[2] = {c->relations.get(), c->secondTable.get()};
      for (uint8_t t = 0; t < 2; ++t) {
        const ClanRelation* r = tables[t] ? tables[t]->At(j) : nullptr;
        if (!r) continue;
        (t == 0 ? k.relations1 : k.relations2)[size_t(j)] = {r->flags, std::bit_cast<int32_t>(r->hostility)};
        if (r->word != 0) ext->relationWords.push_back({uint8_t(i), t, uint8_t(j), r->word});
      }
    }
    if (c->relations) k.relationCounters = {c->relations->words[0], c->relations->words[1], 0};
    k.counter = c->mana;
    for (size_t n = 0; n < 6; ++n) k.counters[n] = c->counters[n];
    k.specialId = IdOf(c->special);
    k.capitalId = IdOf(c->home);
    k.secondCapitalId = IdOf(c->nextHome);
    k.gold = c->gold;
    k.firstByte = c->colour;
    k.thirdByte = c->byte2;
    k.word = c->word2;
    out->clans.push_back(k);
  }
  for (int i = out->clanCount; i < CGameMap::kClanSlots; ++i)
    if (const CClan* c = w.GetClan(i)) {
      ext->highClanKinds.push_back({uint8_t(i), c->kind});
      ext->clanWords.push_back({uint8_t(i), c->mana, c->randomWord});
    }
}

}  // namespace

MapZoneTables SavedSeasonZones(const CGameMap& w, int season) {
  auto tablesOf = [](const ZoneTableRecord& r) {
    auto firstBytes = [](const std::shared_ptr<const std::vector<uint8_t>>& table, int32_t size) {
      if (!table || size <= 0) return std::vector<uint8_t>();
      return std::vector<uint8_t>(table->begin(), table->begin() + std::min<ptrdiff_t>(ptrdiff_t(table->size()), size));
    };
    MapZoneTables t;
    t.runs = firstBytes(r.runTable, r.runSize);
    t.adjacency = firstBytes(r.adjacencyTable, r.adjacencySize);
    return t;
  };
  const auto& set = w.FileState().seasonZones[size_t(season & 1)];
  if (set && set->runSize > 0) return tablesOf(*set);
  // A world that built its zones but holds no season's set saves the tables
  // in use as its current season's.
  if (season == w.GetSeason()) return tablesOf(w.Zones().Record());
  return {};
}

void CGameMap::WalkFileState(IStateVisitor& v) const {
  // What the file carries for the simulation: zones, scenario, controllers.
  v.BeginGroup("mapFile");
  v.BeginList("seasonZones");
  for (int s = 0; s < 2; ++s) {
    const MapZoneTables t = SavedSeasonZones(*this, s);
    v.Bytes("", t.runs);
    v.Bytes("", t.adjacency);
  }
  v.EndList();
  const ZoneTableRecord& inUse = Zones().Record();
  v.I32("zoneRunSize", inUse.runSize);
  v.I32("zoneAdjacencySize", inUse.adjacencySize);
  v.Text("scenarioName", fileState_.scenarioName);
  v.Text("scenarioFolder", fileState_.scenarioFolder);
  v.U8("triggers", fileState_.triggers.has_value());
  if (fileState_.triggers) v.Bytes("triggerBytes", *fileState_.triggers);
  v.BeginList("controllers");
  for (const auto& c : fileState_.controllers) v.Bytes("", c ? *c : std::vector<uint8_t>());
  v.EndList();
  v.EndGroup();
}

int FillMapFileData(CGameMap& w, const std::vector<uint8_t>& palette, const std::vector<uint8_t>& picture,
                    MapFileData* out) {
  if (picture.empty()) return kMapFileNoPicture;
  MapFileData d;
  MapHeaderData& h = d.header;
  h.width = uint16_t(w.GetMapWidth());
  h.height = uint16_t(w.GetMapHeight());
  h.shiftX = uint16_t(w.GetShiftX());
  h.shiftY = uint16_t(w.GetShiftY());
  h.occupancySize = w.GetCellColumns() * w.GetCellRows() * 158;
  h.season = w.GetSeason();
  h.seasonLength = {w.SeasonClock()[0], w.SeasonClock()[1]};
  h.seasonCountdown = w.SeasonClock()[2];
  h.seasonsBegun = w.MapCounters();
  d.palette = palette;
  d.palette.resize(kMapPaletteBytes);
  d.picture = picture;
  h.pictureWidth = w.FileState().pictureWidth;
  h.pictureHeight = w.FileState().pictureHeight;
  const uint32_t* tiles = w.TileGrid()->Block();
  d.tiles.resize(w.TileGrid()->Size());
  std::transform(tiles, tiles + d.tiles.size(), d.tiles.begin(), SavedTileWord);
  const uint16_t* corners = w.CornerLayer()->Block();
  d.corners.assign(corners, corners + w.CornerLayer()->Size());
  const MagicCell* magic = w.MagicLayer()->Block();
  for (size_t i = 0; i < w.MagicLayer()->Size(); ++i)
    d.magic.insert(d.magic.end(), magic[i].channel.begin(), magic[i].channel.end());
  MapSaveExtension& ext = d.extension.emplace();
  FillObjects(w, &d, &ext);
  mapfile::FillSpellSection(w, &ext);
  mapfile::FillScenarioSection(w, &ext);
  mapfile::FillAllianceSection(w, &ext);
  FillClans(w, &d, &ext);
  WorkSave_Fill(w, &ext);
  AnimalSave_Fill(w, &ext);
  FillFileState(w, &d);
  auto& market = d.market.emplace();
  for (size_t i = 0; i < market.size(); ++i) market[i] = {w.Market()[i].price, w.Market()[i].stock};
  ext.frameCounter = w.FrameCounter();
  ext.generator = w.Random().State();
  ext.marketTotal = w.MarketTotal();
  *out = std::move(d);
  return kMapFileOk;
}

int SaveMapFile(CGameMap& world, const std::filesystem::path& path, const std::vector<uint8_t>& palette,
                const std::vector<uint8_t>& picture, std::string* error) {
  MapFileData data;
  if (FillMapFileData(world, palette, picture, &data) != kMapFileOk) {
    if (error) *error = path.string() + " : the world has no minimap picture";
    return kMapFileNoPicture;
  }
  return WriteMapFile(path, data, error);
}

int SaveMapFile(CGameMap& world, const std::filesystem::path& path, std::string* error) {
  const CMapFileState& f = world.FileState();
  if (!f.picture.empty()) return SaveMapFile(world, path, f.palette, f.picture, error);
  // A world built in code has no picture yet: one is made from its tiles,
  // and the world's own state is left as it was.
  MinimapPicture made;
  if (!Minimap_Build(world, &made)) {
    if (error) *error = path.string() + " : the world has no minimap picture";
    return kMapFileNoPicture;
  }
  MapFileData data;
  if (FillMapFileData(world, made.palette, made.packed, &data) != kMapFileOk) return kMapFileNoPicture;
  data.header.pictureWidth = made.width;
  data.header.pictureHeight = made.height;
  return WriteMapFile(path, data, error);
}

int CGameMap::SaveMap(const char* path) {
  if (!path || !*path) return kMapFileCannotSave;
  std::string error;
  const int code = SaveMapFile(*this, path, &error);
  if (code != kMapFileOk) platform::LogError(error);
  return code;
}

std::array<int32_t, 6> CGameMap::GetViewFields() const {
  return {scrollX_, scrollY_, viewOriginX_, viewOriginY_, scrollDirectionX_, scrollDirectionY_};
}

void CGameMap::SetViewFields(const std::array<int32_t, 6>& f) {
  scrollX_ = f[0];
  scrollY_ = f[1];
  viewOriginX_ = f[2];
  viewOriginY_ = f[3];
  scrollDirectionX_ = f[4];
  scrollDirectionY_ = f[5];
  TellOrigin();
  InvalidateViewCache();
}

namespace {
// A clan's resource totals are what its buildings store: the file keeps the
// stores, so the totals are counted again from them.
void RecountStockTotals(CGameMap& w, int index) {
  CClan* clan = w.GetClan(index);
  const CTypeTable* types = TypeTable_Instance();
  if (!clan || !clan->resourceTotals || !types) return;
  clan->resourceTotals->fill(0);
  for (ClanListNode* n = clan->buildings.Head(); n; n = n->next) {
    const CGameObject* o = n->object;
    if (!o || o->kind != ObjectKind::Building) continue;
    for (int i = 0; i < 16; ++i) {
      const int item = types->GetResourceItem(i);
      const int slot = item < 0 || item == 0xFFFF ? -1 : types->GetItemResourceSlot(item);
      if (slot < 0 || slot >= 16) continue;
      for (const auto& table : o->store.counts)
        if (i < static_cast<int>(table.size())) (*clan->resourceTotals)[static_cast<size_t>(slot)] += table[size_t(i)];
    }
  }
}
}  // namespace

int CGameMap::LoadMap(const char* path) {
  std::string error;
  const int code = path ? LoadMapFile(*this, path, &error) : kMapFileCannotOpen;
  loadError_ = code == kMapFileOk ? std::string() : (error.empty() ? std::string("cannot open the map file") : error);
  if (code != kMapFileOk) {
    platform::LogError(loadError_);
    return code;
  }
  LoadScenario();
  // A saved game's triggers come back as saved: the recounts below do not
  // re-test them, and its game has started already.
  const bool savedGame = fileState_.triggersFromFile;
  Scenario().SetHeld(savedGame);
  ResetAllClanStatistics();
  // Counts and levels follow from what the clans own as loaded.
  const CTypeTable* types = TypeTable_Instance();
  for (int c = 0; c < kClanSlots; ++c) {
    if (!GetClan(c)) continue;
    RecountClanCreatures(c);
    if (!fileState_.totalsFromFile) RecountStockTotals(*this, c);
    Scenario_NotifyEvent(*this, -1, 2, c, 22, GetClan(c)->Animals());
    Scenario_NotifyEvent(*this, -1, 2, c, 24, GetClan(c)->People());
    for (int slot = 0; slot < 16 && types; ++slot)
      if (const int item = types->GetResourceItem(slot); item >= 0 && item != 0xFFFF) ApplyClanUpgrade(c, item);
  }
  Scenario().SetHeld(false);
  if (!savedGame && !fileState_.scenarioName.empty()) Scenario_NotifyEvent(*this, -1, 1, 0, 0, 0);
  return code;
}
