// Object lists and selection.
#include <cmath>

#include "behaviour/AgentNode.h"
#include "data/TypeTable.h"
#include "world/GameMap.h"

namespace {
// Keeps the map's selection, a marker list and a panel list in step with the selection bits stored
// in each object. InsertInList and RemoveFromList do the linking and also set or clear those bits.
// A group is listed through a single member, while kSelGroup is spread over its agents when the
// clan's kind is 0 or 1. Click and rectangle selection build on these two and end by playing a
// voice. Nodes and bits are separate state, so bits have to be cleared while the nodes that lead
// to them still exist.
bool MarksGroups(const CClan* clan) { return clan && (clan->kind == 0 || clan->kind == 1); }
// Changes the bit on the object itself and on the agents its mailbox returns for the group, so one
// listed member marks them all.
void SetGroupBit(CGameObject* o, bool on) {
  if (!o) return;
  if (on)
    o->selection |= kSelGroup;
  else
    o->selection &= ~kSelGroup;
  if (o->mailbox)
    for (CGameObject* m : o->mailbox->GetAgentGroup()) {
      if (on)
        m->selection |= kSelGroup;
      else
        m->selection &= ~kSelGroup;
    }
}
}  // namespace

// Returns 1 if a node was added, 0 for null input, a duplicate, or an object whose group already
// has a member in the list.
int CGameMap::InsertInList(CObjectList* list, CGameObject* object, int markGroup) {
  if (!list || !object) return 0;
  const bool wasEmpty = list->head == nullptr;
  if (!wasEmpty) {
    const CAgent* group = object->mailbox ? object->mailbox->Group() : nullptr;
    for (ObjectListNode* n = list->head; n; n = n->next) {
      if (n->object == object) return 0;
      if (group && n->object && n->object->mailbox && n->object->mailbox->Group() == group) return 0;
    }
    list->PushFront(object);
    ++list->count;
  } else {
    list->PushFront(object);
  }
  if (markGroup && MarksGroups(GetClan(object->clan))) SetGroupBit(object, true);
  object->selection |= kSelSelected;
  object->selection &= ~kSelSeveral;
  // An empty list gets its count set outright, so whatever count was left over from before does
  // not matter.
  if (wasEmpty) list->count = 1;
  // From two nodes on, every listed object carries both bits; a first, lone object carries
  // kSelSelected without kSelSeveral.
  if (list->head && list->head->next)
    for (ObjectListNode* n = list->head; n; n = n->next) n->object->selection |= kSelSelected | kSelSeveral;
  return 1;
}

int CGameMap::SelectObject(CGameObject* object) {
  const CClan* clan = object ? GetClan(object->clan) : nullptr;
  if (!clan || clan->kind != 0) return 0;
  return InsertInList(&selection_, object, 1);
}

void CGameMap::RemoveFromList(CObjectList* list, CGameObject* object) {
  if (!list || !object) return;
  if (object->selection & kSelGroup) {
    // The object passed in may be marked only through its group; the node belongs to the listed
    // member, so that one is removed instead.
    if (CGameObject* s = FindSelectedInGroup(object)) object = s;
  }
  ObjectListNode* n = list->Find(object);
  if (!n) return;
  list->Unlink(n);
  --list->count;
  if (MarksGroups(GetClan(object->clan))) SetGroupBit(object, false);
  // Clears kSelGroup here too, because SetGroupBit is skipped for clans of other kinds.
  object->selection &= ~(kSelSelected | kSelSeveral | kSelGroup);
}

void CGameMap::DeselectObject(CGameObject* object) {
  RemoveFromList(&selection_, object);
  if (selection_.count <= 0) {
    selection_.FreeNodes();
    selection_.head = nullptr;
  }
}

void CGameMap::QueueMarkerRedraw(CGameObject* object) {
  if (!object || !(object->selection & kSelSelected)) return;
  if (!markerList_) markerList_ = std::make_unique<CObjectList>();
  const int32_t held = markerList_->count;
  // InsertInList raises the count, which is then put back. Code reading this list has to follow
  // the links, not the count.
  InsertInList(markerList_.get(), object, 1);
  markerList_->count = held;
  DeselectObject(object);
}

void CGameMap::FlushMarkerRedraw() { markerList_.reset(); }

// Creates the list on first use. With keepFlags zero it is a plain insertion that marks groups
// whatever markGroup says; otherwise the object's own selection byte is saved and restored around
// the insertion.
int CGameMap::ListAddOrRemove(std::unique_ptr<CObjectList>* slot, CGameObject* object, int keepFlags, int markGroup) {
  if (!slot) return 0;
  if (!*slot) *slot = std::make_unique<CObjectList>();
  CObjectList* list = slot->get();
  if (!keepFlags) return InsertInList(list, object, 1);
  if (!object) return 0;
  const uint8_t saved = object->selection;
  const int32_t before = list->count;
  const int r = InsertInList(list, object, markGroup);
  object->selection = saved;
  if (r) list->count = before + 1;
  return r;
}

// A second request for the same object, or for another member of its group, is refused by
// InsertInList, which limits refreshes within a frame.
void CGameMap::QueuePanelRefresh(CGameObject* object) { ListAddOrRemove(&panelList_, object, 1, 0); }

void CGameMap::FlushPanelRefresh() {
  // End of the frame: the interface refreshes each queued panel once.
  if (panelList_ && view_)
    for (ObjectListNode* n = panelList_->head; n; n = n->next) view_->RefreshPanel(n->object);
  panelList_.reset();
}

