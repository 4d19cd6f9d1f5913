#pragma once
// The restoring of the military goals from a saved game comes with a later
// issue: until then it is counted.

class CComputerPlayer;

void AiLater_FinishMilitaryRestore(CComputerPlayer* player);
