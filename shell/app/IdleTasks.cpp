// The idle-task list: one doubly linked list with a head entry that is never
// removed. Entries run in insertion order, which every caller relies on.
#include "shell/IdleTasks.h"

#include <new>

#include "data/Footprint.h"
#include "data/Pose.h"
#include "shell/app/StartupTables.h"

namespace {

struct IdleTask {
  IdleTask* previous = nullptr;
  // Id 0 is left to the head; g_lastId is raised before use, so added tasks count from 1.
  int32_t id = 0;
  bool disabled = false;
  IdleCallback callback = nullptr;
  void* user = nullptr;
  IdleTask* next = nullptr;
};

// One pass reaches the head and at most 99 tasks; disabled tasks use up places too.
constexpr int kEntriesPerPass = 100;  // the head counts as the first

IdleTask* g_head = nullptr;
IdleTask* g_tail = nullptr;
int32_t g_lastId = 0;

// Id 0 is refused because it would match the head.
void SetDisabled(int32_t id, bool disabled) {
  if (id == 0) return;
  for (IdleTask* t = g_head; t; t = t->next)
    if (t->id == id) t->disabled = disabled;
}

void FreeList() {
  IdleTask* t = g_head;
  while (t) {
    // The link is read first, since the entry is gone after the delete.
    IdleTask* next = t->next;
    delete t;
    t = next;
  }
  g_head = g_tail = nullptr;
}

}  // namespace

void Idle_Init() {
  // Any earlier list is dropped, but g_lastId keeps counting, so an id from the old list does not
  // match a new task.
  FreeList();
  g_head = g_tail = new IdleTask;
}

int32_t Idle_AddTask(IdleCallback callback, void* user) {
  if (!g_head) return 0;
  auto* t = new (std::nothrow) IdleTask;
  if (!t) return 0;
  t->id = ++g_lastId;
  t->callback = callback;
  t->user = user;
  t->previous = g_tail;
  g_tail->next = t;
  g_tail = t;
  return t->id;
}

void Idle_RemoveTask(int32_t id) {
  if (id == 0) return;
  // The search starts behind the head, so a match has a previous entry to link from.
  for (IdleTask* t = g_head ? g_head->next : nullptr; t; t = t->next) {
    if (t->id != id) continue;
    t->previous->next = t->next;
    if (t == g_tail)
      g_tail = t->previous;
    else
      t->next->previous = t->previous;
    delete t;
    return;
  }
}

void Idle_DisableTask(int32_t id) { SetDisabled(id, true); }
void Idle_EnableTask(int32_t id) { SetDisabled(id, false); }

void Idle_RunTasks() {
  int count = 0;
  for (IdleTask* t = g_head; t; t = t->next) {
    if (++count > kEntriesPerPass) break;
    if (t->callback && !t->disabled) t->callback(t->user);
  }
}

int Idle_EntryCount() {
  int n = 0;
  for (IdleTask* t = g_head; t; t = t->next) ++n;
  return n;
}

void Helpers_FreeAll() {
  // This leaves no head, so Idle_AddTask returns 0 until Idle_Init runs again.
  FreeList();
  Pose_FreeFrameTable();
  Footprint_Free();
  StartupTables_Free();
}
