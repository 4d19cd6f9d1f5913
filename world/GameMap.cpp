// The world object: construction, common set-up and teardown.
#include "world/GameMap.h"

#include <algorithm>

#include "ai/AiStream.h"
#include "ai/PlayerCtrl.h"
#include "behaviour/AgentNode.h"
#include "data/ArchiveSet.h"
#include "data/CosSinTables.h"
#include "data/DataFolders.h"
#include "data/Footprint.h"
#include "data/MaskGrid.h"
#include "data/PathNodePool.h"
#include "data/Pose.h"
#include "data/TypeTable.h"
#include "gfx/WskImage.h"
#include "world/OccupancyGrid.h"
#include "world/OrderNode.h"

namespace {
// An order naming an object deleted outright (not through the dying pass,
// which forgets it first) keeps its last position instead, as a target
// that died does.
void ForgetInOrders(COrderNode* head, const CGameObject* gone) {
  for (COrderNode* n = head; n; n = n->next) {
    if (CGroupOrderData* g = n->group) {
      if (g->source == gone) g->sourceX = gone->x, g->sourceY = gone->y, g->source = nullptr;
      if (g->destination == gone) g->destinationX = gone->x, g->destinationY = gone->y, g->destination = nullptr;
    } else if (n->target == gone) {
      n->x = gone->x, n->y = gone->y, n->target = nullptr;
    }
  }
}
// The type table made by the world when the shell has none (tests, tools):
// made once per program run and kept for later maps.
std::unique_ptr<CTypeTable>& OwnTypeTable() {
  static std::unique_ptr<CTypeTable> table;
  return table;
}
}  // namespace

CGameMap::CGameMap(const char* mapPath, int32_t value, platform::Window* owner, IWorldSession* session)
    : CTerrainMap(32, 32, value, owner, 1) {
  BuildCosSinTables();
  InitMembers();
  InitWorld();
  InitAnimals();
  session_ = session;
  if (mapPath) {
    mapFileName_ = mapPath;
    LoadMap(mapPath);
  }
  ScatterClouds();
  BuildWaves();
  PathPool_Alloc();
  // The local player: the first clan 0-31 of kind 0.
  localClan_ = -1;
  for (int c = 0; c < 32; ++c) {
    if (clans_[c] && clans_[c]->kind == 0) {
      localClan_ = c;
      break;
    }
  }
}

CGameMap::CGameMap(int width, int height, int32_t value, platform::Window* owner, IWorldSession* session, uint32_t seed)
    : CTerrainMap(width, height, value, owner, 1) {
  BuildCosSinTables();
  session_ = session;
  // Seeded at map start in single player; the session seeds it per frame.
  random_.Seed(seed);
  InitMembers();
  InitWorld();
  BuildBlankMarket();
  AllocObjectGrid();
  ScatterClouds();
  BuildWaves();
  PathPool_Alloc();
}

CGameMap::~CGameMap() { FreeWorld(); }

void CGameMap::InitMembers() {
  // Every draw of the terrain (tile fill) comes from this world's generator.
  SetSyncRandom([this](int advance) { return SyncRandom(advance); });
  // The surface drops an image the cache is about to free.
  spriteCache_.SetBeforeFree([this](CWskImage* image) {
    if (GetWskImage() == image) AttachWskImage(nullptr, nullptr);
  });
}

