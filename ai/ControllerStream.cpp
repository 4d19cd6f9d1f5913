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
  out.I32(int32_t(agents_.size()));
  for (const CClanAgent* a : agents_) AgentState_WriteClan(*a, out);
  if (clanAgent_)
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
  for (int32_t i = 0; i < count; ++i) {
    auto* agent = new CClanAgent(world_, 2);
    agent->SetController(this);
    restoredAgents_.push_back(agent);
    if (!AgentState_ReadClan(*agent, in, error)) return false;
  }
  if (clanAgent_ && !AgentState_ReadClan(*clanAgent_, in, error)) return false;
  const int32_t length = in.I32();
  if (length != -1) {
    if (length < 0 || size_t(length) > in.Remaining()) return fail("own record length");
    auto bytes = in.Bytes(size_t(length));
    sideBuffer_ = std::make_unique<std::vector<uint8_t>>(bytes.begin(), bytes.end());
  }
  return in.Ok() || fail("stream cut short");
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
