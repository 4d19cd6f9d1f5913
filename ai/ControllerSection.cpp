/*
 * Walks a controller section in the order its stream is laid out and tests each length and count
 * against the bytes left before relying on it. Nothing is built; the first mismatch ends the walk
 * with its reason.
 */
#include "ai/ControllerSection.h"

#include "ai/AiParams.h"
#include "behaviour/AgentState.h"
#include "platform/ByteSpan.h"

bool ControllerSection_Check(const uint8_t* data, size_t size, std::string* why) {
  auto fail = [&](const char* what) {
    if (why) *why = what;
    return false;
  };
  platform::ByteReader in(data, size);
  const int32_t version = in.I32(), length = in.I32();
  if (!in.Ok()) return fail("controller section header cut short");
  if (length < 0 || size_t(length) > in.Remaining()) return fail("controller section length");
  // Another version is skipped by its controller, not read.
  if (version != kPlainSectionVersion && version != kComputerSectionVersion) return true;
  platform::ByteReader s = in.Sub(size_t(length));
  if (s.Remaining() < size_t(kAiParamsImageSize)) return fail("parameter block cut short");
  s.Skip(size_t(kAiParamsImageSize));
  const int32_t agents = s.I32();
  // Nine bytes are reckoned per agent, so 90 bytes left admit at most 10 and a huge count cannot
  // drive the loop.
  if (!s.Ok() || agents < 0 || size_t(agents) > s.Remaining() / 9) return fail("agent count");
  for (int32_t i = 0; i <= agents; ++i)  // the settlements' agents, then the controller's own
    if (!AgentState_SkipClan(s, why)) return false;
  const int32_t own = s.I32();
  if (!s.Ok()) return fail("stream cut short");
  if (own == -1) return true;
  if (own < 0 || size_t(own) > s.Remaining()) return fail("own record length");
  // Only a computer player's record is parsed further; for a plain controller its length is
  // enough.
  platform::ByteReader record = s.Sub(size_t(own));
  return version != kComputerSectionVersion || OwnRecord_Check(record, why);
}