void CGameMap::InitWorld() {
  quadtreeRoots_.fill(nullptr);
  // A new world runs no triggers of the last map until its own are bound.
  FreeTriggerBlock();
  AiStream_FreeAll();
  flags_[0] = 0;
  localClan_ = 0;
  localBit_ = 0;
  redrawMode_ = 0;
  ids_.clear();
  ids_.resize(kIdSlots);
  idHint_[0] = 0;
  idHint_[1] = kFirstSpellId;
  visionActive_ = 0;

  if (!TypeTable_Instance()) {
    auto& own = OwnTypeTable();
    own = LoadTypeTableAtStartup(GetInstallFolder());
    if (own) {
      TypeTable_SetInstance(own.get());
      Pose_BuildFrameTable(own.get());
    }
  }
  if (!Pose_GetFrameTable() && TypeTable_Instance()) Pose_BuildFrameTable(TypeTable_Instance());
  if (!Footprint_Table() && TypeTable_Instance()) Footprint_Init(TypeTable_Instance());

  presentFlag_ = 0;
  flags_[1] = 0;
  selection_.FreeNodes();
  clanCount_ = 0;
  for (auto& c : clans_) c.reset();

  changeGrid_.assign(kChangeRows * kChangeCells, kChangeCells);
  changedRows_ = 0;
  viewPhaseIndex_ = 1;
  viewPhases_[0] = 32;
  viewPhases_[1] = 64;
  frameCounter_ = kFirstFrame;

  viewOriginX_ = lastOriginX_ = GetMapWidth() / 2;
  viewOriginY_ = lastOriginY_ = GetMapHeight() / 2;
  TellOrigin();

  scratchImage_ = std::make_unique<CWskImage>();
  spriteCache_.Flush();
  LoadWorldImages();

  const int n = GetCellColumns() / 8;
  gridViewWords_ = {0, 0, n, n, 3, n};
  Mask_Clear();
  minimap_ = nullptr;
  redrawList_.clear();
  animateList_.clear();
  distanceSentinel_ = 100000000;
  seasonClock_.fill(0);
  mapCounters_.fill(0);
  zoneWord_ = 0;

  timedMessage_[0] = 0;
  timedMessage_[1] = 0;
  timedMessage_[2] = 10;
  timedMessageText_.clear();
  viewChangeWord_ = 0;
  localClan_ = 0;
  secondScenarioText_.clear();
  spellSprites_.fill(nullptr);
  BuildOrbitTables();
  LoadSpellSprites(1);
  interfaceWord_ = 0;
  visionActive_ = 0;
  mapWord_ = 0;
  scenarioString_.clear();
  ResetMessages();
  pointerTable_.fill(nullptr);
  allowedTable_ = {};
}

void CGameMap::LoadWorldImages() {
  auto load = [](int z, const char* name) -> std::unique_ptr<CWskImage> {
    std::string file = std::to_string(z) + "N" + name;
    auto image = std::make_unique<CWskImage>(GetGraphicsArchive(z, 0), file, 0);
    if (!image->IsLoaded()) return nullptr;  // drawn as nothing
    return image;
  };
  const int lowest = std::clamp(lowestZoom, 0, 2);
  for (int z = 0; z < 3; ++z) {
    for (auto& m : selectionMarkers_[z]) m.reset();
    flagImages_[0][z].reset();
    flagImages_[1][z].reset();
  }
  for (int z = lowest; z <= 2; ++z) {
    selectionMarkers_[z][0] = load(z, "Sel11.wsk");
    selectionMarkers_[z][1] = load(z, "Sel22.wsk");
    selectionMarkers_[z][2] = load(z, "MEdBat.wsk");
  }
  for (int z = 0; z <= 2; ++z) {
    if (z == 0 && lowest != 0) continue;
    flagImages_[0][z] = load(z, "Drapeau1.wsk");
    flagImages_[1][z] = load(z, "Drapcap1.wsk");
  }
}

void CGameMap::DropImage(std::unique_ptr<CWskImage>& image) {
  // The surface lets go of its current sprite before the image goes.
  if (image && GetWskImage() == image.get()) AttachWskImage(nullptr, nullptr);
  image.reset();
}

CWskImage* CGameMap::SelectionMarker(int zoom, int which) const {
  if (zoom < 0 || zoom > 2 || which < 0 || which > 2) return nullptr;
  return selectionMarkers_[zoom][which].get();
}

CWskImage* CGameMap::FlagImage(int which, int zoom) const {
  if (zoom < 0 || zoom > 2 || which < 0 || which > 1) return nullptr;
  return flagImages_[which][zoom].get();
}

void CGameMap::AllocObjectGrid() {
  objectGrid_.assign(static_cast<size_t>(GetCellColumns()) * static_cast<size_t>(GetCellRows()), nullptr);
  occupancy_ = std::make_unique<COccupancyGrid>();
  occupancy_->Create(32, 32, TypeTable_Instance());
  // Truncated log2((width + 1) / 32): the occupancy cell size in map units.
  int ratio = (GetMapWidth() + 1) / 32;
  coarseShift_ = 0;
  while (ratio > 1) {
    ratio >>= 1;
    ++coarseShift_;
  }
  UpdateViewCorners();
}

void CGameMap::BuildBlankMarket() {
  for (auto& e : market_) e = MarketEntry{};
  const CTypeTable* types = TypeTable_Instance();
  const int resources = types ? types->GetResourceCount() : 0;
  for (int i = 0; i < resources && i < 16; ++i) market_[i].stock = static_cast<uint16_t>(SyncRandom(1) % 200 + 200);
  for (int i = 0; i < 64; ++i) market_[16 + i].stock = static_cast<uint16_t>(SyncRandom(1) % 60 + 5);
  UpdateMarketPrices();
  ComputeMarketTotal();
}

