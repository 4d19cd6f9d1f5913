#pragma once
// What group tasks and order agents ask of the world and of the computer
// players: one function per question.

#include <cstdint>
#include <string_view>

class CAgentNode;
class CClanAgent;
class CGameObject;
class CWorldAccess;

namespace taskseam {

// The object's combat value (the world's renown value), 0 without a world.
int CombatValue(CWorldAccess* world, CGameObject* object);
// Tests of tasks without a world give combat values of their own; null
// restores the world's.
void SetCombatValueSource(int (*source)(const CGameObject* object));
// The creature tag of the object's type taken modulo 32 is in the mask of
// fighters (computer-player category 4).
bool IsDangerous(CWorldAccess* world, const CGameObject* object);
// The connectivity zone of a cell.
int ZoneOfCell(CWorldAccess* world, int32_t x, int32_t y);
// The planner's reference point: the position of the object it aims at,
// else its centre. False without a planner.
bool PlannerReference(CClanAgent* clan, int32_t& x, int32_t& y);
// The planner drops the units of the mailbox's agent.
void RemoveAgentUnits(CClanAgent* clan, CAgentNode* node);

int StubCalls(std::string_view name);
void ResetStubCalls();

}  // namespace taskseam
