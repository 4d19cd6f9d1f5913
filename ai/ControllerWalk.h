#pragma once
// The computer players' state for the world hash: parameter blocks, records,
// settlements and the settlements' agent trees, clans by index.

class CGameMap;
class IStateVisitor;

void WalkControllerStates(IStateVisitor& v, const CGameMap& world);