void CGameMap::ComputeMarketTotal() {
  const CTypeTable* types = TypeTable_Instance();
  int64_t total = 0;
  if (types) {
    for (int i = 0; i < types->GetResourceCount() && i < 16; ++i) total += market_[i].price * 5 / 2;
    for (int i = 0; i < 64; ++i) total += market_[16 + i].price * 5 / 2;
  }
  // The random share comes from the world's generator so peers agree.
  total += SyncRandom(1) % 100000 + 700000;
  marketTotal_ = static_cast<int32_t>(total);
}

int CGameMap::SyncRandom(int advance) {
  // Network game: peek or draw as the caller asks; single player: every call
  // draws (the place of the C library's rand, which the world never uses).
  if (IsNetworkGame() && !advance) return random_.Peek();
  return random_.Draw();
}

void CGameMap::FreeOrderQueue(COrderNode*& head) {
  while (head) {
    COrderNode* next = head->next;
    delete head;
    head = next;
  }
}

std::unique_ptr<CGameObject>* CGameMap::OwnerSlot(const CGameObject* object) {
  if (!object) return nullptr;
  if (object->id < kIdSlots && ids_.size() == kIdSlots && ids_[object->id].get() == object) return &ids_[object->id];
  for (auto& p : unnumbered_)
    if (p.get() == object) return &p;
  for (auto& p : ghosts_)
    if (p.get() == object) return &p;
  return nullptr;
}

void CGameMap::FreeObjectRecord(std::unique_ptr<CGameObject> object) {
  if (!object) return;
  FreeOrderQueue(object->orders);
  FreeOrderQueue(object->pendingOrders);
  if (object->mailbox) object->mailbox->Shutdown();
  object.reset();
}

void CGameMap::DeleteObject(CGameObject* object, int takeOff) {
  if (!object || object->IsFootprintEntry()) return;
  if (takeOff) DeselectObject(object);
  std::unique_ptr<CGameObject>* slot = OwnerSlot(object);
  std::unique_ptr<CGameObject> owned;
  if (slot) owned = std::move(*slot);
  if (slot && object->id < kIdSlots) {
    int& hint = idHint_[object->id >= kFirstSpellId ? 1 : 0];
    hint = std::min<int>(hint, object->id);
  }
  // Objects made without an id leave their owner list.
  std::erase_if(unnumbered_, [](const std::unique_ptr<CGameObject>& p) { return !p; });
  std::erase_if(ghosts_, [](const std::unique_ptr<CGameObject>& p) { return !p; });
  // Nothing the world keeps may still name a freed object: callers normally
  // take it off the grid and out of its clan first, and this makes sure.
  if (!(object->stateFlags & kObjOffGrid)) MarkObjectRemoved(object);
  NoteResourceInPlay(object);
  if (object->pathRequest) RemovePathRequest(object);
  ForgetSpellReferences(object);
  ForgetWorker(object);
  // Nor may a link (target, load or disturber) of another object.
  for (const auto* list : {&ids_, &unnumbered_})
    for (const std::unique_ptr<CGameObject>& p : *list)
      if (p && p->linked == object) p->linked = nullptr;
  if (CClan* clan = GetClan(object->clan); clan && clan->allMembers.Contains(object))
    RemoveObjectFromClan(object, object->clan, 1);
  for (CObjectList* l : {&selection_, markerList_.get(), panelList_.get(), cycleList_.get(), highlightList_.get(),
                         frameList_.get(), dyingList_.get()}) {
    if (!l) continue;
    if (ObjectListNode* n = l->Find(object)) {
      l->Unlink(n);
      --l->count;
    }
  }
  // Nor may another object stay linked to it: a fight's target, a towed
  // load or a host named by a link or as container.
  auto unlink = [object](CGameObject* o) {
    if (!o || o == object) return;
    if (o->linked == object) o->linked = nullptr;
    if (o->container == object) o->container = nullptr;
    ForgetInOrders(o->orders, object);
    ForgetInOrders(o->pendingOrders, object);
  };
  for (const auto& o : ids_) unlink(o.get());
  for (const auto& o : unnumbered_) unlink(o.get());
  ReleaseObjectSprite(object);
  ClearOrders(object);
  if (!(object->type >= 701 && object->type <= 750)) {
    if (CStoreBlock* s = object->GetStoreBlock()) s->Clear();
    if (object->mailbox) object->mailbox->Shutdown();
  }
  FreeObjectRecord(std::move(owned));
}

