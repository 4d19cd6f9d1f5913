// Showing objects to players, and resetting a unit's behaviour.
#include "world/GameMap.h"

void CGameMap::MarkForPlayer(CGameObject* object, int player, int routing) {
  if (!object || object->id >= kFirstSpellId) return;
  // In a network game the mark is a command every peer applies in the same
  // frame: the fog that decided it is this machine's.
  if (session_ && routing != 0x8002) {
    if (IsPlayedHere(player)) SendMarkCommand(object, player, 100);
    return;
  }
  if (player < 0 || player > 7) return;
  object->seenBy = static_cast<uint8_t>(object->seenBy | (1u << player));
}

void CGameMap::ShowToLocalPlayer(CGameObject* object) {
  if (IsNetworkGame())
    MarkForPlayer(object, localClan_, 0x8000);
  else
    ApplyPendingPose(object);
}

void CGameMap::ResetBehaviour(CGameObject* object) {
  if (!object) return;
  DeleteBoundAgent(object);
  if (object->type <= 59 && (object->selection & kSelGroup)) {
    object->selection = static_cast<uint8_t>(object->selection & ~kSelGroup);
    // On its own: selecting must not mark it as a group member again.
    const CClan* clan = GetClan(object->clan);
    if (clan && clan->kind == 0) InsertInList(&selection_, object, 0);
  }
  SetShownGear(object, 0);
}

void CGameMap::DeleteBoundAgent(CGameObject* object) {
  (void)object;
  // No object has an agent until player orders bind one; the agent kernel
  // deletes the mailbox's agent here.
}
