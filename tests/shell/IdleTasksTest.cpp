// The idle list: order, the 100-entry bound, removal and disabling.
#include <gtest/gtest.h>

#include <vector>

#include "shell/IdleTasks.h"

namespace {

// Global because the task callback is a plain function that gets just one pointer.
std::vector<int> g_ran;

// The pointer carries the task's number itself, not an address, and must not be dereferenced.
void Record(void* user) { g_ran.push_back(static_cast<int>(reinterpret_cast<intptr_t>(user))); }

// The idle list is shared by the whole process, so each test sets it up anew and frees it
// afterwards.
class IdleTasksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_ran.clear();
    Idle_Init();
  }
  void TearDown() override { Helpers_FreeAll(); }
  // Adds tasks that record 1..n; their ids.
  std::vector<int32_t> Add(int n) {
    std::vector<int32_t> ids;
    for (int i = 1; i <= n; ++i) ids.push_back(Idle_AddTask(Record, reinterpret_cast<void*>(intptr_t{i})));
    return ids;
  }
  static std::vector<int> Range(int first, int last) {
    std::vector<int> v;
    for (int i = first; i <= last; ++i) v.push_back(i);
    return v;
  }
};

// The count is one more than the tasks: 150 give 151. That extra entry uses up one of the 100
// places in a pass, which leaves 99 tasks.
TEST_F(IdleTasksTest, APassRunsTheFirst99InInsertionOrder) {
  const auto ids = Add(150);
  EXPECT_GT(ids.front(), 0);
  EXPECT_EQ(ids.back(), ids.front() + 149) << "ids rise by one";
  Idle_RunTasks();
  EXPECT_EQ(g_ran, Range(1, 99));
  EXPECT_EQ(Idle_EntryCount(), 151);
}

// The new task must hang behind task 2; linked to the removed entry, it would never run.
TEST_F(IdleTasksTest, RemovingTheTailMakesItsPredecessorTheTail) {
  const auto ids = Add(3);
  Idle_RemoveTask(ids[2]);
  const int32_t added = Idle_AddTask(Record, reinterpret_cast<void*>(intptr_t{7}));
  EXPECT_EQ(added, ids[2] + 1) << "ids are never reused";
  Idle_RunTasks();
  EXPECT_EQ(g_ran, (std::vector<int>{1, 2, 7}));
  Idle_RemoveTask(ids[0]);
  Idle_RemoveTask(999);  // no such task
  g_ran.clear();
  Idle_RunTasks();
  EXPECT_EQ(g_ran, (std::vector<int>{2, 7}));
}

TEST_F(IdleTasksTest, ADisabledTaskKeepsItsPlaceAndCountsTowardTheBound) {
  const auto ids = Add(100);
  Idle_DisableTask(ids[0]);
  Idle_RunTasks();
  EXPECT_EQ(g_ran, Range(2, 99)) << "task 100 stays beyond the bound";
  Idle_EnableTask(ids[0]);
  g_ran.clear();
  Idle_RunTasks();
  EXPECT_EQ(g_ran, Range(1, 99));
}

// Ids of real tasks are above 0, and 0 is what a failed add returns, so passing that on does no
// harm.
TEST_F(IdleTasksTest, IdZeroChangesNothing) {
  Add(2);
  Idle_RemoveTask(0);
  Idle_DisableTask(0);
  Idle_RunTasks();
  EXPECT_EQ(g_ran, (std::vector<int>{1, 2}));
  EXPECT_EQ(Idle_EntryCount(), 3);
}

// Freeing drops the extra entry too, so the count is 0 and not 1.
TEST(IdleTasksFree, FreeAllEmptiesTheListAndAddingAfterwardFails) {
  Idle_Init();
  Idle_AddTask(Record, nullptr);
  Helpers_FreeAll();
  EXPECT_EQ(Idle_EntryCount(), 0);
  EXPECT_EQ(Idle_AddTask(Record, nullptr), 0);
  Idle_RunTasks();  // nothing to run, nothing to crash
}

}  // namespace