void CGameMap::PopOrder(CGameObject* object) {
  if (!object || !object->orders) return;
  COrderNode* h = object->orders;
  auto unlinkHead = [&]() {
    object->orders = h->next;
    if (object->orders) object->orders->previous = nullptr;
    delete h;  // frees its group data with it
  };
  if (!CanMoveInPose(object->type, object->pose)) {
    unlinkHead();
    return;
  }
  if (object->type <= 59 && object->shownGear == 45) SetShownGear(object, 0);
  const int p = PoseKind(object->pose);
  switch (h->code) {
    case 3:
    case 18:
    case 20:
      object->motionByte = 0;  // the target-link byte
      break;
    case 9:
    case 12:
    case 35:
      if (h->code == 9) {
        EndStun(object);
        if (!object->path.empty()) {
          ClearPath(object);
        } else if (p == 4) {
          object->pose = static_cast<uint16_t>(1 + GetPoseDirection(object->pose));
          object->stateFlags &= ~0x18;
        }
      }
      if (h->code != 35 && p == 13 && object->linked) {
        ExitContainer(object, object->linked, 0, 1, 1);
        object->linked = nullptr;
      }
      // The drawing byte of the agent record is the agent's; none yet.
      break;
    case 19:
      if (h->target) {
        RemoveWorker(h->target, object);
        if (object->stateFlags & kObjOffGrid) ExitContainer(object, h->target, 1, 0, 1);
        QueuePanelRefresh(h->target);
      }
      break;
    default:
      break;
  }
  object->stateFlags &= ~0x18;
  unlinkHead();
}

void CGameMap::FreeWorld() {
  if (ids_.empty()) return;  // already freed
  // Path requests name objects: dropped while the objects still exist.
  PathFinderReset();
  pathRequests_.Clear();
  // 1. Lists.
  selection_.FreeNodes();
  selection_.head = nullptr;
  for (auto* l : {&markerList_, &panelList_, &cycleList_, &highlightList_, &frameList_, &dyingList_}) l->reset();
  // 2. Boat sprites come with boats.
  // 3.
  redrawList_.clear();
  if (occupancy_) occupancy_->Free();
  occupancy_.reset();
  timedMessageText_.clear();
  secondScenarioText_.clear();
  // 4-5. Both seasons' quadtrees.
  for (auto& set : quadSets_) set.reset();
  LoadSpellSprites(0);
  // 6. Controllers first, then the clan records with their lists.
  for (int c = 0; c < 255; ++c)
    if (clans_[c]) clans_[c]->controller.reset();
  for (auto& c : clans_) c.reset();
  AiStream_FreeAll();
  clanCount_ = 0;
  // 7. Footprint entries of multi-cell objects, cell by cell.
  for (CMapObject*& head : objectGrid_) {
    CMapObject* e = head;
    while (e) {
      CMapObject* next = e->next;
      if (e->IsFootprintEntry()) {
        UnlinkCellEntryRaw(head, e);
        delete e;
      }
      e = next;
    }
  }
  // 8. Objects by id, those without a store block first.
  for (int pass = 0; pass < 2; ++pass) {
    for (auto& slot : ids_) {
      if (!slot) continue;
      if (pass == 0 && slot->GetStoreBlock()) {
        FreeOrderQueue(slot->orders);
        continue;
      }
      FreeObjectRecord(std::move(slot));
    }
  }
  for (auto& p : unnumbered_) FreeObjectRecord(std::move(p));
  unnumbered_.clear();
  for (auto& p : ghosts_) FreeObjectRecord(std::move(p));
  ghosts_.clear();
  // 9.
  FlushSpriteCache();
  objectGrid_.clear();
  DropImage(scratchImage_);
  // 10.
  for (auto& z : selectionMarkers_)
    for (auto& m : z) DropImage(m);
  ids_.clear();
  for (auto& f : flagImages_)
    for (auto& m : f) DropImage(m);
  FreeAnimals();
  // 11.
  flags_[1] = 0;
  briefing_.clear();
  ResetMessages();
  pointerTable_.fill(nullptr);
  changeGrid_.clear();
  FreeGeneticTable();
  PathPool_Free();
}
