/*
 * Tallies each call and leaves the player it is given untouched.
 */
#include "ai/AiLaterSeams.h"

#include "ai/PlayerCtrl.h"

void AiLater_FinishMilitaryRestore(CComputerPlayer*) { CPlayerCtrl::CountStub("FinishMilitaryRestore"); }
