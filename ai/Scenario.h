#pragma once
// Scenario hooks the world calls. Counted stubs until scenarios are built.

#include <string>

void Scenario_NotifyEvent(int player, int kind, int a, int b, int c);
void Scenario_CountZoneEntry(int clan, int oldX, int oldY, int newX, int newY);
int Scenario_StubCalls(const std::string& name);
void Scenario_ResetStubCalls();
