#pragma once
// The military part of a computer player's own record: its expedition,
// ferry, march and command goals by object id, and what a loaded game keeps
// of them until the clan's objects are handed back.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {
class ByteReader;
class ByteWriter;
}  // namespace platform

class CCommandGoal;
class CEmbarkGoal;
class CGroupTaskGoal;

struct CAiSavedMilitary {
  struct Expedition {
    int32_t sourceX, sourceY, targetX, targetY, mask, priority, units, kind;
  };
  struct Embark {
    int32_t x, y, kind, boat, transport;
    std::vector<int32_t> units;
    CEmbarkGoal* goal = nullptr;
  };
  struct March {
    int32_t x, y, kind;
    std::vector<int32_t> units;
    CGroupTaskGoal* goal = nullptr;
  };
  std::vector<Expedition> expeditions;
  std::vector<Embark> embarks;
  std::vector<March> marches;
  bool command = false;
  std::vector<int32_t> commandBoats, commandUnits;
};

// The expedition, embark and group-task counts and entries. False with
// `what` set when a count does not fit the bytes; `ended` when a count below
// 0 ended the record there.
bool AiMilitary_ReadGoals(platform::ByteReader& in, CAiSavedMilitary* saved, bool* ended, std::string* what);
// The command goal's boats and units, after its presence flag.
bool AiMilitary_ReadCommand(platform::ByteReader& in, CAiSavedMilitary* saved);