// Group bits are removed first, since the walk needs the nodes. kSelSelected and kSelSeveral stay
// set, so selection code calls ClearSelectionBits before this.
CObjectList* CGameMap::ClearList(CObjectList* list, int unmarkGroups) {
  if (!list) return nullptr;
  if (unmarkGroups)
    for (ObjectListNode* n = list->head; n; n = n->next)
      if (n->object && MarksGroups(GetClan(n->object->clan))) SetGroupBit(n->object, false);
  list->FreeNodes();
  list->head = nullptr;
  list->count = 0;
  return list;
}

void CGameMap::ClearSelectionBits() {
  for (ObjectListNode* n = selection_.head; n; n = n->next) n->object->selection &= ~(kSelSelected | kSelSeveral);
}

void CGameMap::ClearSelection() { ClearList(&selection_, 1); }

bool CGameMap::IsSelectedOrGrouped(const CGameObject* object) const {
  return object && (object->selection & (kSelSelected | kSelSeveral | kSelGroup));
}

void CGameMap::PlaySelectionVoice(CGameObject* object) {
  const CTypeTable* types = TypeTable_Instance();
  // A nonzero soundGuard keeps the object silent; its address goes to PlayAt below.
  if (!object || !sound_ || !sound_->SoundOn() || object->soundGuard != 0 || !types) return;
  if (const auto* sounds = types->GetCycleSounds(object->type); sounds && !sounds->empty()) {
    const int n = sound_->PickRandom(sounds->data(), std::min<int>(8, static_cast<int>(sounds->size())));
    sound_->PlayAt(object->x, object->y, n, &object->soundGuard, 7);
  }
}

// Makes the object the whole selection, or empties the selection if it was already the only one
// selected. Dead objects and those in water leave the selection as it is.
ObjectListNode* CGameMap::SelectGroupOf(CGameObject* object) {
  if (!object || !object->life || (object->stateFlags & kObjWater)) return selection_.head;
  if (object->type > 59 && !(object->type >= 60 && object->type <= 71)) {
    object->selection &= ~(kSelSelected | kSelSeveral);
    return selection_.head;
  }
  selection_.count = 0;
  selection_.mode = 0;
  const uint8_t bits = object->selection & (kSelSelected | kSelSeveral);
  // kSelSelected alone means a lone selected object, so picking it again deselects it. With both
  // bits it was one of several and becomes the only one.
  if (bits == kSelSelected) {
    ClearSelectionBits();
    ClearSelection();
    object->selection &= ~(kSelSelected | kSelSeveral);
    return selection_.head;
  }
  if (bits == (kSelSelected | kSelSeveral)) object->selection &= ~(kSelSelected | kSelSeveral);
  if (selection_.head) {
    ClearSelectionBits();
    ClearSelection();
  }
  const CClan* clan = GetClan(object->clan);
  // Only a clan of kind 0 is inserted, yet the voice plays for other clans as well; the returned
  // head is then null.
  if (clan && clan->kind == 0) InsertInList(&selection_, object, 1);
  PlaySelectionVoice(object);
  return selection_.head;
}

ObjectListNode* CGameMap::SelectInRectangle(int x0, int y0, int x1, int y1, int additive) {
  if (x1 < x0) std::swap(x0, x1);
  if (y1 < y0) std::swap(y0, y1);
  if (!additive) {
    ClearSelectionBits();
    ClearSelection();
  }
  // The screen walk over the grid comes with the view; until then every
  // object is tested by its screen point.
  auto inside = [&](const CGameObject* o) {
    int sx = 0, sy = 0;
    // Fine position to display-buffer point, as the hit test measures it.
    MapToScreen(o->fineX, o->fineY, &sx, &sy, 0);
    sx += gridOriginX;
    sy += gridOriginY;
    return sx >= x0 && sx <= x1 && sy >= y0 && sy <= y1;
  };
  for (auto& slot : ids_) {  // by id: peers and replays agree
    CGameObject* o = slot.get();
    if (!o || (o->stateFlags & kObjOffGrid)) continue;
    const CClan* clan = GetClan(o->clan);
    const bool mine = clan && clan->kind == 0 && o->life;
    const bool unit = o->type <= 71;
    const bool special = !unit || (o->selection & (kSelSelected | kSelSeveral)) == (kSelSelected | kSelSeveral) ||
                         (o->selection & kSelHidden) || (o->stateFlags & kObjWater);
    if (special) {
      // In an additive drag, an object already selected among several is taken out instead of
      // added.
      if (additive && unit && mine && (o->selection & kSelSelected) && inside(o)) DeselectObject(o);
    } else if (mine && inside(o)) {
      InsertInList(&selection_, o, 1);
    }
  }
  // The object of the widest sight (the first of equals) speaks.
  if (ObjectListNode* widest = ObjectList_FindWidestSight(&selection_)) PlaySelectionVoice(widest->object);
  // Removing objects does not update the others, so a last remaining one may still carry
  // kSelSeveral from the larger selection.
  if (selection_.count == 1 && selection_.head) {
    selection_.head->object->selection |= kSelSelected;
    selection_.head->object->selection &= ~kSelSeveral;
  }
  return selection_.head;
}

// Adds at the front, so the newest comes first. The return value is null in every case; the result
// is in the vector.
ObjectListNode* CGameMap::PushObjectNode(std::vector<CGameObject*>* list, CGameObject* object) {
  if (list) list->insert(list->begin(), object);
  return nullptr;
}
