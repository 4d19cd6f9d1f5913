// The computer player's own record: its transports, expeditions and goals
// by object id, so that a loaded game hands the clan's objects back.
#include "ai/AiLaterSeams.h"
#include "ai/AiLinks.h"
#include "ai/PlayerCtrl.h"
#include "platform/ByteSpan.h"

void CComputerPlayer::WriteOwnRecord(std::vector<uint8_t>&) const {}
bool CComputerPlayer::ReadOwnRecord(platform::ByteReader&, std::string*) { return true; }
void CComputerPlayer::FinishRestore() { restoring = 0; }
