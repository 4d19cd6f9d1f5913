// The controller's state stream: written when a controller goes (its next
// controller for the clan reads it) and when a file is saved.
#include "ai/AiLinks.h"
#include "ai/AiStream.h"
#include "ai/ControllerSection.h"
#include "ai/PlayerCtrl.h"
#include "behaviour/AgentState.h"
#include "behaviour/ClanAgent.h"
#include "platform/ByteSpan.h"
#include "platform/Log.h"

void CPlayerCtrl::WriteStream(std::vector<uint8_t>& bytes) const {
  platform::ByteWriter out(bytes);
  params_->WriteImage(out);
  // Records not built yet go back as they came.
  out.I32(int32_t(agents_.size() + pendingAgents_.size()));
  for (const auto& bytes : pendingAgents_) out.Bytes(bytes.data(), bytes.size());
  for (const CClanAgent* a : agents_) AgentState_WriteClan(*a, out);
  if (!pendingOwnTree_.empty())
    out.Bytes(pendingOwnTree_.data(), pendingOwnTree_.size());
  else if (clanAgent_)
    AgentState_WriteClan(*clanAgent_, out);
  else
    AgentState_WriteClan(CClanAgent(world_, 0), out);
  if (sideBuffer_) {
    out.I32(int32_t(sideBuffer_->size()));
    out.Bytes(sideBuffer_->data(), sideBuffer_->size());
  }
  out.I32(-1);
  out.I32(-1);
}

bool CPlayerCtrl::ReadStream(platform::ByteReader& in, std::string* error) {
  auto fail = [&](const char* what) {
    if (error) *error = what;
    return false;
  };
  if (!params_->ReadImage(in)) return fail("parameter block cut short");
  const int32_t count = in.I32();
  if (!in.Ok() || count < 0 || size_t(count) > in.Remaining()) return fail("agent count");
  // Each record is checked and kept whole; the trees are built later.
  auto record = [&](std::vector<uint8_t>* out) {
    const size_t start = in.Pos();
    if (!AgentState_SkipClan(in, error)) return false;
    out->assign(in.Data() + start, in.Data() + in.Pos());
    return true;
  };
  pendingAgents_.assign(size_t(count), {});
  for (auto& bytes : pendingAgents_)
    if (!record(&bytes)) return false;
  if (!record(&pendingOwnTree_)) return false;
  const int32_t length = in.I32();
  if (length != -1) {
    if (length < 0 || size_t(length) > in.Remaining()) return fail("own record length");
    auto bytes = in.Bytes(size_t(length));
    sideBuffer_ = std::make_unique<std::vector<uint8_t>>(bytes.begin(), bytes.end());
  }
  return in.Ok() || fail("stream cut short");
}

void CPlayerCtrl::BuildPendingAgents() {
  for (const auto& bytes : pendingAgents_) {
    auto* agent = new CClanAgent(world_, 2);
    agent->SetController(this);
    restoredAgents_.push_back(agent);
    platform::ByteReader in(bytes.data(), bytes.size());
    AgentState_ReadClan(*agent, in, nullptr);  // checked when read
  }
  pendingAgents_.clear();
  if (!pendingOwnTree_.empty() && clanAgent_) {
    platform::ByteReader in(pendingOwnTree_.data(), pendingOwnTree_.size());
    AgentState_ReadClan(*clanAgent_, in, nullptr);
  }
  pendingOwnTree_.clear();
}

void CPlayerCtrl::SaveState() {
  AiStream_Alloc(clanIndex_);
  if (std::vector<uint8_t>* bytes = AiStream_Buffer(clanIndex_)) WriteStream(*bytes);
  sideBuffer_.reset();
}

void CPlayerCtrl::LoadState() {
  std::vector<uint8_t>* bytes = AiStream_Buffer(clanIndex_);
  if (!bytes) return;
  platform::ByteReader in(bytes->data(), bytes->size());
  std::string why;
  // Streams are written by our own controllers; one that does not read
  // whole leaves the controller as far as it got, logged.
  if (!ReadStream(in, &why)) platform::LogWarning("clan " + std::to_string(clanIndex_) + " state stream: " + why);
  AiStream_Free(clanIndex_);
}

void CPlayerCtrl::WriteToFile(platform::ByteWriter& out) {
  CPlayerCtrl::SaveState();
  std::vector<uint8_t>* bytes = AiStream_Buffer(clanIndex_);
  out.I32(SectionVersion());
  out.I32(bytes ? int32_t(bytes->size()) : 0);
  if (bytes) out.Bytes(bytes->data(), bytes->size());
  AiStream_Free(clanIndex_);
}

bool CPlayerCtrl::ReadFromFile(platform::ByteReader& in, std::string* error) {
  savedVersion = in.I32();
  const int32_t length = in.I32();
  if (!in.Ok() || length < 0 || size_t(length) > in.Remaining()) {
    if (error) *error = "controller section length";
    return false;
  }
  auto bytes = in.Bytes(size_t(length));
  // A section made for the other kind of controller is skipped: this one
  // starts fresh rather than read a layout it does not know.
  if (savedVersion != SectionVersion()) {
    platform::LogWarning("clan " + std::to_string(clanIndex_) + ": controller section of version " +
                         std::to_string(savedVersion) + " skipped");
    return true;
  }
  AiStream_Alloc(clanIndex_);
  AiStream_Buffer(clanIndex_)->assign(bytes.begin(), bytes.end());
  CPlayerCtrl::LoadState();
  return true;
}

void CComputerPlayer::WriteToFile(platform::ByteWriter& out) {
  SaveState();  // the own record into the side buffer first
  CPlayerCtrl::WriteToFile(out);
}

bool CComputerPlayer::ReadFromFile(platform::ByteReader& in, std::string* error) {
  if (!CPlayerCtrl::ReadFromFile(in, error)) return false;
  LoadState();
  return true;
}
