// Clan controllers: made, recreated and deleted by the clan's kind. A person's
// clan gets a CPlayerCtrl, a computer clan a CComputerPlayer; in network play
// every clan gets a CPlayerCtrl and its decisions come from players' orders.
#include <vector>

#include "ai/AiStream.h"
#include "ai/PlayerCtrl.h"
#include "ai/WorldAccess.h"
#include "behaviour/AgentNode.h"
#include "platform/ByteSpan.h"
#include "world/GameMap.h"
#include "world/GameMapFileState.h"

namespace {
// Terrain mode: bits 0x30 of the flag word's second byte, the water state
// (swimming or wading). The creature's own second byte is a countdown.
bool InTerrainMode(const CGameObject* o) { return (o->stateFlags & kObjWater) != 0; }

bool IsPlayerKind(int kind) { return kind == 0 || kind == 5; }

void NewMailbox(CGameObject* o) {
  if (o->mailbox) o->mailbox->Shutdown();
  o->mailbox = std::make_unique<CAgentNode>(o);
}

// Lists walked in list order: peers hand members over alike.
template <class Fn>
void ForEach(const CClanList& list, Fn fn) {
  for (ClanListNode* n = list.Head(); n; n = n->next)
    if (n->object) fn(n->object);
}
}  // namespace

namespace {
std::unique_ptr<CPlayerCtrl> MakeController(CGameMap* world, CClan* clan, int index, bool computer) {
  auto* access = new CWorldAccess(world);  // the controller owns it
  if (computer) return std::make_unique<CComputerPlayer>(access, clan, index);
  return std::make_unique<CPlayerCtrl>(access, clan, index);
}

// Tells a new controller of its clan's living buildings, boats and creatures.
void HandMembers(CGameMap* world, CClan* clan, bool start) {
  CPlayerCtrl* ctrl = clan->controller.get();
  auto attach = [ctrl](CGameObject* o) {
    if (o->life && o->mailbox) ctrl->AttachObject(o->mailbox.get());
  };
  ForEach(clan->buildings, attach);
  ForEach(clan->boats, attach);
  ForEach(clan->creatures, [&](CGameObject* o) {
    if (!o->life || !o->mailbox || InTerrainMode(o)) return;
    ctrl->AddUnit(new CAiUnit(o->mailbox.get()));
    if (start) world->ForgetDeadTargets(o);
  });
}
}  // namespace

void CGameMap::CreateClanController(int index, int start) {
  CClan* clan = GetClan(index);
  if (!clan) return;
  if (clan->controller) DeleteClanController(index);
  ForEach(clan->allMembers, [](CGameObject* o) {
    if (o->life) NewMailbox(o);
  });
  if (IsNetworkGame()) {
    clan->controller = MakeController(this, clan, index, false);
    return;
  }
  clan->controller = MakeController(this, clan, index, !IsPlayerKind(clan->kind));
  HandMembers(this, clan, start != 0);
  if (start && clan->nextHome && clan->nextHome != clan->home) {
    clan->home = clan->nextHome;
    clan->nextHome = nullptr;
    PostExternalMessage(2);
  }
}

int CGameMap::LoadClanController(int index, const void* file, size_t size) {
  CClan* clan = GetClan(index);
  if (!clan) return 0;
  ForEach(clan->allMembers, [](CGameObject* o) {
    if (o->life && !o->mailbox && !InTerrainMode(o)) NewMailbox(o);
  });
  if (IsNetworkGame()) return 0;
  clan->controller = MakeController(this, clan, index, !IsPlayerKind(clan->kind));
  // The section was checked whole when the file was read.
  const auto* bytes = static_cast<const uint8_t*>(file);
  platform::ByteReader in(bytes, size);
  clan->controller->ReadFromFile(in, nullptr);
  HandMembers(this, clan, false);
  return 1;
}

void CGameMap::DeleteClanController(int index, int) {
  CClan* clan = GetClan(index);
  if (!clan) return;
  clan->controller.reset();
  auto drop = [](CGameObject* o) {
    if (!o->mailbox) return;
    o->mailbox->Shutdown();
    o->mailbox.reset();
  };
  ForEach(clan->buildings, drop);
  ForEach(clan->boats, drop);
  ForEach(clan->creatures, drop);
}

void CGameMap::RecreateClanController(int index, int start) {
  DeleteClanController(index);
  CreateClanController(index, start);
}

// Computer players keep their state across the recreation through their
// state streams (saved on deletion, loaded on creation).
int CGameMap::RebuildControllers(int seasonChange) {
  AiStream_FreeAll();
  RecreateAllControllers(seasonChange);
  AiStream_FreeAll();
  return 0;
}

void CGameMap::ReloadControllers() {
  if (IsNetworkGame()) {
    RebuildControllers(0);
    return;
  }
  // Files hold sections for the first 16 clans.
  constexpr int kSections = 16;
  std::vector<std::vector<uint8_t>> sections(static_cast<size_t>(kSections));
  int count = 0;
  for (int j = 0; j < kSections; ++j)
    if (CClan* clan = GetClan(j); clan && clan->controller) {
      platform::ByteWriter out(sections[size_t(j)]);
      clan->controller->WriteToFile(out);
      ++count;
    }
  if (count == 0) {
    RebuildControllers(0);
    return;
  }
  AiStream_FreeAll();
  for (int j = 0; j < clanCount_ && j < kClanSlots; ++j) DeleteClanController(j);
  AiStream_FreeAll();
  // Kept as a load keeps them: a save before the next frame writes them.
  CMapFileState& kept = FileState();
  for (int j = 0; j < kSections; ++j)
    if (sections[size_t(j)].empty())
      kept.controllers[size_t(j)].reset();
    else
      kept.controllers[size_t(j)] = sections[size_t(j)];
  kept.controllersFrame = FrameCounter();
  for (int j = 0; j < kSections; ++j)
    if (!sections[size_t(j)].empty()) LoadClanController(j, sections[size_t(j)].data(), sections[size_t(j)].size());
  for (int j = 0; j < kClanSlots; ++j)
    if (CClan* clan = GetClan(j); clan && clan->controller) clan->controller->AfterLoad();
  AiStream_FreeAll();
}

void CGameMap::RecreateAllControllers(int start) {
  for (int j = 0; j < clanCount_ && j < kClanSlots; ++j) DeleteClanController(j);
  for (int j = 0; j < clanCount_ && j < kClanSlots; ++j) RecreateClanController(j, start);
}

void CGameMap::ResetClanController(int index, int start) { RecreateClanController(index, start); }
