#include "behaviour/AgentState.h"

#include "behaviour/ClanAgent.h"
#include "platform/ByteSpan.h"

void AgentState_WriteClan(const CClanAgent& clan, platform::ByteWriter& out) {
  auto& c = const_cast<CClanAgent&>(clan);
  out.U8(0);
  out.I32(c.GetTargetX());
  out.I32(c.GetTargetY());
}

bool AgentState_ReadClan(CClanAgent& clan, platform::ByteReader& in, std::string* error) {
  in.U8();
  const int32_t x = in.I32(), y = in.I32();
  clan.SetTarget(x, y);
  if (!in.Ok() && error) *error = "clan record cut short";
  return in.Ok();
}

bool AgentState_SkipClan(platform::ByteReader& in, std::string* error) {
  in.Skip(9);
  if (!in.Ok() && error) *error = "clan record cut short";
  return in.Ok();
}
