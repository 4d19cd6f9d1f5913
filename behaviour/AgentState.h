#pragma once
// The behaviour tree of a clan flattened into its controller's state stream
// and rebuilt from it. A clan record: a group count byte (255 and an int32
// count above 254), the clan's target point, then per group its record and
// its task as a small order record. Reading re-posts the task orders to the
// clan agent, whose order agents make the tasks anew.

#include <cstdint>
#include <string>

namespace platform {
class ByteReader;
class ByteWriter;
}  // namespace platform

class CAgent;
class CClanAgent;
class CGroupAgent;

void AgentState_WriteClan(const CClanAgent& clan, platform::ByteWriter& out);
// False (and `error` set) when the record runs past its stream or names
// impossible counts; the groups read so far stay with the clan agent.
bool AgentState_ReadClan(CClanAgent& clan, platform::ByteReader& in, std::string* error);
// Checks a record without building anything: the dry run a load makes first.
bool AgentState_SkipClan(platform::ByteReader& in, std::string* error);
