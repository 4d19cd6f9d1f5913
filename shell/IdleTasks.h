#pragma once
// The game's only scheduler: callbacks run once per pump pass with an empty
// queue (shell/app/IdleTasks.cpp).

#include <cstdint>

using IdleCallback = void (*)(void* user);

void Idle_Init();
// The new task's id (ids are never reused); 0 when it could not be added.
int32_t Idle_AddTask(IdleCallback callback, void* user);
void Idle_RemoveTask(int32_t id);
void Idle_DisableTask(int32_t id);
void Idle_EnableTask(int32_t id);
// Runs at most 99 tasks (the head counts toward the bound of 100 entries).
void Idle_RunTasks();
// Frees the idle list and the start-up tables that live as globals.
void Helpers_FreeAll();
// Entries in the list, the head included (0 before Idle_Init).
int Idle_EntryCount();
