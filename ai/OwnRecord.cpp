// The computer player's own record: its transports, expeditions and goals
// by object id, so that a loaded game hands the clan's objects back.
#include <algorithm>

#include "ai/AiLinks.h"
#include "ai/ControllerSection.h"
#include "ai/PlayerCtrl.h"
#include "behaviour/AgentState.h"
#include "behaviour/ClanAgent.h"
#include "platform/ByteSpan.h"
#include "platform/Log.h"

namespace {
constexpr int kTrailer = 64;  // ints 1 closing the record

void WriteIds(platform::ByteWriter& out, const std::vector<int32_t>& ids) {
  out.I32(int32_t(ids.size()));
  for (int32_t id : ids) out.I32(id);
}
}  // namespace

void CComputerPlayer::WriteOwnRecord(std::vector<uint8_t>& bytes) const {
  bytes.clear();
  platform::ByteWriter out(bytes);
  out.I32(0);  // the total length, filled in last
  std::vector<int32_t> ids;
  for (const CAiBuilding* b : transports_) ids.push_back(b->ObjectId());
  WriteIds(out, ids);
  WriteMilitaryGoals(out);
  if (!expeditionMode) {
    out.I32(0);
  } else {
    out.I32(1);
    for (int i = 0; i < 4; ++i) out.I32(0);
    for (int32_t v : {sourceX, sourceY, targetX, targetY, expeditionModeWord, expeditionSize, targetClan}) out.I32(v);
    out.I32(expeditionMode ? 1 : 0);
    out.I32(launched ? 1 : 0);
    WriteCommandGoal(out);
  }
  ids.clear();
  for (CAiSettlement* s : settlements_) {
    if (std::find(lost_.begin(), lost_.end(), s) == lost_.end()) continue;
    std::vector<CAiUnit*> units;
    AiLink_SettlementUnits(s, &units);
    for (const CAiUnit* u : units) ids.push_back(u->ObjectId());
  }
  WriteIds(out, ids);
  for (int i = 0; i < kTrailer; ++i) out.I32(1);
  out.U32At(0, uint32_t(bytes.size()));
}

namespace {
// Reads `count` ids; false when the count does not fit the record.
bool ReadIds(platform::ByteReader& in, int32_t count, std::vector<int32_t>* ids) {
  if (count < 0 || size_t(count) > in.Remaining() / 4) return false;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t id = in.I32();
    if (ids) ids->push_back(id);
  }
  return in.Ok();
}
}  // namespace

// What an own record holds that this players keep.
struct OwnRecordData {
  std::vector<int32_t> transports, lost;
  bool expedition = false;
  int32_t fields[7] = {};  // source x, y, target x, y, mode word, size, clan
  bool mode = false, launched = false;
  CAiSavedMilitary military;
};

namespace {
// A count below 0 ends the reading there, as the record's writer meant; a
// count that does not fit the bytes is damage.
bool ParseOwnRecord(platform::ByteReader& in, OwnRecordData* d, std::string* error, int) {
  auto fail = [&](const char* what) {
    if (error) *error = what;
    return false;
  };
  in.I32();  // total length
  if (!ReadIds(in, in.I32(), &d->transports)) return fail("own record transports");
  bool ended = false;
  std::string what;
  if (!AiMilitary_ReadGoals(in, &d->military, &ended, &what)) return fail(what.c_str());
  if (ended) return true;
  if (in.I32() == 1) {
    in.Skip(16);
    d->expedition = true;
    for (int32_t& v : d->fields) v = in.I32();
    d->mode = in.I32() != 0;
    d->launched = in.I32() != 0;
    if (in.I32() != 0 && !AiMilitary_ReadCommand(in, &d->military)) return fail("own record command goal");
  }
  if (!in.Ok()) return fail("own record cut short");
  const int32_t count = in.I32();
  if (count < 0) return in.Ok() || fail("own record cut short");
  if (!ReadIds(in, count, &d->lost)) return fail("own record lost settlements");
  in.Skip(4 * kTrailer);
  return true;
}
}  // namespace

bool OwnRecord_Check(platform::ByteReader& in, std::string* error) {
  OwnRecordData d;
  return ParseOwnRecord(in, &d, error, -1);
}

bool CComputerPlayer::ReadOwnRecord(platform::ByteReader& in, std::string* error) {
  OwnRecordData d;
  if (!ParseOwnRecord(in, &d, error, clanIndex_)) return false;
  savedTransports.ids = std::move(d.transports);
  lostSettlementIds = std::move(d.lost);
  if (d.expedition) {
    sourceX = d.fields[0], sourceY = d.fields[1], targetX = d.fields[2], targetY = d.fields[3];
    expeditionModeWord = d.fields[4], expeditionSize = d.fields[5], targetClan = d.fields[6];
    expeditionMode = d.mode;
    launched = d.launched;
  }
  RestoreMilitaryGoals(std::move(d.military));
  restoring = 1;
  // Settlements made while restoring wait for the agents read back.
  keepsNoAgents_ = true;
  return true;
}

void CComputerPlayer::FinishRestore() {
  if (clanAgent_) clanAgent_->Revalidate();
  // Agents read back go to the settlement around their target point.
  std::vector<CClanAgent*> restored(restoredAgents_.begin(), restoredAgents_.end());
  restoredAgents_.clear();
  for (CClanAgent* agent : restored) {
    CAiSettlement* home = nullptr;
    for (CAiSettlement* s : settlements_) {
      if (AiLink_SettlementAgent(s)) continue;
      int cx = 0, cy = 0;
      AiLink_SettlementCentre(s, &cx, &cy);
      const int r = AiLink_SettlementRadius(s);
      if (std::abs(agent->GetTargetX() - cx) <= r && std::abs(agent->GetTargetY() - cy) <= r) {
        home = s;
        break;
      }
    }
    if (!home) {
      delete agent;
      continue;
    }
    AiLink_SettlementSetAgent(home, agent);
    agent->Revalidate();
    agents_.push_back(agent);
  }
  keepsNoAgents_ = false;
  for (CAiSettlement* s : settlements_)
    if (!AiLink_SettlementAgent(s)) {
      auto* agent = new CClanAgent(world_, 1);
      agent->SetController(this);
      AiLink_SettlementSetAgent(s, agent);
      agents_.push_back(agent);
    }
  pendingUnitIds.clear();
  lostSettlementIds.clear();
  savedTransports.ids.clear();
  FinishMilitaryRestore();
  restoring = 0;
}
