#pragma once
// Scenario hooks the world calls. Counted stubs until scenarios are built.

#include <array>
#include <string>
#include <vector>

void Scenario_NotifyEvent(int player, int kind, int a, int b, int c);
void Scenario_CountZoneEntry(int clan, int oldX, int oldY, int newX, int newY);
int Scenario_StubCalls(const std::string& name);
void Scenario_ResetStubCalls();
// The arguments of every Scenario_NotifyEvent since the last reset, in
// order (player, kind, a, b, c); bounded.
const std::vector<std::array<int, 5>>& Scenario_StubEvents();
